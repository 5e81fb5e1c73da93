/*
 * Message boxes and dialog windows are driven through the game's own calls, and the globals,
 * console lines, log and sounds they leave are checked. Dialogs are written as files under the
 * test map and opened by LoadDialog, by talking to an NPC or by a script. DrawDialogWindow both
 * draws the window and handles its OK button, so a click is made by calling it repeatedly with the
 * button held. What OK does next depends on the dialog's own text: close, chain to another dialog,
 * run a script or end the game. The last tests bound the bytes read and the glyphs drawn for huge
 * texts.
 */
#include "tests/game/ScriptFixture.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Rtl.h"
#include "shell/Boxes.h"
#include "shell/Screens.h"
#include "tests/support/BytesRead.h"
#include "world/NPCs.h"
#include "world/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace zen::test {
namespace {

// The message box as every unit raises it: the program on the fixture's small game folder,
// past its first tick, with the sounds it plays recorded.
class MessageBox : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        Start();
        Tick();
        // The start and the first tick may write lines and play sounds of their own. Both records
        // are emptied after them, so the tests can compare whole contents and exact counts.
        Console->Lines.Clear();
        plat::AudioRecord.Calls.clear();
        plat::AudioRecord.Enabled = true;
    }
    void TearDown() override {
        // The recorder is global and would go on recording into the tests that follow.
        plat::AudioRecord.Enabled = false;
        ProgramRun::TearDown();
    }
    int Plays(const std::string& name) const {
        int count = 0;
        // Other recorded calls on the same sound are passed over; only a Play counts.
        for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
            if (call.Call == "Play" && call.Name == name) ++count;
        return count;
    }
};

TEST_F(MessageBox, ItSoundsLogsAndWritesThreeConsoleLines) {
    ShowMessageBox("Dialog file not found!", "Maps\\Test\\Dialogs\\Barney.txt");
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "Dialog file not found!");
    EXPECT_EQ(MessageText, "Maps\\Test\\Dialogs\\Barney.txt");
    EXPECT_EQ(Plays("Error"), 1);
    // The log joins title and text with one space, while the console gets a line for each under
    // its **ERROR** line.
    EXPECT_EQ(Log().back(), "Dialog file not found! Maps\\Test\\Dialogs\\Barney.txt");
    EXPECT_EQ(Console->Lines.Lines(), (std::vector<std::string>{"**ERROR**", "Dialog file not found!",
                                                                "Maps\\Test\\Dialogs\\Barney.txt"}));
}

// A second message before OK replaces the box's lines; each one is heard, logged and kept.
TEST_F(MessageBox, ASecondMessageReplacesTheFirst) {
    ShowMessageBox("first", "one");
    ShowMessageBox("second", "");
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "second");
    EXPECT_EQ(MessageText, "");
    EXPECT_EQ(Plays("Error"), 2);
    const std::vector<std::string> log = Log();
    // An assertion that stops the test, because end() - 2 below needs at least two lines.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"first one", "second "}));
    // Three lines for each message, even for the second one with its empty text; in the log that
    // text leaves a trailing space after the title.
    EXPECT_EQ(Console->Lines.Count(), 6);
}

class Dialogs : public ScriptRun {
protected:
    void SetUp() override {
        ScriptRun::SetUp();
        DialogsLevelReset();
        DialogOpen = false;
        // Filled beforehand so that a dialog which leaves the quest alone can be told from one
        // that empties it.
        QuestTitle = "Old quest";
        QuestText = "Old text";
        NPCKind[1] = "barney";
        NPCKind[2] = "raider";
    }
    std::string Loaded(const std::string& name) const {
        return "Dialog \"Maps\\Test\\map\\Dialogs\\" + name + ".txt\" loaded succesfully.";
    }
    // Rests the cursor on OK with the left button held for this many window ticks.
    void HoldOk(int ticks) {
        MousePos = {400, 375};
        form->PowerInput.MouseButtons[0] = 1;
        // The loop ends early only when no dialog is open. A chained dialog keeps it going and
        // would start counting towards its own OK, so callers pass just the ticks they need.
        for (int i = 0; i < ticks && DialogOpen; ++i) DrawDialogWindow();
        form->PowerInput.MouseButtons[0] = 0;
    }
};

