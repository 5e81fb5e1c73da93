// The console in the running program on the built game's data: the main loop hands it the
// keys of every tick, and the menu draws it last in the frame it presents.
#include "console/Console.h"

#include "engine/Draw.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/Script.h"
#include "game/Weather.h"
#include "platform/system/Bitmap.h"
#include "shell/MainMenu.h"
#include "shell/Screens.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GameCopy.h"
#include "tests/support/ScanCodes.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zen::test {
namespace {

using namespace zentest::scancodes;

// A virtual-key code for the queued key-down event. The tests' other keys are scan codes, which
// are set as held or released.
constexpr int kVirtualKeyF1 = 112;

class ConsoleRun : public ProgramRun {
protected:
    // The list is emptied after the base set-up and before the start. Cleared any later, it would
    // lose the start-up's own entries; left uncleared, commands from an earlier test in the same
    // process could pass for them.
    void SetUp() override {
        ProgramRun::SetUp();
        ConsoleCommands.Clear(); // the start-up itself must list the commands
        StartOnTheBuiltGame({"Data", "System", "Music"});
    }

    // Holds the key for two ticks and releases it for one, so a second press of the same key
    // counts as a new one. Each call therefore moves the program on by three ticks, which matters
    // wherever a test compares frames.
    void Press(int scanCode) {
        backend.SetKey(scanCode, true);
        Tick(2);
        backend.SetKey(scanCode, false);
        Tick();
    }

    // Replaces whatever stood in the input line without going through the keyboard, so capitals
    // and backslashes reach the console as written. Only the Enter key is really pressed, and the
    // console must be open to take it.
    void Enter(const std::string& line) {
        Console->Input = line;
        Press(kScanEnter);
    }

    // Needs at least one line in the console, since the index is the count less one.
    const std::string& LastLine() const { return Console->Lines[Console->Lines.Count() - 1]; }

