#include "tests/game/ScriptFixture.h"

#include "character/GameConst.h"
#include "engine/Draw.h"
#include "platform/system/Application.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <functional>

namespace zen::test {
namespace {

class TriggersTest : public ScriptRun {
protected:
    void SetUp() override {
        ScriptRun::SetUp();
        for (TTriggerRec& trigger : Triggers) trigger = TTriggerRec();
        TriggersLevelReset();
        QuestStage = 0;
        Credits = 0;
    }
};

TEST_F(TriggersTest, TheCentreFiresATriggerOnItsEdgesOnce) {
    struct Case {
        const char* Name;
        int X, Y, Width, Height;
        bool Fires;
    };
    const Case cases[] = {
        {"ends on the centre column", 300, 200, 100, 200, true},
        {"begins on the centre column", 400, 200, 100, 200, true},
        {"begins right of it", 401, 200, 100, 200, false},
        {"ends on the centre row", 300, 200, 200, 100, true},
        {"begins below it", 300, 301, 200, 100, false},
        {"a width that would overflow", 300, 200, 0x7FFFFFFF, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Credits = 0;
        Triggers[3] = CentreTrigger({"gold(5);"});
        Triggers[3].X = c.X;
        Triggers[3].Y = c.Y;
        Triggers[3].Width = c.Width;
        Triggers[3].Height = c.Height;
        CheckTriggers();
        CheckTriggers();
        EXPECT_EQ(Credits, c.Fires ? 5 : 0);
        EXPECT_EQ(Triggers[3].Active, c.Fires ? 0 : 1);
    }
}

TEST_F(TriggersTest, AQuestConditionHoldsTheTriggerUntilItsStage) {
    struct Case {
        const char* Name;
        const char* First;
        int Stage;
        bool Fires;
    };
    const Case cases[] = {
        {"its stage", "ifquest(2){", 2, true},
        {"another stage", "ifquest(2){", 1, false},
        {"in capitals", "IFQUEST(2){", 1, false},
        {"no brace: no condition", "ifquest(2)", 1, true},
        {"another word: no condition", "ifquests(2){", 1, true},
        {"a blank before the number", "ifquest( 2){", 2, true},
        {"no number: blocks", "ifquest(){", 0, false},
        {"letters: block", "ifquest(two){", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Credits = 0;
        QuestStage = c.Stage;
        Triggers[1] = CentreTrigger({c.First, "gold(5);", "}"});
        CheckTriggers();
        EXPECT_EQ(Credits, c.Fires ? 5 : 0);
        EXPECT_EQ(Triggers[1].Active == 1, !c.Fires);
    }
    // The stage reached, a held trigger fires on its next test.
    Credits = 0;
    QuestStage = 1;
    Triggers[1] = CentreTrigger({"ifquest(2){", "gold(5);", "}"});
    CheckTriggers();
    EXPECT_EQ(Credits, 0);
    QuestStage = 2;
    CheckTriggers();
    EXPECT_EQ(Credits, 5);
}

TEST_F(TriggersTest, AConditionThatIsNoNumberIsReportedOncePerTrigger) {
    Triggers[1] = CentreTrigger({"ifquest(x){", "gold(5);"});
    Triggers[2] = CentreTrigger({"ifquest(){", "gold(5);"});
    CheckTriggers();
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "Script error!");
    Console->Lines.Clear();
    CheckTriggers();
    CheckTriggers();
    EXPECT_FALSE(ConsoleHas("**ERROR**")) << "no second report";
    EXPECT_EQ(Credits, 0);
    EXPECT_EQ(Triggers[1].Active, 1);
    EXPECT_EQ(Triggers[2].Active, 1);
}

TEST_F(TriggersTest, ATriggerRunsUpToItsFirstEmptyLineAndIsDisarmedFirst) {
    Triggers[1] = CentreTrigger({"gold(1);", "gold(2);", "", "gold(4);"});
    // Moving the world from inside the trigger tests the triggers again in a nested update.
    Triggers[1].Script[2] = "movecenter(1,0);";
    CheckTriggers();
    EXPECT_EQ(Credits, 1);
    EXPECT_EQ(Triggers[1].Active, 0);
    EXPECT_EQ(Triggers[1].X, 300) << "disarmed before its lines ran, so its own move passed it by";
}

// Each trigger moves the world, which tests the triggers again from inside its lines: the
// chain is cut at the nesting guard, the innermost loop goes on with the rest, whose moves are
// refused in turn, and every trigger has fired exactly once.
TEST_F(TriggersTest, TriggersThatMoveTheWorldInTurnStopAtTheNestingGuard) {
    constexpr int kChain = 30;
    for (int i = 1; i <= kChain; ++i)
        Triggers[static_cast<std::size_t>(i)] = CentreTrigger({"gold(1);", "movecenter(0,0);"});
    CheckTriggers();
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "Script error!");
    EXPECT_EQ(MessageText, "\"movecenter(0,0);\"");
    EXPECT_EQ(ScriptDepth, 0);
    EXPECT_EQ(Credits, kChain);
    for (int i = 1; i <= kChain; ++i) EXPECT_EQ(Triggers[static_cast<std::size_t>(i)].Active, 0) << i;
}

TEST_F(TriggersTest, ALevelChangeStopsTheOldLevelsLinesAndTheTriggerLoop) {
    TMapFile next;
    next.Triggers[1] = CentreTrigger({"gold(7);"});
    WriteMap("Test/next", next);
    Triggers[1] = CentreTrigger({"loadmap(Test\\next);", "gold(100);"});
    Triggers[2] = CentreTrigger({"gold(1000);"});
    CheckTriggers();
    EXPECT_EQ(CurrentMap, "Test\\next");
    EXPECT_EQ(Credits, 0) << "neither the old trigger's last line nor the old map's next trigger ran";
    EXPECT_EQ(Triggers[1].Active, 1) << "the new map's trigger waits for the next tick";
    EXPECT_EQ(Triggers[1].Script[1], "gold(7);");
    CheckTriggers();
    EXPECT_EQ(Credits, 7);
}

TEST_F(TriggersTest, TimersFireOnTheThirtyThreeTimesSecondsPlusSecondCall) {
    struct Case {
        int Seconds;
        int FiresOnCall;
    };
    // 0 for a timer whose ticks lie beyond the integers: it waits rather than firing at once.
    for (const Case& c : {Case{0, 2}, Case{1, 35}, Case{2, 68}, Case{100000000, 0}}) {
        SCOPED_TRACE(c.Seconds);
        TriggersLevelReset();
        Credits = 0;
        RunScriptLine("ontimer(" + std::to_string(c.Seconds) + ",gold(1));");
        int firedOn = 0;
        for (int call = 1; call <= 100 && firedOn == 0; ++call) {
            ProcessScriptTimers();
            if (Credits == 1) firedOn = call;
        }
        EXPECT_EQ(firedOn, c.FiresOnCall);
        EXPECT_EQ(ScriptTimers[1].Active, c.FiresOnCall == 0);
        EXPECT_EQ(ScriptTimers[1].Ticks, c.FiresOnCall == 0 ? 100 : c.FiresOnCall)
            << "the firing call counts too";
    }
}

TEST_F(TriggersTest, ATimerSetWhileTheTimersRunMayFireInTheSameCall) {
    RunScriptLine("ontimer(0,ontimer(0,gold(1)));");
    ProcessScriptTimers();
    // The first fires and frees its slot, the new timer takes it, and the same call counts it.
    ProcessScriptTimers();
    EXPECT_TRUE(ScriptTimers[1].Active);
    EXPECT_EQ(ScriptTimers[1].Command, "gold(1);");
    EXPECT_EQ(ScriptTimers[1].Ticks, 1);
    EXPECT_EQ(Credits, 0);
    ProcessScriptTimers();
    EXPECT_EQ(Credits, 1);
}

TEST_F(TriggersTest, TheZeroEnemiesCommandRunsOnceWhenNoEnemyIsLeft) {
    RunScriptLine("onzeroenemies(gold(3));");
    for (int i = 1; i <= kMaxEnemies; ++i) Enemies[i].Active = true;
    CheckZeroEnemies();
    EXPECT_TRUE(OnZeroEnemies);
    EXPECT_EQ(Credits, 0);
    for (int i = 1; i <= kMaxEnemies - 1; ++i) Enemies[i].Active = false;
    CheckZeroEnemies();
    EXPECT_TRUE(OnZeroEnemies) << "one is left";
    Enemies[kMaxEnemies].Active = false;
    CheckZeroEnemies();
    EXPECT_FALSE(OnZeroEnemies);
    EXPECT_EQ(Credits, 3);
}

// What a tick whose scripts have spent their budget has not reached yet is not lost: the
// trigger stays armed, the timer and the zero-enemies command stay pending, and each runs in
// the next tick.
TEST_F(TriggersTest, WhatTheSpentBudgetLeavesWaitsForTheNextTick) {
    struct Case {
        const char* Name;
        std::function<void()> Arm;
        std::function<void()> Check;
        std::function<bool()> Pending;
    };
    const Case cases[] = {
        {"a trigger", [] { Triggers[1] = CentreTrigger({"gold(1);"}); }, [] { CheckTriggers(); },
         [] { return Triggers[1].Active == 1; }},
        {"a timer",
         [] {
             RunScriptLine("ontimer(0,gold(1));");
             ScriptTimers[1].Ticks = 1;
         },
         [] { ProcessScriptTimers(); }, [] { return ScriptTimers[1].Active; }},
        {"the zero-enemies command", [] { RunScriptLine("onzeroenemies(gold(1));"); },
         [] { CheckZeroEnemies(); }, [] { return OnZeroEnemies; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TriggersLevelReset();
        Credits = 0;
        StartScriptTick();
        c.Arm();
        TickScriptCostLeft = 0;
        c.Check();
        EXPECT_TRUE(c.Pending());
        EXPECT_EQ(Credits, 0);
        EXPECT_FALSE(MessageBoxOpen) << "nothing was refused, so nothing is reported";
        StartScriptTick();
        c.Check();
        EXPECT_FALSE(c.Pending());
        EXPECT_EQ(Credits, 1);
    }
}

// A trigger or a timer that leaves the game in the game's tick: the old level's timers and
// its zero-enemies command do not follow it to the menu, in that tick or later.
TEST_F(TriggersTest, LeavingTheGameRunsNothingMoreOfTheOldLevel) {
    struct Case {
        const char* Name;
        std::vector<std::string> Trigger; // over the screen centre
        std::vector<std::string> Pending;
    };
    const Case cases[] = {
        {"a timer due in the tick a trigger leaves", {"exitgame;"}, {"ontimer(0,message(Old,timer));"}},
        {"the zero-enemies command pending as a trigger leaves",
         {"exitgame;"},
         {"onzeroenemies(message(Old,no enemies));"}},
        {"the zero-enemies command pending as a timer leaves",
         {},
         {"ontimer(0,exitgame);", "onzeroenemies(message(Old,no enemies));"}},
        {"the zero-enemies command leaves, the last of the level's scripts",
         {},
         {"onzeroenemies(exitgame);"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMapFile map;
        if (!c.Trigger.empty()) map.Triggers[1] = CentreTrigger(c.Trigger);
        WriteMap("Test/leave", map);
        SetScreen(kScreenGame);
        LoadMap("Test\\leave");
        for (const std::string& line : c.Pending) RunScriptLine(line);
        ScriptTimers[1].Ticks = 1; // a timer of 0 seconds is due from its second step
        ASSERT_TRUE(Player.Active);
        ASSERT_FALSE(MessageBoxOpen);
        ASSERT_FALSE(plat::Application.Terminated()) << "the fixture's game runs its ticks";
        const long double zoom = Zoom;
        Tick();
        // The player is gone with the level; the old frame went on with his death zoom.
        EXPECT_EQ(Zoom, zoom) << "no step of the old level runs after the exit";
        EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
        EXPECT_FALSE(MessageBoxOpen) << MessageTitle << " / " << MessageText;
        EXPECT_FALSE(OnZeroEnemies);
        for (const TScriptTimer& timer : ScriptTimers) EXPECT_FALSE(timer.Active);
        Tick();
        EXPECT_FALSE(MessageBoxOpen) << "nor on the menu's own tick";
    }
}

// The other side of each leave: a trigger, a timer or a zero-enemies command that stays in the
// game lets every later script step of the tick run, in that same tick.
TEST_F(TriggersTest, AStepThatStaysInTheGameLetsTheLaterStepsRunInItsTick) {
    struct Case {
        const char* Name;
        std::vector<std::string> Trigger;
        std::vector<std::string> Pending;
        int Credits;
    };
    const Case cases[] = {
        {"a trigger, then the due timer", {"gold(1);"}, {"ontimer(0,gold(10));"}, 11},
        {"a timer, then the zero-enemies command",
         {},
         {"ontimer(0,gold(1));", "onzeroenemies(gold(10));"},
         11},
        {"the zero-enemies command, then the frame", {}, {"onzeroenemies(gold(10));"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMapFile map;
        if (!c.Trigger.empty()) map.Triggers[1] = CentreTrigger(c.Trigger);
        WriteMap("Test/stay", map);
        SetScreen(kScreenGame);
        LoadMap("Test\\stay");
        for (const std::string& line : c.Pending) RunScriptLine(line);
        ScriptTimers[1].Ticks = 1;
        Credits = 0;
        Tick();
        EXPECT_EQ(form->CurrentScreen, kScreenGame);
        EXPECT_EQ(Credits, c.Credits);
        EXPECT_FALSE(OnZeroEnemies);
        for (const TScriptTimer& timer : ScriptTimers) EXPECT_FALSE(timer.Active);
    }
}

} // namespace
} // namespace zen::test
