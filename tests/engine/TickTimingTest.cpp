#include "engine/TickTiming.h"

#include "platform/backend/headless/HeadlessBackend.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The headless counter runs in nanoseconds: the line gives whole microseconds, cut down.
TEST(TickTiming, WritesEachTicksStartAndTimeToItsFirstPresent) {
    enum TMark { Start, Presented };
    struct TStep {
        TMark Mark;
        std::uint64_t Counter;
    };
    struct Case {
        const char* Name;
        bool On;
        std::vector<TStep> Steps;
        std::string Expected;
    };
    const Case cases[] = {
        {"one tick", true, {{Start, 5'000'123'456}, {Presented, 5'002'469'455}}, "tick 5000123 2345\n"},
        {"a loading tick presents again: only its first present counts",
         true,
         {{Start, 1'000'000}, {Presented, 31'000'000}, {Presented, 61'000'000}},
         "tick 1000 30000\n"},
        {"two ticks, a line each",
         true,
         {{Start, 0}, {Presented, 999}, {Start, 30'303'030}, {Presented, 34'303'030}},
         "tick 0 0\ntick 30303 4000\n"},
        {"a present before any tick started", true, {{Presented, 7'000}, {Start, 8'000}}, ""},
        {"off", false, {{Start, 1'000'000}, {Presented, 3'000'000}}, ""},
    };
    plat::THeadlessBackend backend;
    plat::SetBackend(&backend);
    for (const Case& c : cases) {
        std::ostringstream out;
        ResetTickTiming();
        if (c.On) StartTickTiming(&out);
        for (const TStep& step : c.Steps) {
            backend.CounterValue = step.Counter;
            if (step.Mark == Start)
                MarkTickStart();
            else
                MarkTickPresented();
        }
        EXPECT_EQ(out.str(), c.Expected) << c.Name;
    }
    ResetTickTiming();
    plat::SetBackend(nullptr);
}

} // namespace
