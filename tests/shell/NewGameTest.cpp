/*
 * Plays the new-game screen through the running program: the tests put the mouse and keys into a
 * state, run ticks, and read the globals that the screen writes. Clicks come from the shared
 * fixture and land in the second of two ticks, so the debounce count in ClickDelay decides whether
 * one is taken. Tests that follow the player's route start at the main menu, while those about a
 * single rule call SetScreen and write the globals directly. The last test replaces the global
 * command runner and exception handler and must put both back.
 */
#include "shell/NewGame.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/SaveGame.h"
#include "engine/Input.h"
#include "game/Dialogs.h"
#include "game/MapFile.h"
#include "game/MapLoader.h"
#include "game/Script.h"
#include "shell/Boxes.h"
#include "shell/Hud.h"
#include "shell/MainMenu.h"
#include "tests/shell/MenusFixture.h"
#include "tests/support/ScanCodes.h"
#include "world/World.h"

namespace zen::test {
namespace {

class NewGame : public MenusRun {
protected:
    // The way a player comes: NEW GAME on the main menu.
    void FromTheMainMenu() {
        WaitForClickDelay(kMenuClickDelay);
        Click(398, 340);
        // A failed ASSERT leaves only this helper, so the calling test would still run on.
        ASSERT_EQ(Current(), kScreenNewGame);
    }

