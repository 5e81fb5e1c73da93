/*
 * Checks TPowerInput against a headless backend: the names it gives key codes, and what each
 * Update takes from the backend. Tests feed keys, buttons and motion into the backend, call Update
 * once per simulated tick, and read the public fields. Keys and buttons show the state at the
 * moment of the update, while presses and mouse motion gather what happened since the previous
 * one. The name tests need no backend, as KeyName is called without an instance.
 */
#include "platform/input/PowerInput.h"

#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <vector>

#include <set>
#include <string>

namespace plat {
namespace {

TEST(PowerInputKeyName, MatchesTheBindingNames) {
    struct Case {
        int Code;
        const char* Name;
    };
    // The table checks the ends of runs such as Q to P (16 to 25) and the codes beside gaps, where
    // a shifted table would show first. Codes without a name give "#" and the number, also outside
    // 0 to 255, as -1 and 256 show. Names are compared exactly, so the uneven spelling of "num7",
    // "num 0" and "Num /" is part of what is checked.
    const Case cases[] = {
        {0, "#0"},
        {1, "Escape"},
        {2, "1"},
        {10, "9"},
        {11, "0"},
        {12, "-"},
        {13, "="},
        {14, "Backspace"},
        {15, "Tab"},
        {16, "Q"},
        {25, "P"},
        {26, "["},
        {27, "]"},
        {28, "Enter"},
        {29, "Left Ctrl"},
        {30, "A"},
        {38, "L"},
        {39, ";"},
        {40, "\xB4"},
        {41, "`"},
        {42, "Left Shift"},
        {43, "\\"},
        {44, "Z"},
        {50, "M"},
        {51, ","},
        {52, "."},
        {53, "/"},
        {54, "Right Shift"},
        {55, "*"},
        {56, "Left Alt"},
        {57, "Space"},
        {58, "Caps Lock"},
        {59, "F1"},
        {68, "F10"},
        {69, "Num Lock"},
        {70, "Scroll Lock"},
        {71, "num7"},
        {73, "num9"},
        {74, "num -"},
        {75, "num4"},
        {76, "num5"},
        {77, "num6"},
        {78, "num +"},
        {79, "num1"},
        {81, "num3"},
        {82, "num 0"},
        {83, "num ,"},
        {84, "#84"},
        {85, "#85"},
        {86, "#86"},
        {87, "F11"},
        {88, "F12"},
        {89, "#89"},
        {155, "#155"},
        {156, "num Enter"},
        {157, "Right Ctrl"},
        {158, "#158"},
        {181, "Num /"},
        {182, "#182"},
        {183, "Print Screen"},
        {184, "#184"},
        {197, "Pause"},
        {198, "#198"},
        {199, "Home"},
        {200, "Arrow Up"},
        {201, "Page Up"},
        {202, "#202"},
        {203, "Arrow Left"},
        {204, "#204"},
        {205, "Arrow Right"},
        {206, "#206"},
        {207, "End"},
        {208, "Arrow Down"},
        {209, "Page Down"},
        {210, "Insert"},
        {211, "Delete"},
        {212, "#212"},
        {219, "Left Windows key"},
        {220, "Right Windows key"},
        {221, "AppMenu key"},
        {222, "Power"},
        {223, "Sleep"},
        {224, "#224"},
        {226, "#226"},
        {227, "System Wake"},
        {228, "#228"},
        {255, "#255"},
        {-1, "#-1"},
        {256, "#256"},
    };
    for (const Case& c : cases) EXPECT_EQ(TPowerInput::KeyName(c.Code), c.Name) << "code " << c.Code;
}

// The key capture and IsKeyDown find a key by its name: two codes sharing a name would
// make one of them unreachable, and a shifted run would leave the wrong count named.
TEST(PowerInputKeyName, EveryCodeHasItsOwnNameAndExactly106AreNamed) {
    std::set<std::string> names;
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string name = TPowerInput::KeyName(code);
        names.insert(name);
        // A code counts as named unless its name is "#" followed by something: "#84" is not
        // counted, "A" is.
        if (name.size() < 2 || name[0] != '#') ++named;
    }
    // A set drops duplicates, so 256 names from 256 codes means no two codes share one.
    EXPECT_EQ(names.size(), 256u);
    EXPECT_EQ(named, 106);
}

class PowerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is set first so that Initialize already works with this one. If Initialize
        // fails, the fatal check keeps the test body from running.
        SetBackend(&backend);
        ASSERT_EQ(input.Initialize(), 0);
    }
    // Runs before the fixture's members are destroyed, so the global pointer does not outlive the
    // backend it points to.
    void TearDown() override { SetBackend(nullptr); }

    THeadlessBackend backend;
    TPowerInput input;
};

