#include "engine/TickTiming.h"

#include "platform/backend/headless/HeadlessBackend.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The "cpu" lines' figures differ from run to run: each must be a number no smaller than the
// one before, and reads "cpu #" in what is returned.
std::string WithCpuMarked(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string marked;
    std::uint64_t last = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("cpu ", 0) == 0) {
            const std::string figure = line.substr(4);
            EXPECT_FALSE(figure.empty()) << line;
            EXPECT_EQ(figure.find_first_not_of("0123456789"), std::string::npos) << line;
            const std::uint64_t value = figure.empty() ? 0 : std::stoull(figure);
            EXPECT_GE(value, last) << line;
            last = value;
            line = "cpu #";
        }
        marked += line + '\n';
    }
    return marked;
}

// Counts the writes the stream takes: a batch must reach it in one piece.
class TWriteCounter : public std::stringbuf {
public:
    int Writes = 0;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        ++Writes;
        return std::stringbuf::xsputn(s, n);
    }
};

class TickTiming : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTickTiming();
        plat::SetBackend(&backend);
    }
    void TearDown() override {
        ResetTickTiming();
        plat::SetBackend(nullptr);
    }

    // A tick that starts at `start` and presents `took` later, in the counter's nanoseconds.
    void Tick(std::uint64_t start, std::uint64_t took) {
        backend.CounterValue = start;
        MarkTickStart();
        backend.CounterValue = start + took;
        MarkTickPresented();
    }

    plat::THeadlessBackend backend;
};

// The headless counter runs in nanoseconds: the line gives whole microseconds, cut down.
TEST_F(TickTiming, WritesEachTicksStartAndTimeToItsFirstPresent) {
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
        {"one tick, a second after the start: written at once",
         true,
         {{Start, 5'000'123'456}, {Presented, 5'002'469'455}},
         "cpu #\ntick 5000123 2345\ncpu #\n"},
        {"a loading tick presents again: only its first present counts",
         true,
         {{Start, 1'000'000}, {Presented, 31'000'000}, {Presented, 61'000'000}},
         "cpu #\ntick 1000 30000\ncpu #\n"},
        {"two ticks, a line each",
         true,
         {{Start, 0}, {Presented, 999}, {Start, 30'303'030}, {Presented, 34'303'030}},
         "cpu #\ntick 0 0\ntick 30303 4000\ncpu #\n"},
        {"a present before any tick started", true, {{Presented, 7'000}, {Start, 8'000}}, "cpu #\n"},
        {"off", false, {{Start, 1'000'000}, {Presented, 3'000'000}}, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ResetTickTiming();
        backend.CounterValue = 0;
        if (c.On) StartTickTiming(&out);
        for (const TStep& step : c.Steps) {
            backend.CounterValue = step.Counter;
            if (step.Mark == Start)
                MarkTickStart();
            else
                MarkTickPresented();
        }
        EndTickTiming();
        EXPECT_EQ(WithCpuMarked(out.str()), c.Expected) << c.Name;
    }
}

// The lines wait until a second has passed since the last write, or until a hundred are held,
// and then go out in one write that ends with the CPU time; the end writes what is left.
TEST_F(TickTiming, HoldsTheLinesAndWritesThemInOnePieceASecondAtATime) {
    TWriteCounter counted;
    std::ostream out(&counted);
    backend.CounterValue = 0;
    StartTickTiming(&out);
    EXPECT_EQ(counted.Writes, 1);
    EXPECT_EQ(WithCpuMarked(counted.str()), "cpu #\n");

    // 33 ticks a second: the 34th presents after the second is up, and all 34 go out.
    constexpr std::uint64_t kTick = 30'303'030;
    for (std::uint64_t i = 0; i < 33; ++i) Tick(i * kTick, 4'000'000);
    EXPECT_EQ(counted.Writes, 1);
    Tick(33 * kTick, 4'000'000);
    EXPECT_EQ(counted.Writes, 2);

    // Within the next second, a hundred lines are as many as are held.
    const std::uint64_t from = 33 * kTick + 4'000'000;
    for (std::uint64_t i = 0; i < 99; ++i) Tick(from + i * 1'000, 500);
    EXPECT_EQ(counted.Writes, 2);
    Tick(from + 99 * 1'000, 500);
    EXPECT_EQ(counted.Writes, 3);

    Tick(from + 200'000, 500);
    EndTickTiming();
    EXPECT_EQ(counted.Writes, 4);
    Tick(from + 300'000, 500); // off after the end
    EndTickTiming();
    EXPECT_EQ(counted.Writes, 4);

    // The tick lines of each write, each write closed by its "cpu" line.
    std::vector<int> ticksPerWrite;
    int ticks = 0;
    std::istringstream text(WithCpuMarked(counted.str()));
    for (std::string line; std::getline(text, line);) {
        if (line == "cpu #") {
            ticksPerWrite.push_back(ticks);
            ticks = 0;
        } else {
            EXPECT_EQ(line.rfind("tick ", 0), 0u) << line;
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(ticksPerWrite, (std::vector<int>{0, 34, 100, 1}));
}

} // namespace