    // The frame is stored row by row, 800 pixels to a row: (5, 5) is element 4005. The top byte is
    // masked off so that comparisons look at colour alone. Coordinates must lie within the frame,
    // as nothing checks them.
    plat::TColor Shown(int x, int y) const {
        return backend.LastPresented[static_cast<std::size_t>(y * 800 + x)] & 0x00FFFFFFu;
    }
};

TEST_F(ConsoleRun, TheGraveKeyOpensItAndATypedLineIsEchoed) {
    ASSERT_NE(Console, nullptr);
    const plat::TColor closed = Shown(5, 5);
    Press(kScanGrave);
    // FastOpen is not set in this test, so the panel gets these ticks to reach its full height
    // before it is measured.
    Tick(30);
    EXPECT_TRUE(Console->Visible);
    EXPECT_EQ(Console->Height, 300);
    EXPECT_NE(Shown(5, 5), closed) << "the panel lies over the menu";
    // With a height of 300 the panel fills rows 0 to 299, so row 300 is the first one below it.
    EXPECT_EQ(Shown(0, 300), 0xC0C0C0u) << "its bottom edge";
    Press(kScanH);
    Press(kScanI);
    EXPECT_EQ(Console->Input, "hi");
    Press(kScanEnter);
    EXPECT_EQ(Console->Lines[Console->Lines.Count() - 1], "hi");
    EXPECT_EQ(Console->Input, "");
}

TEST_F(ConsoleRun, TabCompletesACommandTheStartUpListed) {
    Press(kScanGrave);
    Console->Input = "gm_f";
    Press(kScanTab);
    // Completion leaves a space after the name, ready for the argument.
    EXPECT_EQ(Console->Input, "gm_fog ");
    // An exact count: a command added to or dropped from the start-up list changes this number.
    EXPECT_EQ(ConsoleCommands.Count(), 26);
}

TEST_F(ConsoleRun, F1SavesTheShownFrameAndSaysSoInTheConsole) {
    // Copied before the tick, because that tick presents a new frame and the file has to match the
    // one before it.
    const std::vector<std::uint32_t> shown = backend.LastPresented;
    backend.QueueKeyDown(kVirtualKeyF1);
    Tick();
    EXPECT_TRUE(plat::FileExists(Root() + "screen0.bmp"));
    EXPECT_EQ(Console->Lines[Console->Lines.Count() - 1],
              "Screenshot has been captured and saved to \"screen0.bmp\".");
    plat::TBitmap shot;
    ASSERT_TRUE(plat::LoadBitmapFile(Root() + "screen0.bmp", shot));
    EXPECT_EQ(shot.Width, 800);
    EXPECT_EQ(shot.Height, 600);
    int differing = 0;
    for (std::size_t i = 0; i < shot.Pixels.size() && i < shown.size(); ++i)
        if ((shot.Pixels[i] & 0x00FFFFFFu) != (shown[i] & 0x00FFFFFFu)) ++differing;
    EXPECT_EQ(differing, 0) << "the menu as it was shown when F1 came";
}

// Every screen but the credits draws the open panel last: made opaque, it hides the cursor
// below it wherever the cursor stands.
TEST_F(ConsoleRun, EveryScreenButTheCreditsDrawsThePanelOverItsCursor) {
    // The panel must be open by the end of the three ticks of one key press.
    Console->FastOpen = true;
    Console->Alpha = 255;
    Press(kScanGrave);
    ASSERT_TRUE(Console->Visible);
    struct Case {
        const char* Name;
        std::uint8_t Screen;
        bool Drawn;
    };
    const Case cases[] = {{"main menu", kScreenMainMenu, true},
                          {"new game", kScreenNewGame, true},
                          {"file selection", kScreenFileSelect, true},
                          {"options", kScreenOptions, true},
                          {"credits", kScreenCredits, false}};
    // A square of 50 by 50 pixels, columns and rows 90 to 139, which contains the first cursor
    // position (100, 100) and lies wholly within the panel's 300 rows.
    auto region = [this] {
        std::vector<plat::TColor> pixels;
        for (int y = 90; y < 140; ++y)
            for (int x = 90; x < 140; ++x) pixels.push_back(Shown(x, y));
        return pixels;
    };
    // The console is opened once and stays open across the screen changes. Each screen is shown
    // with the cursor inside the square and then far outside it; equal squares mean the cursor
    // left no trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetScreen(c.Screen);
        MousePos = {100, 100};
        Tick();
        const std::vector<plat::TColor> withCursor = region();
        // A point inside the panel but away from both cursor positions, where the opaque panel has
        // this colour. It proves the panel is there at all, and on the credits that it is not.
        EXPECT_EQ(Shown(400, 150) == 0x8D776B, c.Drawn);
        MousePos = {600, 500};
        Tick();
        if (c.Drawn) {
            EXPECT_EQ(region(), withCursor) << "the cursor lay under the panel";
        }
    }
}

// The console's commands in a campaign on the first map, typed as a player types them.
class ConsoleInGame : public ConsoleRun {
protected:
    void SetUp() override {
        ConsoleRun::SetUp();
        // A fatal failure inside the helper would end only the helper; the macro makes the set-up
        // stop too.
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
        Console->FastOpen = true;
        Press(kScanGrave);
        ASSERT_TRUE(Console->Visible);
    }

    // The world below the open panel, its pixels as shown.
    std::vector<plat::TColor> World() const {
        // Skips 310 rows, the panel and its edge with a few to spare, and keeps rows 310 to 599:
        // 232000 pixels. Their top bytes are still in place, so the two helpers below mask them.
        return {backend.LastPresented.begin() + 310 * 800, backend.LastPresented.end()};
    }
    // Walks the length of the first picture, so the second must be at least as long.
    static int Differing(const std::vector<plat::TColor>& a, const std::vector<plat::TColor>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) count += (a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu) ? 1 : 0;
        return count;
    }
    // The mean over the pixels of their three channels added together, from 0 for black to 765 for
    // white, rounded down. The picture must not be empty.
    static long Brightness(const std::vector<plat::TColor>& pixels) {
        long sum = 0;
        for (plat::TColor p : pixels) sum += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
        return sum / static_cast<long>(pixels.size());
    }
};