TEST_F(Dialogs, TheQuestGiverAdvancesTheStageOnlyWhenTheTaskIsDone) {
    WriteDialog("BarneyQuest1", "Find the box.", "", "barney", "Black box", "Find it");
    WriteDialog("BarneyQuestWait1", "Still nothing?");
    WriteDialog("BarneyQuest2", "Thanks.");
    TalkToNpc(1);
    EXPECT_TRUE(DialogOpen);
    EXPECT_EQ(DialogLines[0], "Find the box.");
    EXPECT_EQ(QuestTitle, "Black box");
    EXPECT_EQ(QuestText, "Find it");
    // The task is not done, so the stage stays at 1 and that stage's Wait dialog is read instead.
    TalkToNpc(1);
    EXPECT_EQ(QuestStage, 1);
    EXPECT_EQ(DialogLines[0], "Still nothing?");
    EXPECT_EQ(QuestTitle, "Black box") << "an empty line 13 keeps the quest";
    EXPECT_TRUE(ConsoleHas(Loaded("BarneyQuest1")));
    EXPECT_TRUE(ConsoleHas(Loaded("BarneyQuestWait1")));
    // With the task marked done, the next talk raises the stage to 2, reads BarneyQuest2 and
    // clears the mark, so one finished task is good for one stage.
    RunScriptLine("questdone;");
    TalkToNpc(1);
    EXPECT_EQ(QuestStage, 2);
    EXPECT_FALSE(QuestDone);
    EXPECT_TRUE(ConsoleHas(Loaded("BarneyQuest2")));
    // Scripts and the console may set any stage; the one past the top of the integers wraps.
    RunScriptLine("setquest(2147483647);");
    RunScriptLine("questdone;");
    TalkToNpc(1);
    // 2147483647 + 1 wraps to the lowest int. It is written as a subtraction because 2147483648
    // does not fit an int literal.
    EXPECT_EQ(QuestStage, -2147483647 - 1);
}

TEST_F(Dialogs, ARaiderTradesWhileTradingIsOnAndElseTalks) {
    for (int i = 0; i < 4; ++i)
        WriteDialog("Raider" + std::to_string(i), "Raider " + std::to_string(i), "", "raider");
    // A changed seed is the only trace of the random pick when the trade window opens in place of
    // the dialog.
    const std::uint32_t seed = plat::RandSeed;
    TalkToNpc(2);
    EXPECT_TRUE(TradeOpen);
    EXPECT_FALSE(DialogOpen);
    EXPECT_NE(plat::RandSeed, seed) << "the dialog is drawn even when the raider trades";
    TradeOpen = false;
    // Trading was on until here, as the first talk showed; the command turns it off.
    RunScriptLine("trading;");
    TalkToNpc(2);
    EXPECT_FALSE(TradeOpen);
    EXPECT_TRUE(DialogOpen);
    // True when the line begins with "Raider "; which of the four dialogs was picked is left open.
    EXPECT_EQ(DialogLines[0].rfind("Raider ", 0), 0u);
}

TEST_F(Dialogs, TheQuestLinesSetTheQuestOnlyWhenTheTitleIsGiven) {
    // Only the title decides: with one given, the empty text is taken over too and "Old text" is
    // lost.
    WriteDialog("titled", "a", "", "barney", "New quest", "");
    LoadDialog("titled");
    EXPECT_EQ(QuestTitle, "New quest");
    EXPECT_EQ(QuestText, "") << "a filled title with an empty text empties the text";
}

TEST_F(Dialogs, OkTakesAHeldButtonAfterFifteenTicksOnIt) {
    WriteDialog("one", "First", "");
    LoadDialog("one");
    UIClickDelay = 0;
    // Set so that the check below can see the closing dialog clear it.
    HoveredNpc = 1;
    HoldOk(14);
    EXPECT_TRUE(DialogOpen);
    // HoldOk lets the button go without a window tick in between, so the delay of 14 is still
    // there and this single tick makes it 15.
    HoldOk(1);
    EXPECT_FALSE(DialogOpen) << "closed on the fifteenth tick";
    EXPECT_EQ(HoveredNpc, 0);
    EXPECT_EQ(UIClickDelay, 0);
    // Off the button the delay does not grow.
    LoadDialog("one");
    MousePos = {10, 10};
    // Thirty ticks are twice what OK needs, so a delay that grew off the button would have closed
    // the window.
    for (int i = 0; i < 30; ++i) DrawDialogWindow();
    EXPECT_EQ(UIClickDelay, 0);
    EXPECT_TRUE(DialogOpen);
}