    void TypeName() {
        UIClickDelay = 100;
        // Shift goes down with the first letter only, which gives "Hero". Each letter takes five
        // ticks: two in Press and three idle.
        for (int scan : {kScanH, kScanE, kScanR, kScanO}) {
            Press(scan, scan == kScanH);
            Tick(3);
        }
    }
};

TEST_F(NewGame, CampaignWithANameStartsTheGameOnTheNextTick) {
    FromTheMainMenu();
    EXPECT_EQ(ClickDelay, 1) << "the screen starts at 1";
    // The difficulty marks need a count strictly above their limit, hence the extra one.
    WaitForClickDelay(kDifficultyClickDelay + 1);
    Click(450, 480);
    EXPECT_EQ(Difficulty, 2);
    // The accepted difficulty click restarted the count, so the buttons need a new wait.
    WaitForClickDelay(kMenuClickDelay);
    Click(398, 370);
    EXPECT_TRUE(CampaignMode);
    EXPECT_TRUE(NameEntryOpen);
    TypeName();
    EXPECT_EQ(TypedText, "Hero");
    EXPECT_EQ(Current(), kScreenNewGame) << "no game before the name is entered";
    // Enter is set by hand because Press would run two ticks and skip the state checked below,
    // where the name is in but the screen has not changed yet.
    backend.SetKey(kScanEnter, true);
    Tick();
    backend.SetKey(kScanEnter, false);
    EXPECT_FALSE(NameEntryOpen);
    EXPECT_EQ(PlayerName, "Hero");
    EXPECT_EQ(Current(), kScreenNewGame);
    Tick();
    EXPECT_EQ(Current(), kScreenGame);
    Tick();
    EXPECT_EQ(Current(), kScreenGame) << "the game screen's first tick";
    EXPECT_TRUE(CampaignMode);
    EXPECT_EQ(PlayerName, "Hero");
    EXPECT_EQ(Difficulty, 2);
    // The new character on the first map: alive, full health, energy, stamina and clip, and
    // the MP37 in the weapon slot.
    EXPECT_EQ(CurrentMap, "Campaign\\aircrash");
    EXPECT_TRUE(Player.Active);
    EXPECT_EQ(Player.Life, 100);
    EXPECT_EQ(Energy, 42);
    EXPECT_EQ(Stamina, 26);
    EXPECT_EQ(Ammo, 30);
    EXPECT_EQ(Armor, 2);
    EXPECT_EQ(Equipment[kSlotWeapon].Name, "MP37");
    EXPECT_NE(Equipment[kSlotWeapon].Image, nullptr);
    // The one box is the story's opening message, no error.
    EXPECT_EQ(MessageTitle, "Crash site");
}

TEST_F(NewGame, SurviveGoesToTheMapChoiceWithTheGameWaiting) {
    FromTheMainMenu();
    WaitForClickDelay(kMenuClickDelay);
    // Set beforehand so that the false expected below proves the click cleared it.
    SurvivalRunning = true;
    Click(398, 395);
    EXPECT_EQ(Current(), kScreenFileSelect);
    EXPECT_TRUE(SurvivalMode);
    EXPECT_FALSE(SurvivalRunning);
    EXPECT_FALSE(CampaignMode || NameEntryOpen);
}

TEST_F(NewGame, ButtonsWaitForTenTicksAndTheirEdgesHold) {
    struct Case {
        const char* Name;
        int X;
        int Y;
        int Delay; // ClickDelay in the clicking tick
        bool Campaign;
    };
    // The CAMPAIGN zone includes its edges, x 339 to 458 and y 357 to 382; x 459 already misses.
    const Case cases[] = {
        {"CAMPAIGN at 9", 398, 370, 9, false},        {"CAMPAIGN at 10", 398, 370, 10, true},
        {"CAMPAIGN, top left", 339, 357, 10, true},   {"CAMPAIGN, bottom right", 458, 382, 10, true},
        {"between the buttons", 398, 384, 10, false}, {"right of CAMPAIGN", 459, 370, 10, false},
    };
    for (const Case& c : cases) {
        // Leaving and re-entering clears the campaign mode and name box that an accepted case
        // leaves behind.
        SetScreen(kScreenMainMenu);
        SetScreen(kScreenNewGame);
        ClickDelay = c.Delay - 1;
        Click(c.X, c.Y);
        EXPECT_EQ(CampaignMode, c.Campaign) << c.Name;
        EXPECT_EQ(NameEntryOpen, c.Campaign) << c.Name;
        EXPECT_EQ(Current(), kScreenNewGame) << c.Name;
    }
}

TEST_F(NewGame, DifficultyTakesAClickAboveTwentyAndIsKept) {
    struct Case {
        const char* Name;
        int X;
        int Y;
        int Delay; // ClickDelay in the clicking tick
        int Difficulty;
    };
    // Each mark is a 15 by 15 zone from x 450 to 464, with tops at 430, 455 and 480. A refused
    // click leaves the 1 set before it.
    const Case cases[] = {
        {"Easy at 20", 457, 437, 20, 1},        {"Easy at 21", 457, 437, 21, 0},
        {"Easy, top left", 450, 430, 21, 0},    {"Normal, bottom right", 464, 469, 21, 1},
        {"Difficult", 457, 487, 21, 2},         {"the text is no zone", 330, 487, 21, 1},
        {"right of the mark", 465, 487, 21, 1}, {"under Difficult", 457, 495, 21, 1},
    };
    for (const Case& c : cases) {
        SetScreen(kScreenMainMenu);
        Difficulty = 1;
        SetScreen(kScreenNewGame);
        ClickDelay = c.Delay - 1;
        plat::AudioRecord.Calls.clear();
        Click(c.X, c.Y);
        EXPECT_EQ(Difficulty, c.Difficulty) << c.Name;
        // An expected 1 can mean a refused click or Normal chosen again; only the Normal case
        // clicks at x 464, which tells them apart.
        const bool taken = c.Difficulty != 1 || c.X == 464;
        EXPECT_EQ(Clicks(), taken ? 1 : 0) << c.Name;
        // An accepted click restarts the count, which stands at 1 after that tick. A refused one
        // lets both ticks count: Easy at 20 starts from 19 and ends at 21.
        EXPECT_EQ(ClickDelay, taken ? 1 : c.Delay + 1) << c.Name;
        SetScreen(kScreenMainMenu);
        SetScreen(kScreenNewGame);
        EXPECT_EQ(Difficulty, c.Difficulty) << c.Name << ": kept when coming back";
    }
}

// The mark of the chosen difficulty shows pattern 0, the other two pattern 1.
TEST_F(NewGame, TheChosenDifficultysMarkAloneShowsPatternZero) {
    const TMarkTexel texel = MarkTexel();
    ASSERT_GE(texel.Index, 0) << "one pattern marks a texel the other leaves clear";
    FromTheMainMenu();
    for (std::uint8_t chosen : {0, 1, 2}) {
        SCOPED_TRACE(chosen);
        Difficulty = chosen;
        // Keeps the cursor well away from the marks, whose pixels are read back from the drawn
        // frame.
        MousePos = {100, 100};
        Tick();
        const int rows[] = {430, 455, 480};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(MarkShowsPatternZero(texel, 450, rows[k]), k == chosen) << k;
    }
}

TEST_F(NewGame, AnOpenNameBoxHoldsTheOtherControls) {
    SetScreen(kScreenNewGame);
    NameEntryOpen = true;
    // High enough for both the buttons and the marks, so only the open box can refuse these
    // clicks.
    ClickDelay = 50;
    Click(398, 395);
    Click(457, 437);
    EXPECT_EQ(Current(), kScreenNewGame);
    EXPECT_FALSE(SurvivalMode);
    EXPECT_EQ(Difficulty, 1);
    // Two clicks are four ticks, 50 to 54; an accepted click would have restarted the count.
    EXPECT_EQ(ClickDelay, 54);
}

TEST_F(NewGame, TheCursorMovesTwiceATick) {
    SetScreen(kScreenNewGame);
    MousePos = {100, 100};
    backend.MoveMouse(-30, 15);
    Tick();
    // The cursor shifts by (-40, 20) for a mouse movement of (-30, 15), which is two equal moves
    // of (-20, 10).
    EXPECT_EQ(MousePos, (plat::TPoint{60, 120}));
}

void FailingHeaderCommand(const std::string&, const std::string&, int) {
    throw std::runtime_error("a header command failed");
}

// A screen tick that raises still clears the tick's click and counts its frame; the failure
// itself reaches the application's report, and the program goes on.
TEST_F(NewGame, ATickThatRaisesStillClosesTheTick) {
    TMapFile map;
    map.Header.Script[1] = "boom;";
    const plat::TBytes bytes = WriteMapFile(map);
    // The temporary stream closes at the end of this statement, so the map is fully on disk before
    // a tick loads it. It takes the path of the campaign's first map.
    std::ofstream(Root() + "Maps/Campaign/aircrash.map", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::vector<std::string> reported;
    // The handler holds a reference to the local list, so it must be removed before the test
    // returns.
    plat::Application.OnException = [&](const std::exception& e) { reported.push_back(e.what()); };
    HeaderCommandRunner = &FailingHeaderCommand;
    SetScreen(kScreenNewGame);
    CampaignMode = true;
    DevInfo = true;
    FrameCount = 0;
    MousePos = {10, 10};
    backend.SetMouseButton(0, true);
    Tick();
    backend.SetMouseButton(0, false);
    // The name is in: the screen starts the campaign in the next tick, the one that sees the
    // click, and the map's header raises.
    PlayerName = "Hero";
    Tick();
    HeaderCommandRunner = &RunScriptCommand;
    plat::Application.OnException = nullptr;
    // Comparing the whole list also proves that the failure was reported exactly once.
    EXPECT_EQ(reported, std::vector<std::string>{"a header command failed"});
    EXPECT_FALSE(Clicked) << "the click of the failed tick is not taken again";
    EXPECT_EQ(FrameCount, 2);
    Tick();
    EXPECT_EQ(FrameCount, 3) << "the program goes on";
    EXPECT_FALSE(plat::Application.Terminated());
}

} // namespace
} // namespace zen::test