TEST_F(ConsoleInGame, RainFogAndScaleChangeThePictureUnderTheOpenConsole) {
    DayNightOn = false;                                  // the picture holds still but for the commands
    RunScriptLine("rain(0);");                           // and the first map's own rain stops
    for (TSprite& npc : NPCs) npc.Active = false;        // and its people, who walk about,
    for (TSprite& enemy : Enemies) enemy.Active = false; // its enemies, who come at the player,
    for (TSprite& ally : Allies) ally.Active = false;    // and its gunners, who turn and fire
    Tick(2);
    const std::vector<plat::TColor> clear = World();
    Tick();
    // Two frames in a row must match exactly; otherwise the later differences could not be put
    // down to the commands.
    ASSERT_EQ(Differing(World(), clear), 0) << "nothing else moves";

    Enter("gm_rain 20");
    EXPECT_EQ(Console->Lines[Console->Lines.Count() - 1], "\"gm_rain\" has been changed to 20.");
    Tick(10);
    EXPECT_TRUE(RainOn);
    int lit = 0;
    // The drops are counted from slot 1 up to and including kRainDropCount.
    for (int i = 1; i <= kRainDropCount; ++i) lit += RainDrops[i].Active ? 1 : 0;
    EXPECT_GT(lit, 20);
    EXPECT_GT(Differing(World(), clear), 200) << "the streaks";
    Enter("gm_rain 0");
    Tick();
    EXPECT_EQ(Differing(World(), clear), 0) << "the streaks are gone";

    Enter("gm_fog 100");
    Tick();
    // White at alpha 111 closes about 111/255 of the gap to 765: a mean of 300 would rise by about
    // 202, well past the margin of 60.
    EXPECT_GT(Brightness(World()), Brightness(clear) + 60) << "a white veil of alpha 111";
    Enter("gm_fog 0");
    Tick();
    EXPECT_EQ(Differing(World(), clear), 0);

    Enter("gm_scale 1.5");
    Tick();
    // 1.5 is exact in binary, so plain equality is enough here.
    EXPECT_EQ(Zoom, 1.5L) << "the control that pulls it back waits while the console is open";
    // Scaling shifts the whole picture, hence a far higher bar than the 200 pixels asked of the
    // thin rain streaks.
    EXPECT_GT(Differing(World(), clear), 10000);
    Press(kScanGrave);
    Tick(2);
    EXPECT_EQ(Zoom, ZoomMax) << "pulled back into the camera's bounds";
}

TEST_F(ConsoleInGame, TheGameDrawsThePanelOverItsCrosshair) {
    // Opacity also hides the world, so nothing that moves in the game between the two frames can
    // alter the compared square.
    Console->Alpha = 255;
    auto region = [this] {
        std::vector<plat::TColor> pixels;
        for (int y = 90; y < 140; ++y)
            for (int x = 90; x < 140; ++x) pixels.push_back(Shown(x, y));
        return pixels;
    };
    MousePos = {100, 100};
    Tick();
    const std::vector<plat::TColor> withCursor = region();
    EXPECT_EQ(Shown(400, 150), 0x8D776Bu);
    MousePos = {600, 500};
    Tick();
    EXPECT_EQ(region(), withCursor) << "the crosshair lay under the panel";
}

TEST_F(ConsoleInGame, ExitReturnsToTheMenuAndQuitEndsTheProgram) {
    Enter("exit");
    Tick();
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
    // Typed without pressing the grave key again: the console is still open after the return to
    // the menu.
    Enter("quit");
    Tick();
    EXPECT_TRUE(plat::Application.Finished());
}

TEST_F(ConsoleInGame, DevLoadMapLoadsANameTypedInAnyCaseAndKeepsTheMode) {
    Enter("dev_loadmap Campaign\\AirCrash");
    EXPECT_EQ(CurrentMap, "campaign\\aircrash") << "the line arrives in lower case";
    EXPECT_EQ(form->CurrentScreen, kScreenGame);
    EXPECT_TRUE(CampaignMode);
    Enter("dev_loadmap ..\\..\\config");
    Tick();
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu) << "a name that leaves the maps folder is a missing map";
}