TEST_F(PowerInputTest, KeysAreTheStateAtTheUpdateWithoutLatching) {
    backend.SetKey(30, true);
    backend.SetKey(30, false); // pressed and released between two ticks
    backend.SetKey(42, true);
    input.Update();
    EXPECT_FALSE(input.Keys[30]);
    EXPECT_TRUE(input.Keys[42]);

    input.Update(); // still held
    EXPECT_TRUE(input.Keys[42]);

    backend.SetKey(42, false);
    input.Update();
    EXPECT_FALSE(input.Keys[42]);
}

// The presses keep what the state loses: every key that went down since the previous update, in
// order, once each, also when it is up again by the update.
TEST_F(PowerInputTest, PressesAreEveryKeyThatWentDownSinceThePreviousUpdate) {
    // Codes has a fixed size and only its first Count elements belong to the latest update, so
    // only those are copied out for comparing.
    auto pressed = [this] {
        return std::vector<int>(input.Presses.Codes.begin(),
                                input.Presses.Codes.begin() + input.Presses.Count);
    };
    backend.SetKey(42, true);
    backend.SetKey(30, true);
    backend.SetKey(30, false);
    backend.SetKey(30, true);
    backend.SetKey(30, false);
    input.Update();
    // Key 30 went down twice and appears twice, and releases leave no entry. The parentheses
    // around the vector are needed because the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(pressed(), (std::vector<int>{42, 30, 30}));
    EXPECT_FALSE(input.Keys[30]);

    backend.SetKey(42, true); // still held: no new press
    input.Update();
    EXPECT_EQ(pressed(), std::vector<int>{});
    EXPECT_TRUE(input.Keys[42]);

    // The 40 presses have to be at least kMost, or the list would not fill up and the count below
    // would fall short of it.
    for (int i = 0; i < 40; ++i) {
        backend.SetKey(16, true);
        backend.SetKey(16, false);
    }
    input.Update();
    EXPECT_EQ(input.Presses.Count, TKeyPresses::kMost) << "a flood is cut, never overrun";
}

TEST_F(PowerInputTest, MouseDeltaIsAllMotionSinceThePreviousUpdate) {
    backend.MoveMouse(3, 1);
    backend.MoveMouse(2, -4);
    input.Update();
    // 3 + 2 across and 1 - 4 down.
    EXPECT_EQ(input.MouseDelta, (TPoint{5, -3}));

    // With no new motion the delta goes back to zero instead of keeping its last value.
    input.Update();
    EXPECT_EQ(input.MouseDelta, (TPoint{0, 0}));
}

TEST_F(PowerInputTest, InitializeForgetsMotionMadeBeforeIt) {
    backend.MoveMouse(40, 40);
    // SetUp has already initialized the input, so this second call comes after the motion. If it
    // kept that motion, the update below would give 41, 42 instead of 1, 2.
    ASSERT_EQ(input.Initialize(), 0);
    backend.MoveMouse(1, 2);
    input.Update();
    EXPECT_EQ(input.MouseDelta, (TPoint{1, 2}));
}

TEST_F(PowerInputTest, ButtonsAreOneWhileDownAndOnlyEightExist) {
    // Fixes the array's size at compile time. The expected arrays below list eight values, and 8
    // and -1 are the indices just past either end.
    static_assert(std::tuple_size_v<decltype(TPowerInput::MouseButtons)> == 8);
    backend.SetMouseButton(0, true);
    backend.SetMouseButton(2, true);
    backend.SetMouseButton(8, true); // no such buttons: nothing may change
    backend.SetMouseButton(-1, true);
    input.Update();
    // Buttons 0 and 2 are held, so exactly those two places hold 1.
    EXPECT_EQ(input.MouseButtons, (std::array<int, 8>{1, 0, 1, 0, 0, 0, 0, 0}));

    backend.SetMouseButton(0, false);
    input.Update();
    EXPECT_EQ(input.MouseButtons, (std::array<int, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(PowerInputTest, WithoutDoMouseTheMouseStaysStill) {
    // Set after Initialize and before Update: the switch is read at the update, and it holds back
    // buttons and motion while the keys still come through.
    input.DoMouse = false;
    backend.SetMouseButton(1, true);
    backend.MoveMouse(7, 7);
    backend.SetKey(57, true);
    input.Update();
    EXPECT_EQ(input.MouseButtons, (std::array<int, 8>{}));
    EXPECT_EQ(input.MouseDelta, (TPoint{0, 0}));
    EXPECT_TRUE(input.Keys[57]);
}

} // namespace
} // namespace plat