TEST_F(Dialogs, WhatOkDoesNext) {
    WriteScript("intro", {"gold(5);"});
    WriteDialog("chained", "Next one", "second");
    WriteDialog("second", "Second");
    WriteDialog("scripted", "Runs a script", "$intro");
    WriteDialog("capital", "Not the end", "GameEnd");
    WriteDialog("GameEnd", "A dialog named GameEnd");
    WriteDialog("hostile", "Leaves its folder", "$../../x");
    struct Case {
        const char* Dialog;
        bool OpenAfter;
        const char* Shown; // first line after OK, when a dialog is open
        int Credits;
        const char* Box;
    };
    // A plain name opens that dialog, and a leading $ runs a script, here one that gives 5
    // credits. The end of the game is spelled "gameend" in lower case; "GameEnd" is taken as a
    // dialog's name. The path in the last row closes the dialog and raises an error box.
    const Case cases[] = {
        {"chained", true, "Second", 0, ""},
        {"scripted", false, "", 5, ""},
        {"capital", true, "A dialog named GameEnd", 0, ""},
        {"hostile", false, "", 0, "Script error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dialog);
        // Credits and the message box are globals, so each row starts by clearing what the row
        // before it left.
        Credits = 0;
        MessageBoxOpen = false;
        MessageTitle.clear();
        LoadDialog(c.Dialog);
        UIClickDelay = 0;
        // Exactly fifteen ticks: the last one presses OK, and a chained dialog gets none of its
        // own.
        HoldOk(15);
        EXPECT_EQ(DialogOpen, c.OpenAfter);
        // DialogLines says nothing useful once the window is closed, so those rows leave Shown
        // empty.
        if (c.OpenAfter) {
            EXPECT_EQ(DialogLines[0], c.Shown);
        }
        EXPECT_EQ(Credits, c.Credits);
        EXPECT_EQ(MessageTitle, c.Box);
        DialogOpen = false;
    }
}

TEST_F(Dialogs, GameEndReturnsToTheMenu) {
    SetScreen(kScreenGame);
    // The test's dialogs lie under Maps/Test/map, so the current map is set to it after the screen
    // change and before the load.
    CurrentMap = "Test\\map";
    WriteDialog("last", "The end.", "gameend", "soldier");
    LoadDialog("last");
    UIClickDelay = 0;
    HoldOk(15);
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
}

TEST_F(Dialogs, FacesAreCheckedWithoutCaseAndAStrangeOneOnce) {
    WriteDialog("barney", "a", "", "Barney");
    LoadDialog("barney");
    DrawDialogWindow();
    EXPECT_FALSE(MessageBoxOpen);
    // The face is accepted without regard to case but kept as the file spells it.
    EXPECT_EQ(DialogFace, "Barney");
    WriteDialog("robot", "a", "", "robot");
    LoadDialog("robot");
    DrawDialogWindow();
    EXPECT_EQ(MessageTitle, "Incorrect face identificator!");
    EXPECT_EQ(MessageText, "\"robot\"");
    EXPECT_EQ(DialogFace, "player");
    MessageBoxOpen = false;
    // The strange face has been replaced by "player", which is a known one, so this second frame
    // finds nothing to report.
    DrawDialogWindow();
    EXPECT_FALSE(MessageBoxOpen) << "reported once";
}

TEST_F(Dialogs, AMissingOrShortFileOpensNoDialog) {
    LoadDialog("nobody");
    EXPECT_FALSE(DialogOpen);
    EXPECT_EQ(MessageTitle, "Dialog file not found!");
    EXPECT_EQ(MessageText, "Maps\\Test\\map\\Dialogs\\nobody.txt");
    // One line fewer than the 18 that a dialog file has.
    WriteLines("Maps/Test/map/Dialogs/short.txt", std::vector<std::string>(17, "line"));
    MessageBoxOpen = false;
    // Emptied so that the count of **ERROR** below covers this one load and not the missing file
    // before it.
    Console->Lines.Clear();
    LoadDialog("short");
    EXPECT_FALSE(DialogOpen);
    EXPECT_EQ(MessageTitle, "Dialog file damaged!");
    const std::vector<std::string> lines = ConsoleLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "**ERROR**"), 1) << "reported once";
    RunScriptLine("loaddialog(short);");
    // A second report from the script would replace the box's title, as any later message does.
    EXPECT_EQ(MessageTitle, "Dialog file damaged!") << "from a script too, with one report";
}

