#include "tests/world/PlayerFixture.h"

#include "tests/shell/ShellFixture.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "game/Dialogs.h"
#include "game/Triggers.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
#include "world/World.h"

namespace zen::test {
namespace {

class GameFrame : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        MousePos = {500, 400};
    }
    void TearDown() override {
        FreeConsole();
        PlayerFixture::TearDown();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) DrawGameFrame();
    }
    void StartSurvival() {
        CampaignMode = false;
        SurvivalMode = true;
        SurvivalRunning = true;
    }
};

// What each step shows: the control turns the player to the mouse, the world update counts
// the hit cooldown and, right after it, the script timers' ticks, the survival clock its
// ticks, the timed step the flaming-cursor charge.
TEST_F(GameFrame, WhichStepsRunWithEachWindow) {
    struct Case {
        const char* Name;
        bool Survival, Waiting, Dead, Console;
        bool* Window;
        bool Control, World, Clock, Timed;
    };
    const Case cases[] = {
        {"campaign play", false, false, false, false, nullptr, true, true, false, true},
        {"survival play", true, false, false, false, nullptr, true, true, true, true},
        {"survival waiting for START", true, true, false, false, nullptr, false, false, false, true},
        {"pause menu", true, false, false, false, &PauseMenuOpen, false, false, false, false},
        {"character screen", true, false, false, false, &GameMenuOpen, false, false, false, false},
        {"trader", true, false, false, false, &TradeOpen, false, false, false, false},
        {"dialog", true, false, false, false, &DialogOpen, false, false, true, false},
        {"message box", true, false, false, false, &MessageBoxOpen, false, false, true, false},
        {"console", false, false, false, true, nullptr, false, true, false, true},
        {"dead", false, false, true, false, nullptr, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        MousePos = {500, 400};
        if (c.Survival) StartSurvival();
        if (c.Waiting) SurvivalRunning = false;
        Player.Active = !c.Dead;
        if (c.Console) {
            CreateConsole(&fontSmall);
            Console->Visible = true;
        }
        if (c.Window) *c.Window = true;
        ScriptTimers[1] = {true, "gold(1);", 100, 0};
        Player.Angle = 999;
        DrawGameFrame();
        EXPECT_EQ(Player.Angle != 999, c.Control);
        EXPECT_EQ(HitCooldown, c.World ? 1 : 0);
        EXPECT_EQ(ScriptTimers[1].Ticks, c.World ? 1 : 0) << "the timers stand still with the world";
        EXPECT_EQ(SurvivalTicks, c.Clock ? 1 : 0);
        EXPECT_EQ(FlamingCursorCharge, c.Timed ? 1 : 0);
        FreeConsole();
    }
}

// The world's own life goes on under the console, but what the control put into motion stops.
TEST_F(GameFrame, WithTheConsoleOpenTheWorldAndTheWalkStandStill) {
    DynamicControls = false;
    Walls[1] = {1, 100, 100, 10, 10};
    Hold({kScanW});
    DrawGameFrame();
    ASSERT_NE(ScrollDY, 0) << "walking scrolls the world";
    ASSERT_EQ(Player.Flag2, 1);
    const int wallY = Walls[1].Y;
    CreateConsole(&fontSmall);
    Console->Visible = true;
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        DrawGameFrame();
        EXPECT_EQ(ScrollDX, 0);
        EXPECT_EQ(ScrollDY, 0);
        EXPECT_EQ(Player.Flag2, 0) << "no walk animation";
        EXPECT_EQ(Walls[1].Y, wallY) << "the walls stay where they were";
        EXPECT_EQ(HitCooldown, tick + 2) << "the world's update still runs";
    }
}

TEST_F(GameFrame, ClickDelayRisesTwiceInPlay) {
    ClickDelay = 0;
    DrawGameFrame();
    EXPECT_EQ(ClickDelay, 2);
    PauseMenuOpen = true;
    DrawGameFrame();
    EXPECT_EQ(ClickDelay, 3);
}

// A survival second is 34 ticks; a wave comes when the wave seconds reach the period.
TEST_F(GameFrame, SurvivalClock) {
    StartSurvival();
    RespawnPeriod = 5;
    Frames(33);
    EXPECT_EQ(SurvivedSeconds, 0);
    Frames(1);
    EXPECT_EQ(SurvivedSeconds, 1);
    Frames(34 * 3);
    EXPECT_EQ(WaveSeconds, 4);
    Frames(34);
    EXPECT_EQ(WaveSeconds, 0) << "the wave of second 5";
    EXPECT_EQ(SurvivedSeconds, 5);
    // After death the clock runs on, idle waves and all, but the score stands.
    Player.Active = false;
    RespawnKind = 1;
    Frames(34);
    EXPECT_EQ(SurvivedSeconds, 5);
    EXPECT_EQ(WaveSeconds, 1);
    EXPECT_EQ(RespawnKind, 0);
}

