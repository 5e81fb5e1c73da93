// Where the last presented frame is, and each move that takes it from one place to another:
// from every state it can be in, each move leaves the frame where the move says, with the
// buffers' pixels drawn or copied only where they must be.
#include "platform/render/PresentedFrame.h"

#include "platform/render/PowerDraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace plat {
namespace {

using TWhere = TPresentedFrame::TWhere;

// One pixel a buffer: the front starts with kOldFront and the back with kBackStart; the
// presented frame is kFrame, in whichever buffer holds it, and the kept list draws it.
constexpr TColor kOldFront = 1;
constexpr TColor kBackStart = 2;
constexpr TColor kFrame = 3;

// Two buffers and a kept list that counts its draws, the frame placed by the moves that reach
// each state.
struct TBench {
    TFramebuffer front{1, 1, {kOldFront}};
    TFramebuffer back{1, 1, {kBackStart}};
    int keptDraws = 0;
    TPresentedFrame presented{front, back, [this](TFramebuffer& into) {
                                  ++keptDraws;
                                  into.Pixels[0] = kFrame;
                              }};

    explicit TBench(const std::string& state) {
        if (state == "in the back") {
            back.Pixels[0] = kFrame;
            presented.PresentedInBack();
        } else if (state == "in the kept list") {
            presented.PresentedInKeptList();
        } else if (state == "in the front, the back owed") {
            presented.PresentedInKeptList();
            presented.IntoFront();
        } else {
            EXPECT_EQ(state, "in the front");
            front.Pixels[0] = kFrame;
        }
        keptDraws = 0;
    }
    TBench(const TBench&) = delete;
    TBench& operator=(const TBench&) = delete;
};

TEST(PresentedFrame, EachMoveFromEachState) {
    struct Case {
        const char* Name;
        const char* From;
        std::function<void(TPresentedFrame&)> Move;
        TWhere Where;
        bool Owed;
        TColor Front, Back;
        int KeptDraws;
    };
    const auto inBack = [](TPresentedFrame& p) { p.PresentedInBack(); };
    const auto inKeptList = [](TPresentedFrame& p) { p.PresentedInKeptList(); };
    const auto intoFront = [](TPresentedFrame& p) { p.IntoFront(); };
    const auto payTheBack = [](TPresentedFrame& p) { p.PayTheBack(); };
    const auto overThePixels = [](TPresentedFrame& p) { p.BeforeDrawingIntoBack(true); };
    const auto overNone = [](TPresentedFrame& p) { p.BeforeDrawingIntoBack(false); };
    const Case cases[] = {
        // The presents only say where they left the frame.
        {"a present into the back", "in the kept list", inBack, TWhere::Back, false, kOldFront, kBackStart,
         0},
        {"a present for the backend alone", "in the back", inKeptList, TWhere::KeptList, true, kOldFront,
         kFrame, 0},
        // The front is made from wherever the frame is, and only once.
        {"the front from the back", "in the back", intoFront, TWhere::Front, false, kFrame, kFrame, 0},
        {"the front from the kept list", "in the kept list", intoFront, TWhere::Front, true, kFrame,
         kBackStart, 1},
        {"the front that holds it", "in the front", intoFront, TWhere::Front, false, kFrame, kBackStart, 0},
        // The back is paid what it is owed: from the kept list while only the list holds the
        // frame, from the front once the front does; a back owed nothing is left alone.
        {"the back from the kept list", "in the kept list", payTheBack, TWhere::Back, false, kOldFront,
         kFrame, 1},
        {"the back from the front", "in the front, the back owed", payTheBack, TWhere::Front, false, kFrame,
         kFrame, 0},
        {"a back owed nothing", "in the back", payTheBack, TWhere::Back, false, kOldFront, kFrame, 0},
        // A drawing over the back's pixels finds the frame there, and the front keeps it.
        {"drawing over the kept list's frame", "in the kept list", overThePixels, TWhere::Front, false,
         kFrame, kFrame, 1},
        {"drawing over the back's frame", "in the back", overThePixels, TWhere::Front, false, kFrame, kFrame,
         0},
        // A drawing over none of them: the front trades buffers with a back that holds the
        // frame, and a kept list keeps it, the back no longer owed.
        {"a clear over the back's frame", "in the back", overNone, TWhere::Front, false, kFrame, kOldFront,
         0},
        {"a clear over the kept list's frame", "in the kept list", overNone, TWhere::KeptList, false,
         kOldFront, kBackStart, 0},
        {"a clear with the front holding it", "in the front, the back owed", overNone, TWhere::Front, false,
         kFrame, kBackStart, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBench bench(c.From);
        c.Move(bench.presented);
        EXPECT_EQ(bench.presented.Where(), c.Where);
        EXPECT_EQ(bench.presented.BackOwed(), c.Owed);
        EXPECT_EQ(bench.front.Pixels[0], c.Front);
        EXPECT_EQ(bench.back.Pixels[0], c.Back);
        EXPECT_EQ(bench.keptDraws, c.KeptDraws);
    }
}

} // namespace
} // namespace plat