TEST_F(ConsoleInGame, DevLoadMapClosesTheOldMapsMessageBoxAndDialog) {
    ShowMessageBox("Old map", "its box");
    LoadDialog("Wakeup");
    // Both must be open beforehand, or finding them closed after the load would prove nothing.
    ASSERT_TRUE(MessageBoxOpen && DialogOpen);
    // The command as Enter runs it, and the state the next frame starts from.
    ASSERT_TRUE(Console->Execute("dev_loadmap campaign\\outpost"));
    EXPECT_EQ(CurrentMap, "campaign\\outpost");
    EXPECT_FALSE(MessageBoxOpen) << MessageTitle;
    EXPECT_FALSE(DialogOpen) << DialogLines[0];
    // The yard's own greeting comes with the first tick on it.
    Tick();
    EXPECT_EQ(MessageTitle, "Outpost");
}

// A map command on a menu: refused with one line, and the menus go on as if it had not been typed.
class ConsoleInMenus : public ConsoleRun {
protected:
    void SetUp() override {
        ConsoleRun::SetUp();
        // The start copied only Data, System and Music. The file list needs the saves, and
        // continuing one needs its map.
        zentest::CopyBuiltGame(Root(), {"Maps", "Save"});
        Console->FastOpen = true;
    }

    // Typed with the console open, which is closed again for the menus' clicks.
    void Type(const std::string& line) {
        // The grave key toggles the panel, so the console must be closed on entry; it is closed
        // again at the end.
        Press(kScanGrave);
        ASSERT_TRUE(Console->Visible);
        Enter(line);
        Press(kScanGrave);
    }

    void Click(int x, int y) {
        // Ticks until ClickDelay has passed kMenuClickDelay, so that the menu accepts the click.
        // The guard gives up after 100 ticks and clicks anyway, which turns a stuck counter into a
        // failed check instead of an endless loop.
        for (int guard = 0; ClickDelay <= kMenuClickDelay && guard < 100; ++guard) Tick();
        MousePos = {x, y};
        backend.SetMouseButton(0, true);
        Tick();
        backend.SetMouseButton(0, false);
        Tick();
    }
};

TEST_F(ConsoleInMenus, DevLoadMapIsRefusedAndContinueStillLoadsTheChosenSave) {
    Type("dev_loadmap campaign\\aircrash");
    EXPECT_EQ(LastLine(), "Now map can not be loaded!");
    EXPECT_EQ(CurrentMap, "");
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
    Click(398, 370); // CONTINUE
    ASSERT_EQ(form->CurrentScreen, kScreenFileSelect);
    // On the list of characters itself.
    Type("dev_loadmap campaign\\aircrash");
    EXPECT_EQ(LastLine(), "Now map can not be loaded!");
    EXPECT_TRUE(ContinueMode) << "the list still reads \"Select character...\"";
    ASSERT_NE(FileList, nullptr);
    ASSERT_EQ(FileList->Count(), 1);
    // The entry is already selected without a click on the list, so OK can follow directly.
    EXPECT_EQ(SelectedName, "Demo");
    Click(398, 462); // OK
    EXPECT_EQ(form->CurrentScreen, kScreenGame);
    EXPECT_EQ(PlayerName, "Demo");
    // A different map from the refused one, and in mixed case where console lines arrive in lower
    // case, so the name can only have come from the save.
    EXPECT_EQ(CurrentMap, "CustomScenarious\\demo") << "the save's map is loaded";
    EXPECT_TRUE(CustomMode);
}

TEST_F(ConsoleInGame, ConSaveWritesTheConsoleLogBesideTheProgram) {
    // Run first so that its answer is among the lines written to the log.
    Enter("version");
    Enter("con_save");
    const std::string log = folder.ReadFile("ConsoleLog.txt");
    EXPECT_NE(log.find("Tolv SPRITE ENGINE V 1.0\r\n"), std::string::npos);
    EXPECT_NE(log.find("Version: 1.0 Release: 7 Build: 20:10,20.09.2005\r\n"), std::string::npos);
    // The file name is joined directly to GamePath, which must therefore end in a separator.
    EXPECT_EQ(Console->Lines[Console->Lines.Count() - 1],
              "Console logfile has been saved to \"" + GamePath + "ConsoleLog.txt\".");
}

} // namespace
} // namespace zen::test
