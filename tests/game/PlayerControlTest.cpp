#include "tests/world/PlayerFixture.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "game/Dialogs.h"
#include "game/PlayerControl.h"
#include "world/NPCs.h"
#include "world/World.h"

namespace zen::test {
namespace {

class PlayerControl : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        MousePos = {400, 100}; // straight up: the facing stays 0
        Stamina = MaxStamina();
    }
    // One control tick with these keys held; gives the player's step.
    plat::TPoint Step(std::initializer_list<int> keys) {
        Hold(keys);
        const double x = Player.X;
        const double y = Player.Y;
        UpdatePlayerControl();
        return {static_cast<int>(Player.X - x), static_cast<int>(Player.Y - y)};
    }
};

TEST_F(PlayerControl, WalkingAlongTheScreenAxes) {
    struct Case {
        const char* Name;
        std::initializer_list<int> Keys;
        plat::TPoint Step;
    };
    const Case cases[] = {
        {"forward", {kScanW}, {0, -5}},
        {"backward", {kScanS}, {0, 5}},
        {"right", {kScanD}, {5, 0}},
        {"left", {kScanA}, {-5, 0}},
        {"diagonal", {kScanW, kScanD}, {5, -5}},
        {"opposite keys cancel", {kScanW, kScanS}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DynamicControls = false;
        EXPECT_EQ(Step(c.Keys), c.Step);
        EXPECT_EQ(Player.Flag2, 1);
        EXPECT_EQ(ScrollDX, -c.Step.X) << "the world moves the other way";
        EXPECT_EQ(ScrollDY, -c.Step.Y);
    }
    EXPECT_EQ(Step({}), (plat::TPoint{0, 0}));
    EXPECT_EQ(Player.Flag2, 0);
}

TEST_F(PlayerControl, WalkingRelativeToTheFacing) {
    struct Case {
        const char* Name;
        int Angle;
        plat::TPoint Mouse;
        int Key;
        plat::TPoint Step;
    };
    const Case cases[] = {
        {"facing up, forward", 0, {400, 100}, kScanW, {0, -5}},
        {"facing up, right", 0, {400, 100}, kScanD, {5, 0}},
        {"facing right, forward", 90, {600, 300}, kScanW, {5, 0}},
        {"facing right, left", 90, {600, 300}, kScanA, {0, -5}},
        {"facing down, backward", 180, {400, 500}, kScanS, {0, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Player.Angle = c.Angle;
        MousePos = c.Mouse;
        EXPECT_EQ(Step({c.Key}), c.Step);
    }
}

// The run key speeds up the next tick; stamina falls a point every five ticks, and at 1
// the sprint ends. Letting go refills a point every five ticks.
TEST_F(PlayerControl, RunningUntilStaminaRunsLow) {
    DynamicControls = false;
    Stamina = 3;
    std::vector<int> speeds;
    for (int tick = 0; tick < 12; ++tick) speeds.push_back(-Step({kScanW, kScanLeftShift}).Y);
    EXPECT_EQ(speeds, (std::vector<int>{5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 5, 5}));
    EXPECT_EQ(Stamina, 1);
    EXPECT_FALSE(Running);
    for (int tick = 0; tick < 5 * 40; ++tick) Step({});
    EXPECT_EQ(Stamina, MaxStamina());
    Stamina = 20;
    Running = true;
    EXPECT_EQ(-Step({kScanW, kScanLeftShift}).Y, 7) << "more than half the stamina left";
}

TEST_F(PlayerControl, DynamicCameraWidensWhileWalking) {
    int ticks = 0;
    while (Zoom != ZoomMin && ticks < 200) {
        Step({kScanW});
        ++ticks;
    }
    EXPECT_EQ(ticks, 91) << "0.002 a tick in 80-bit reals passes 0.82 on the 91st step";
    for (int tick = 0; tick < 100; ++tick) Step({});
    EXPECT_EQ(Zoom, ZoomMax);
    DynamicCamera = false;
    Zoom = 3.0L;
    Step({kScanW});
    EXPECT_EQ(Zoom, ZoomMax) << "a zoom outside the bounds is pulled back whatever the camera";
    NoCamera = true;
    DynamicCamera = true;
    Step({kScanW});
    EXPECT_EQ(Zoom, ZoomMax);
}

TEST_F(PlayerControl, FacingTheMouse) {
    struct Case {
        const char* Name;
        plat::TPoint Mouse;
        int Angle;
    };
    // The degree factor lies just below 180/π, so every exact multiple of 45° but 0 is cut
    // to the degree below it.
    const Case cases[] = {
        {"up", {400, 100}, 1},        {"centre", {400, 300}, 90},
        {"right", {600, 300}, 90},    {"exactly 45 degrees down-right", {500, 400}, 134},
        {"down", {400, 500}, 179},    {"left", {300, 300}, 269},
        {"up-left", {300, 200}, -44}, {"a little right of up", {401, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MousePos = c.Mouse;
        Step({});
        EXPECT_EQ(Player.Angle, c.Angle);
    }
}

TEST_F(PlayerControl, BlockedStatesOnlyMoveTheCursor) {
    struct Case {
        const char* Name;
        bool* Flag;
        bool Dead;
    };
    const Case cases[] = {
        {"message box", &MessageBoxOpen, false}, {"dialog", &DialogOpen, false}, {"dead", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        MousePos = {400, 100};
        if (c.Flag) *c.Flag = true;
        Player.Active = !c.Dead;
        input.MouseDelta = {3, 0};
        Player.Angle = 77;
        EXPECT_EQ(Step({kScanW}), (plat::TPoint{0, 0}));
        EXPECT_EQ(Player.Angle, 77);
        EXPECT_EQ(MousePos, (plat::TPoint{402, 100})) << "3 / 1.5 pixels";
        input.MouseDelta = {};
    }
}

TEST_F(PlayerControl, CharacterScreenKeyToggles) {
    ClickDelay = 16;
    Step({kScanSpace, kScanW});
    EXPECT_TRUE(GameMenuOpen);
    EXPECT_EQ(ClickDelay, 1);
    EXPECT_EQ(Player.Y, 0) << "the screen has the mouse and keys";
    Step({kScanSpace});
    EXPECT_TRUE(GameMenuOpen) << "not before the debounce";
    ClickDelay = 16;
    Step({kScanSpace});
    EXPECT_FALSE(GameMenuOpen);
}

// The Game Menu key acts once the frames' count is past 15, not at it, and its step counts one
// more, so Change Skill, read after it, acts from a count of 15 as the tick starts. The Game
// Menu key that reloaded a dead player's game acts only once it has been seen up, which a tick
// under a window sees too.
TEST_F(PlayerControl, TheMenuAndSkillKeysActOnlyPastTheirCount) {
    struct Case {
        const char* Name;
        int Key;
        int Delay;
        bool HeldFromTheReload;
        bool Acts;
        int After;
    };
    const Case cases[] = {
        {"Game Menu at 15", kScanSpace, 15, false, false, 16},
        {"Game Menu at 16", kScanSpace, 16, false, true, 1},
        {"Game Menu at 16, held from the reload", kScanSpace, 16, true, false, 17},
        {"Change Skill at 14", kScanQ, 14, false, false, 15},
        {"Change Skill at 15", kScanQ, 15, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        QuickSkillA = 1;
        QuickSkillB = 2;
        ActiveSkill = 1;
        GameMenuKeyHeld = c.HeldFromTheReload;
        ClickDelay = c.Delay;
        Step({c.Key});
        const bool acted = c.Key == kScanSpace ? GameMenuOpen : ActiveSkill == 2;
        EXPECT_EQ(acted, c.Acts);
        EXPECT_EQ(ClickDelay, c.After);
    }

    struct HoldCase {
        const char* Name;
        bool KeyDown;
        bool StillHeld;
    };
    for (const HoldCase& c : {HoldCase{"still down under a message box", true, true},
                              HoldCase{"seen up under a message box", false, false}}) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        GameMenuKeyHeld = true;
        MessageBoxOpen = true;
        if (c.KeyDown)
            Step({kScanSpace});
        else
            Step({});
        EXPECT_EQ(GameMenuKeyHeld, c.StillHeld);
    }
}

TEST_F(PlayerControl, ReloadKeyAndTheReload) {
    struct Case {
        const char* Name;
        int Ammo;
        bool Starts;
    };
    const Case cases[] = {{"full clip", 30, false}, {"empty clip", 0, false}, {"part-used clip", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        Ammo = c.Ammo;
        UIClickDelay = 0; // an empty clip also reloads by itself once the panels' debounce has run out
        const int before = CallsOf("Play", "reload");
        Step({kScanR});
        EXPECT_EQ(Reloading, c.Starts);
        EXPECT_EQ(Ammo, c.Starts ? 0 : c.Ammo);
        EXPECT_EQ(CallsOf("Play", "reload") - before, c.Starts ? 1 : 0);
    }
    // The reload lasts until the counter passes the reload time.
    for (int tick = 0; tick < WeaponReloadTime(); ++tick) Step({});
    EXPECT_TRUE(Reloading);
    Step({});
    EXPECT_FALSE(Reloading);
    EXPECT_EQ(Ammo, WeaponMagazineSize());
    EXPECT_EQ(CallsOf("Play", "reloaddone"), 1);
}

// An empty clip reloads by itself once the panels' debounce has run out, unless something
// is hovered; the action button on a hovered thing takes the tick, so the fire step waits.
TEST_F(PlayerControl, AnEmptyClipReloadsByItself) {
    struct Case {
        const char* Name;
        int UIDelay;
        int Npc;
        bool ActionDown;
        bool Reloads;
        int FireTicksAfter;
    };
    const Case cases[] = {
        {"debounce running", 9, 0, false, false, 1},
        {"debounce over", 10, 0, false, true, 1}, // raised to 11 before the test
        {"a friend hovered", 50, 1, false, false, 1},
        {"talking takes the tick", 50, 1, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        Ammo = 0;
        UIClickDelay = c.UIDelay;
        HoveredNpc = c.Npc;
        ClickDelay = 20;
        input.MouseButtons = {};
        input.MouseButtons[static_cast<std::size_t>(ActionButton)] = c.ActionDown ? 1 : 0;
        Step({});
        EXPECT_EQ(Reloading, c.Reloads);
        EXPECT_EQ(FireTicks, c.FireTicksAfter);
        input.MouseButtons = {};
    }
}

} // namespace
} // namespace zen::test
