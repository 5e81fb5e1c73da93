/*
 * Checks the key, mouse-button, typed-character and cursor helpers against an input state the
 * tests set by hand. Most tests write input.Keys, MouseButtons or MouseDelta directly and call the
 * helper at once, so no update runs in between; one goes through the backend and input.Update to
 * show that the helpers read the state of the last update. ReadTypedChar looks only at what is
 * held now, while ReadPressedChar also remembers what it saw in its previous call, so the order of
 * the calls matters there.
 */
#include "tests/engine/EngineFixture.h"
#include "tests/support/ScanCodes.h"

namespace zen::test {
namespace {

using namespace zentest::scancodes;

class KeyInput : public EngineFixture {
protected:
    // Clears the whole key state first, so each call replaces the held set instead of adding to
    // it.
    void Hold(std::initializer_list<int> codes) {
        input.Keys = {};
        for (int code : codes) input.Keys[static_cast<std::size_t>(code)] = true;
    }
};

TEST_F(KeyInput, IsKeyDownIgnoresCase) {
    Hold({kScanLeftShift});
    EXPECT_TRUE(IsKeyDown("left shift"));
    EXPECT_TRUE(IsKeyDown("LEFT SHIFT"));
    EXPECT_TRUE(IsKeyDown("Left Shift"));
    EXPECT_FALSE(IsKeyDown("Right Shift"));
    // Two blanks between the words: only case is forgiven, the spacing must match.
    EXPECT_FALSE(IsKeyDown("Left  Shift"));
    Hold({kScanSpace});
    EXPECT_TRUE(IsKeyDown("space")) << "the default game-menu binding";
    EXPECT_FALSE(IsKeyDown("Left Shift"));
    Hold({84});
    EXPECT_TRUE(IsKeyDown("#84")) << "unnamed codes go by number";
    Hold({});
    EXPECT_FALSE(IsKeyDown("#0"));
}

TEST_F(KeyInput, IsKeyDownReadsTheTicksUpdate) {
    backend.SetKey(kScanA, true);
    EXPECT_FALSE(IsKeyDown("a")) << "not before the update";
    input.Update();
    EXPECT_TRUE(IsKeyDown("a"));
    backend.SetKey(kScanA, false);
    EXPECT_TRUE(IsKeyDown("a")) << "still the state of the last update";
    input.Update();
    EXPECT_FALSE(IsKeyDown("a"));
}

TEST_F(KeyInput, MouseButtonsOutsideZeroToSevenAreNeverDown) {
    // Every stored button is down, so the false results for 8 and -1 can only come from the range
    // check.
    input.MouseButtons.fill(1);
    EXPECT_TRUE(MouseButtonDown(0));
    EXPECT_TRUE(MouseButtonDown(7));
    EXPECT_FALSE(MouseButtonDown(8));
    EXPECT_FALSE(MouseButtonDown(-1));
    input.MouseButtons[1] = 0;
    EXPECT_FALSE(MouseButtonDown(1));
    input.MouseButtons[2] = 3;
    EXPECT_TRUE(MouseButtonDown(2)) << "any state of 1 or more is down";
}

TEST_F(KeyInput, ReadTypedCharTakesTheLowestCodeAndClicks) {
    // A sound that is not in the pack leaves no Play record, so without this wave the cases that
    // expect one click would fail.
    AddClickWave();
    struct Case {
        const char* Name;
        std::vector<int> Held;
        const char* Expected;
        int Clicks;
    };
    // The order within Held means nothing, since it only sets flags; the lowest code that types a
    // character wins. Keys with longer names, shift among them, are passed over, so Enter with
    // Space gives the blank. Shift changes letters only, and the blank is the one character that
    // types without a click.
    const Case cases[] = {
        {"A before Space", {kScanSpace, kScanA}, "a", 1},
        {"shift keeps a digit", {kScanLeftShift, kScan5}, "5", 1},
        {"shift gives a capital", {kScanA, kScanRightShift}, "A", 1},
        {"Enter alone", {kScanEnter}, "", 0},
        {"an arrow alone", {kScanArrowUp}, "", 0},
        {"Space alone", {kScanSpace}, " ", 0},
        {"Enter skipped before Space", {kScanEnter, kScanSpace}, " ", 0},
        {"code 40", {kScanAcute}, "\xB4", 1},
        {"the grave accent", {kScanGrave}, "`", 1},
        {"the keypad's star has a one-character name", {55}, "*", 1},
        {"shift keeps a sign", {kScanSlash, kScanLeftShift}, "/", 1},
        {"a digit before a letter", {kScanA, kScan1}, "1", 1},
        {"the keypad's 5 is a long name", {kScanNum5}, "", 0},
        {"a long name skipped before a letter", {kScanTab, kScanQ}, "q", 1},
        {"F5 alone", {kScanF5}, "", 0},
        {"nothing", {}, "", 0},
    };
    for (const Case& c : cases) {
        input.Keys = {};
        for (int code : c.Held) input.Keys[static_cast<std::size_t>(code)] = true;
        // Drops the clicks of the case before, so that the count belongs to this case alone.
        plat::AudioRecord.Calls.clear();
        EXPECT_EQ(ReadTypedChar(), c.Expected) << c.Name;
        EXPECT_EQ(CallsOf("Play", "click"), c.Clicks) << c.Name;
    }
}

TEST_F(KeyInput, ReadTypedCharClicksOnEveryCall) {
    AddClickWave();
    // The key stays held over both calls and types and clicks twice: nothing is remembered between
    // calls.
    Hold({kScanA});
    ReadTypedChar();
    ReadTypedChar();
    EXPECT_EQ(CallsOf("Play", "click"), 2);
}

// A key types in the call that first sees it down, and not again until it has been seen up:
// the lowest of the keys that went down together wins, the others are seen and not typed,
// and keys that type nothing never hide a letter. Silent on every call.
TEST_F(KeyInput, ReadPressedCharTakesAKeyOnceAsItGoesDown) {
    AddClickWave();
    struct Step {
        const char* Name;
        std::vector<int> Held;
        const char* Expected;
    };
    // The steps are one sequence and cannot be reordered, because each is judged against the keys
    // seen in the step before. With A already seen, A and S held give "s"; in the last step 5 is
    // old and shift still counts as held, so the new A comes out as a capital.
    const Step steps[] = {
        {"nothing down", {}, ""},
        {"A goes down", {kScanA}, "a"},
        {"A still down", {kScanA}, ""},
        {"A let go", {}, ""},
        {"A down again", {kScanA}, "a"},
        {"S goes down beside the held A", {kScanA, kScanS}, "s"},
        {"A and S let go", {}, ""},
        {"S and A go down together", {kScanS, kScanA}, "a"},
        {"the S that went down with it is not typed later", {kScanS, kScanA}, ""},
        {"both let go", {}, ""},
        {"Enter goes down", {kScanEnter}, ""},
        {"Q goes down beside the held Enter", {kScanEnter, kScanQ}, "q"},
        {"Space goes down beside them", {kScanEnter, kScanQ, kScanSpace}, " "},
        {"all let go", {}, ""},
        {"shift and 5 go down together", {kScanLeftShift, kScan5}, "5"},
        {"shift held, A goes down", {kScanLeftShift, kScan5, kScanA}, "A"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        Hold({});
        for (int code : step.Held) input.Keys[static_cast<std::size_t>(code)] = true;
        EXPECT_EQ(ReadPressedChar(), step.Expected);
    }
    EXPECT_EQ(CallsOf("Play", "click"), 0);
}

TEST_F(KeyInput, MoveCursorDividesBySensitivityAndRoundsToEven) {
    struct Case {
        const char* Name;
        int Motion;
        long double Sens;
        int Moved;
    };
    // The motion is divided by the sensitivity and a half goes to the even neighbour: 3 / 2 = 1.5
    // gives 2, but 5 / 2 = 2.5 also gives 2. For 9 / 1.2 an exact 7.5 would give 8; in 80 bits
    // 1.2L lies slightly above 1.2, the quotient falls just under the half, and 7 results.
    const Case cases[] = {
        {"3 at 1.5", 3, 1.5L, 2},
        {"3 at 2 (1.5 to even)", 3, 2.0L, 2},
        {"1 at 2 (0.5 to even)", 1, 2.0L, 0},
        {"5 at 2 (2.5 to even)", 5, 2.0L, 2},
        {"-3 at 2", -3, 2.0L, -2},
        {"9 at 1.2 in 80 bits", 9, 1.2L, 7},
        {"no motion", 0, 1.5L, 0},
    };
    for (const Case& c : cases) {
        MouseSens = c.Sens;
        input.MouseDelta = {c.Motion, c.Motion};
        const plat::TPoint moved = MoveCursor({100, 200});
        EXPECT_EQ(moved.X, 100 + c.Moved) << c.Name;
        EXPECT_EQ(moved.Y, 200 + c.Moved) << c.Name;
    }
}

TEST_F(KeyInput, MoveCursorAddsTheMotionOnEveryCallAndNeverClamps) {
    MouseSens = 1.0L;
    // The motion is not used up by a call, so two calls add it twice: 10 - 30 - 30 = -50 and 590 +
    // 40 + 40 = 670.
    input.MouseDelta = {-30, 40};
    plat::TPoint p{10, 590};
    p = MoveCursor(p);
    p = MoveCursor(p);
    EXPECT_EQ(p, (plat::TPoint{-50, 670}));
}

} // namespace
} // namespace zen::test