// A dialog file of 200 MB, its 18 lines followed by a hole: opening it reads those lines, not
// the file.
TEST_F(Dialogs, AHugeDialogFileIsReadForItsLinesOnly) {
    WriteDialog("huge", "Hello.", "", "barney", "Title", "Text");
    const std::string path = Root() + "Maps/Test/map/Dialogs/huge.txt";
    // Taken before the file grows, so it is the size of the real lines alone.
    const std::uintmax_t lines = std::filesystem::file_size(path);
    // Growing the file this way writes no text: 200 << 20 is 209,715,200 bytes, and all past the
    // lines reads as zeros.
    std::filesystem::resize_file(path, std::uintmax_t{200} << 20);
    const zentest::TBytesRead before = zentest::BytesReadSoFar();
    LoadDialog("huge");
    // The counter keeps running, so the difference is taken right around LoadDialog, before the
    // file is removed and the checks run.
    const std::uint64_t read = zentest::BytesReadBetween(before, zentest::BytesReadSoFar());
    std::filesystem::remove(path);
    EXPECT_TRUE(DialogOpen);
    EXPECT_EQ(DialogLines[0], "Hello.");
    EXPECT_EQ(QuestTitle, "Title");
    EXPECT_EQ(QuestText, "Text");
    EXPECT_EQ(DialogFace, "barney");
    EXPECT_LE(read, lines + 64 * 1024) << "its lines and one read buffer at most";
}

// Drawing calls of one frame that draws only what `draw` draws.
int PrimitivesOf(const std::function<void()>& draw) {
    BeginFrame(0);
    draw();
    PowerDraw->EndScene();
    return PowerDraw->PrimitiveCount();
}

// Four million characters where a box shows one line, from a script's message, a dialog's
// line and a dialog's quest text: each is kept cut to what a line of the view can show, and
// each frame draws no more glyphs of it than the view shows: the fixture's small font steps 4
// pixels, so at most 200 on the 800-pixel line and one cut at either edge.
TEST_F(Dialogs, HugeTextsAreCutWhenReadAndDrawnOnlyInTheView) {
    const std::string huge(4'000'000, 'W');
    struct Case {
        const char* Name;
        std::function<void(const std::string& text)> Read;
        // A reference to the game's own variable, so it shows the text as it stands after Read; a
        // copy would hold what was there when the table was built.
        const std::string& Kept;
        std::function<void()> Draw;
    };
    // Each row takes its text the way the game would, through a script or dialog file on disk, and
    // draws it with the screen that shows it.
    const Case cases[] = {
        {"a message",
         [this](const std::string& text) {
             WriteScript("say", {"message(Radio," + text + ");"});
             RunScriptFile("say");
         },
         MessageText, [] { DrawErrorBox(); }},
        {"a dialog line",
         [this](const std::string& text) {
             WriteDialog("talk", text);
             LoadDialog("talk");
         },
         DialogLines[0], [] { DrawDialogWindow(); }},
        {"a quest text",
         [this](const std::string& text) {
             WriteDialog("quest", "Go.", "", "barney", "Title", text);
             LoadDialog("quest");
         },
         QuestText, [] { DrawCharacterScreen(); }},
    };
    constexpr int kGlyphsOnALine = 800 / 4 + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Read("W");
        // The frame with a single W is the measure: boxes, buttons and other texts are in both
        // frames and cancel out in the subtraction.
        const int one = PrimitivesOf(c.Draw);
        c.Read(huge);
        EXPECT_EQ(c.Kept, huge.substr(0, kMaxShownTextLength));
        // 800 / 4 + 1 is 201 glyphs at most, and the measuring frame already holds one of them, so
        // the huge text may add 200.
        EXPECT_LE(PrimitivesOf(c.Draw) - one, kGlyphsOnALine - 1);
        MessageBoxOpen = false;
        DialogOpen = false;
    }
    const std::vector<std::string> log = Log();
    // Only the message goes to the log, as title, space and text; the cut applies to what the box
    // keeps.
    EXPECT_NE(std::find(log.begin(), log.end(), "Radio " + huge), log.end()) << "the log keeps it whole";
}

} // namespace
} // namespace zen::test