// The counter is tested before its increment and starts again at 1 after a step.
TEST_F(GameFrame, RegenerationPeriods) {
    struct Case {
        const char* Name;
        int Skill;
        int Level;
        bool Survival;
        int FirstAfter, Period, Amount;
    };
    const Case cases[] = {
        {"energy at Mind Power 0", kSkillMindPower, 0, false, 69, 68, 1},
        {"energy at Mind Power 30", kSkillMindPower, 30, false, 17, 16, 16},
        {"energy at Mind Power 1", kSkillMindPower, 1, false, 67, 66, 2},
        {"health at level 0 in survival", kSkillHealthRegeneration, 0, true, 69, 68, 1},
        {"health at level 45", kSkillHealthRegeneration, 45, false, 29, 28, 24},
        // Round(2.5) is 2, to even, where rounding half up gives 3.
        {"energy at Mind Power 3", kSkillMindPower, 3, false, 63, 62, 2},
        // The last level of the long period, 67 - 2 x 26 = 15, meets the short one's 15.
        {"energy at Mind Power 26", kSkillMindPower, 26, false, 17, 16, 14},
        // The first level of the short period: Round(14.5) is 14.
        {"energy at Mind Power 27", kSkillMindPower, 27, false, 17, 16, 14},
        {"health at level 3", kSkillHealthRegeneration, 3, false, 66, 65, 2},
        // The last level of the long period, 67 - 40 = 27, meets the short one's 27.
        {"health at level 40", kSkillHealthRegeneration, 40, false, 29, 28, 21},
        // The first level of the short period: Round(21.5) is 22.
        {"health at level 41", kSkillHealthRegeneration, 41, false, 29, 28, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        if (c.Survival) StartSurvival();
        Intelligence = Vitality = 1000;
        SkillLevels[c.Skill] = c.Level;
        int& value = c.Skill == kSkillMindPower ? Energy : Player.Life;
        value = 0;
        Frames(c.FirstAfter - 1);
        EXPECT_EQ(value, 0);
        Frames(1);
        EXPECT_EQ(value, c.Amount);
        Frames(c.Period - 1);
        EXPECT_EQ(value, c.Amount);
        Frames(1);
        EXPECT_EQ(value, 2 * c.Amount);
    }
}

TEST_F(GameFrame, HealthWithoutTheSkillStaysOutsideSurvival) {
    Player.Life = 50;
    Frames(200);
    EXPECT_EQ(Player.Life, 50);
}

TEST_F(GameFrame, RegenerationStopsAtTheMaximum) {
    SkillLevels[kSkillMindPower] = 30;
    Energy = MaxEnergy() - 3;
    Frames(17);
    EXPECT_EQ(Energy, MaxEnergy());
}

// Rage takes away exactly what its cast added, whatever the level has become since; the
// level at the time of the test still sets when it runs out.
TEST_F(GameFrame, RageTakesAwayWhatItsCastAdded) {
    struct Case {
        const char* Name;
        int CastLevel;
        int LevelAtExpiry;
    };
    const Case cases[] = {{"level unchanged", 3, 3},
                          {"a level learned meanwhile", 2, 3},
                          {"a Ra item taken off meanwhile", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        Strength = Dexterity = Accuracy = Intelligence = Vitality = 20;
        SkillLevels[kSkillRage] = c.CastLevel;
        RageTimer = 0;
        RageOn = true;
        RaiseRage(c.CastLevel);
        EXPECT_EQ(Strength, 20 + 4 * c.CastLevel + 4);
        SkillLevels[kSkillRage] = c.LevelAtExpiry;
        Frames((4 * c.LevelAtExpiry + 10) * 33 + 1);
        EXPECT_TRUE(RageOn);
        Frames(1);
        EXPECT_FALSE(RageOn);
        for (int stat : {Strength, Dexterity, Accuracy, Intelligence, Vitality}) EXPECT_EQ(stat, 20);
    }
}

TEST_F(GameFrame, GridSkillsEndOnTheSixtyEighthTick) {
    MonstersFallbackOn = MindStormOn = true;
    Frames(67);
    EXPECT_TRUE(MonstersFallbackOn);
    EXPECT_TRUE(MindStormOn);
    Frames(1);
    EXPECT_FALSE(MonstersFallbackOn);
    EXPECT_FALSE(MindStormOn);
}

TEST_F(GameFrame, EnergyShieldAndPowerUpLastTheirSeconds) {
    EnergyShieldOn = WeaponPowerUpOn = true;
    SkillLevels[kSkillEnergyShield] = 1;  // 25 seconds
    SkillLevels[kSkillWeaponPowerUp] = 0; // 10 seconds
    Frames(10 * 33 + 1);
    EXPECT_TRUE(WeaponPowerUpOn);
    Frames(1);
    EXPECT_FALSE(WeaponPowerUpOn);
    Frames(25 * 33 - 10 * 33 - 1);
    EXPECT_TRUE(EnergyShieldOn);
    Frames(1);
    EXPECT_FALSE(EnergyShieldOn);
}

// +0.01 a tick in 80-bit reals passes 2.0 on the 101st tick from 1.0 and the 119th from 0.82;
// in survival that ends the game and the clock.
TEST_F(GameFrame, DeathZoom) {
    struct Case {
        const char* Name;
        long double From;
        int Ticks;
    };
    const Case cases[] = {{"from 1.0", 1.0L, 101}, {"from 0.82", 0.82L, 119}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        StartSurvival();
        Player.Active = false;
        Zoom = c.From;
        Frames(c.Ticks - 1);
        EXPECT_TRUE(SurvivalRunning);
        EXPECT_LT(Zoom, 2.0L);
        Frames(1);
        EXPECT_FALSE(SurvivalRunning);
        EXPECT_EQ(Zoom, 2.0L);
        const int ticks = SurvivalTicks;
        Frames(5);
        EXPECT_EQ(SurvivalTicks, ticks) << "the clock has stopped";
        EXPECT_EQ(Zoom, 2.0L);
    }
}

TEST_F(GameFrame, RailEyesBeamMovesWithTheWorldForFourteenTicks) {
    RailEyesTicks = 1;
    RailEyesBeam.fill({100, 100});
    DynamicControls = false;
    Hold({kScanD});
    Frames(20);
    EXPECT_EQ(RailEyesTicks, 15);
    EXPECT_EQ(RailEyesBeam[0].X, 100 - 14 * 5);
    EXPECT_EQ(RailEyesBeam[5].Y, 100);
}

// A script timer counts only the ticks in which the world moves: a window, the pause menu or a
// survival game still waiting for START holds it where it is.
TEST_F(GameFrame, ScriptTimersCountOnlyWhileTheWorldMoves) {
    struct Case {
        const char* Name;
        bool Waiting;
        bool* Window;
        int Ticks;
    };
    const Case cases[] = {
        {"play", false, nullptr, 1},
        {"pause menu", false, &PauseMenuOpen, 0},
        {"character screen", false, &GameMenuOpen, 0},
        {"trader", false, &TradeOpen, 0},
        {"dialog", false, &DialogOpen, 0},
        {"message box", false, &MessageBoxOpen, 0},
        {"survival waiting for START", true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        MousePos = {500, 400};
        if (c.Waiting) {
            StartSurvival();
            SurvivalRunning = false;
        }
        if (c.Window) *c.Window = true;
        ScriptTimers[1].Active = true;
        ScriptTimers[1].Command = "gold(1);";
        ScriptTimers[1].Seconds = 5;
        ScriptTimers[1].Ticks = 0;
        DrawGameFrame();
        EXPECT_EQ(ScriptTimers[1].Ticks, c.Ticks);
        EXPECT_TRUE(ScriptTimers[1].Active);
    }
}

// The real program on the first campaign map with the console open, whose script timer runs
// "exitgame;" in the world's step: the tick leaves the game inside its frame.
class LeavingTick : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System"});
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
        ASSERT_TRUE(Console);
        Console->Opened = true;
        for (int guard = 0; guard < 200 && Console->Height < Console->MaxHeight; ++guard) Tick();
        ASSERT_EQ(Console->Height, Console->MaxHeight) << "the console slid open";
    }
};

// The tick that leaves draws its frame: what the tick before and the menu's first tick both
// show (the console) is on it too, and so is the HUD of the tick before; the death zoom, a step
// of the level, does not run for a player who left with it.
TEST_F(LeavingTick, TheTickThatLeavesTheGameDrawsItsFrame) {
    Tick();
    const std::vector<std::uint32_t> earlier = backend.LastPresented;
    Tick();
    const std::vector<std::uint32_t> before = backend.LastPresented;
    const long double zoom = Zoom;
    ScriptTimers[1] = {true, "exitgame;", 0, 1};
    Tick();
    ASSERT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu) << "the timer's exitgame left the game";
    ASSERT_FALSE(Player.Active) << "the level is gone";
    EXPECT_EQ(Zoom, zoom) << "no death zoom";
    const std::vector<std::uint32_t> leaving = backend.LastPresented;
    Tick();
    const std::vector<std::uint32_t> after = backend.LastPresented;

    // The pixels the frames on both sides share, bar black: the console's panel edge and its
    // lines, and a few the two screens happen to share.
    int kept = 0, keptShown = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i] || (before[i] & 0xFFFFFFu) == 0) continue;
        ++kept;
        if (leaving[i] == before[i]) ++keptShown;
    }
    EXPECT_GT(kept, 800) << "the console's edge and lines";
    EXPECT_GT(keptShown, kept * 98 / 100) << "the console stays on the way out";
    // The HUD's status panel in the bottom-left corner, the world showing only at its edges: its
    // pixels that held still over the two ticks before, so that an enemy walking under the panel's
    // edge is left out.
    int hud = 0, hudShown = 0;
    for (int y = 527; y < 600; ++y)
        for (int x = 0; x < 133; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 800 + x);
            if (earlier[i] != before[i]) continue;
            ++hud;
            if (leaving[i] == before[i]) ++hudShown;
        }
    EXPECT_GT(hud, 133 * 73 * 3 / 4) << "the panel held still";
    EXPECT_GT(hudShown, hud * 9 / 10) << "the HUD as the tick before drew it";
}

} // namespace
} // namespace zen::test
