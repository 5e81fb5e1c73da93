/*
 * Runs the whole program in a folder of its own, from Start through single ticks to Quit, with a
 * backend that supplies input and records the presented frames. The tests look at what crosses
 * those borders: Config.ini, the log, the frames and the program's global state. A settings file
 * has to be in place before Start, which reads it, and its final bytes exist after the shutdown.
 * The last fixture uses the built game's data and plays one scenario twice to show that a reset
 * leaves nothing of the first run behind.
 */
#include "tests/shell/ShellFixture.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/SaveGame.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Widgets.h"
#include "game/Dialogs.h"
#include "game/PlayerControl.h"
#include "platform/system/IniFile.h"
#include "platform/system/Rtl.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Options.h"
#include "shell/Screens.h"
#include "tests/support/ConfigFiles.h"
#include "world/World.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace zen::test {
namespace {

class MainForm : public ProgramRun {};

// What became of the files named Config.ini... in a folder while it was watched: how often one
// was read, written and renamed into place.
class TConfigFileWatch {
public:
    // Non-blocking, so that reading an empty queue fails at once instead of waiting for a file
    // event that will not come.
    explicit TConfigFileWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closing tells reads from writes: a file opened for reading reports IN_CLOSE_NOWRITE, one
        // opened for writing IN_CLOSE_WRITE. A rename into the folder reports IN_MOVED_TO under
        // the new name. Events queue up from here on, so whatever happened earlier is not counted.
        inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MOVED_TO);
    }
    ~TConfigFileWatch() { close(fd_); }
    // The object owns its descriptor; a copy would close the same number a second time.
    TConfigFileWatch(const TConfigFileWatch&) = delete;
    TConfigFileWatch& operator=(const TConfigFileWatch&) = delete;

    struct TCounts {
        int Reads = 0;
        int Writes = 0;
        int Renames = 0;
    };
    // Empties the queue while counting, so a second call would see just the events since the
    // first.
    TCounts Take() const {
        TCounts counts;
        // The kernel writes packed inotify_event records here, so the buffer needs their alignment
        // for the cast below. One read can return many of them.
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // An event about the folder itself carries no name and has len 0, so its name
                // field must not be read.
                const std::string name = event->len > 0 ? event->name : "";
                // The prefix also takes in Config.ini.tmp, so writing the temporary file counts as
                // the write. The rename is counted under the final name alone.
                if (name.starts_with("Config.ini")) {
                    counts.Reads += (event->mask & IN_CLOSE_NOWRITE) != 0;
                    counts.Writes += (event->mask & IN_CLOSE_WRITE) != 0;
                    counts.Renames += (event->mask & IN_MOVED_TO) != 0 && name == "Config.ini";
                }
                // Records vary in size: len covers the name with its padding and has to be added
                // to the fixed part to reach the next one.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return counts;
    }

private:
    int fd_;
};

// The shutdown reads Config.ini once and writes it once, whatever the file holds, and leaves the
// bytes that writing it key by key, each write reading and replacing the whole file, left.
TEST_F(MainForm, ShutdownReadsAndWritesConfigIniOnceWithTheBytesKeyByKeyWritesLeave) {
    // Every setting away from its default, and its text in the file, in the order of the keys.
    auto setEverySetting = [this] {
        form->PowerDraw.Windowed = true;
        form->PowerDraw.Antialias = false;
        AlphaEffects = false;
        VSyncOn = true;
        TrueColor = false;
        DynamicControls = false;
        PlayMusic = false;
        KeyForward = "i";
        KeyBackward = "k";
        KeyLeft = "Arrow Left";
        KeyRight = "l";
        KeyChangeSkill = "u";
        KeyGameMenu = "Tab";
        KeyReload = "y";
        ActionButton = 2;
        KeyRun = "Right Shift";
        UseSkillButton = 0;
        EffectsAmount = 3;
        DynamicCamera = false;
        // 0.75 is exact in binary, so its text in the file is simply 0.75, with no rounding to
        // allow for.
        MouseSens = 0.75L;
    };
    const char* const texts[] = {"1", "0", "0",   "1", "0", "0",           "0", "i", "k", "Arrow Left",
                                 "l", "u", "Tab", "y", "2", "Right Shift", "0", "3", "0", "0.75"};
    // The texts are matched to the keys by position, so a key added to one list without the other
    // must stop the build.
    static_assert(std::size(texts) == std::size(zentest::kShutdownConfigKeys));
    for (const zentest::TConfigStart& start : zentest::ConfigStartFiles()) {
        SCOPED_TRACE(start.Name);
        std::filesystem::remove(Root() + "Config.ini");
        if (start.Exists) WriteConfig(start.Bytes);
        // Each starting file gets a fresh program: the form of the round before is destroyed, the
        // globals go back to their first values, and the program starts again in the same folder.
        form.reset();
        ResetProgramState();
        ProgramFolderOverride = Root();
        Start();
        setEverySetting();
        // Created after Start, so that the reading of the settings at startup stays out of the
        // shutdown's counts.
        const TConfigFileWatch watch(Root());
        Quit();
        const TConfigFileWatch::TCounts counts = watch.Take();
        // A file that does not exist cannot be opened and closed, so a first run counts no read.
        EXPECT_EQ(counts.Reads, start.Exists ? 1 : 0);
        EXPECT_EQ(counts.Writes, 1);
        EXPECT_EQ(counts.Renames, 1);
        // The reference file starts from the same bytes as Config.ini did. When there were none,
        // the first WriteString creates it.
        if (start.Exists) folder.WriteFile("KeyByKey.ini", start.Bytes);
        plat::TIniFile keyByKey(Root() + "KeyByKey.ini");
        for (std::size_t i = 0; i < std::size(texts); ++i)
            keyByKey.WriteString(zentest::kShutdownConfigKeys[i].Section, zentest::kShutdownConfigKeys[i].Key,
                                 texts[i]);
        EXPECT_EQ(Config(), folder.ReadFile("KeyByKey.ini"));
        // Left in place, it would give the next round's reference old keys to build on when that
        // round starts without a file.
        std::filesystem::remove(Root() + "KeyByKey.ini");
    }
}

TEST_F(MainForm, ShutdownWritesAFirstRunConfigInItsOrder) {
    Start();
    Tick();
    Quit();
    // The order within a section follows the order of writing, but a key joins its own section.
    // Effects amount is written after the control keys and still ends up last in [System], while
    // Dynamic controls, written before Play music, opens [Controls].
    EXPECT_EQ(Config(), "[System]\r\n"
                        "Windowed mode=0\r\n"
                        "Antialias=1\r\n"
                        "Alpha effects=1\r\n"
                        "VSync=0\r\n"
                        "True color=1\r\n"
                        "Play music=1\r\n"
                        "Effects amount=1\r\n"
                        "[Controls]\r\n"
                        "Dynamic controls=1\r\n"
                        "Forward=w\r\n"
                        "Backward=s\r\n"
                        "Left=a\r\n"
                        "Right=d\r\n"
                        "Change skill=q\r\n"
                        "Game Menu=space\r\n"
                        "Reload=r\r\n"
                        "Action=0\r\n"
                        "Run=Left Shift\r\n"
                        "Use skill=1\r\n"
                        "Dynamic camera=1\r\n"
                        "Mouse sens=1.5\r\n");
    // The temporary file is renamed into place, so a finished shutdown leaves none behind.
    EXPECT_FALSE(plat::FileExists(Root() + "Config.ini.tmp"));
}

// A settings file that cannot be written at shutdown stays as it was, and the log says why.
TEST_F(MainForm, AConfigThatCannotBeWrittenStaysWholeAndIsLogged) {
    WriteConfig("[Controls]\r\nMouse sens=2\r\n");
    // The directory has a child, so it can neither be opened as a file for writing nor be taken
    // away by a plain remove.
    std::filesystem::create_directories(Root() + "Config.ini.tmp/blocked"); // no file can take its place
    Start();
    // Differs from the 2 in the file, so a write that did get through would show in the bytes.
    MouseSens = 0.75L;
    Quit();
    EXPECT_EQ(Config(), "[Controls]\r\nMouse sens=2\r\n");
    bool logged = false;
    for (const std::string& line : Log())
        logged = logged || line.find("could not be written") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Keys already in the file get their new value where they stand, unknown keys and the comment
// stay, and absent keys are appended to their section. Since the file exists, absent keys were
// read as 0 and not as the first-run defaults: Antialias comes out as 0 here and as 1 on a first
// run.
TEST_F(MainForm, ShutdownKeepsTheUsersOrderAndUnknownKeys) {
    WriteConfig("; my settings\r\n"
                "[Controls]\r\n"
                "Mouse sens=2\r\n"
                "Left=Arrow Left\r\n"
                "Cheat=on\r\n"
                "[System]\r\n"
                "Windowed mode=1\r\n"
                "Gamma=7\r\n");
    Start();
    MouseSens = 0.75L;
    Quit();
    const std::string config = Config();
    EXPECT_EQ(
        config.rfind("; my settings\r\n[Controls]\r\nMouse sens=0.75\r\nLeft=Arrow Left\r\nCheat=on\r\n", 0),
        0u)
        << config;
    // Antialias is the first [System] key the file lacks, so it follows the unknown Gamma at the
    // end of the section.
    EXPECT_NE(config.find("[System]\r\nWindowed mode=1\r\nGamma=7\r\nAntialias=0\r\n"), std::string::npos)
        << config;
    EXPECT_NE(config.find("Cheat=on\r\nDynamic controls=0\r\nForward=0\r\n"), std::string::npos) << config;
}

// An existing but empty file differs from no file at all: its switches read as off instead of
// taking their defaults. Mouse sens still comes out as 1.5, and it must not be zero, because mouse
// motion is divided by it.
TEST_F(MainForm, AnEmptyConfigIsFilledAtShutdown) {
    WriteConfig("");
    Start();
    EXPECT_FALSE(PlayMusic) << "every key reads 0";
    Quit();
    EXPECT_EQ(Config().rfind("[System]\r\nWindowed mode=0\r\n", 0), 0u) << Config();
    EXPECT_NE(Config().find("Mouse sens=1.5\r\n"), std::string::npos);
}

TEST_F(MainForm, ShutdownCopiesTheConsoleLinesIntoTheLog) {
    Start();
    Console->Lines.Add("first line");
    Console->Lines.Add("second line");
    Quit();
    const std::vector<std::string> log = Log();
    // Guards the step back of six lines below, which would leave the vector if the log were
    // shorter.
    ASSERT_GE(log.size(), 6u);
    const std::vector<std::string> tail(log.end() - 6, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Closeing programm", "-----Console log-----",
                                              "Tolv SPRITE ENGINE V 1.0", "first line", "second line",
                                              "---------------------"}));
    // The shutdown lets the console go after copying its lines, so a caller that wants them has to
    // read them before Quit.
    EXPECT_EQ(Console, nullptr);
}

// Ending takes two ticks: the one that meets the quit event sets Terminated, and the next one runs
// the shutdown and sets Finished. The closing line of the console copy is the last thing in the
// log.
TEST_F(MainForm, AQuitEventEndsThroughTheShutdown) {
    Start();
    Tick();
    backend.QueueQuit();
    Tick(); // the quit asks the loop to end
    EXPECT_TRUE(plat::Application.Terminated());
    Tick();
    EXPECT_TRUE(plat::Application.Finished());
    EXPECT_TRUE(plat::FileExists(Root() + "Config.ini"));
    EXPECT_EQ(Log().back(), "---------------------");
}

TEST_F(MainForm, FirstMenuTickDrawsTheLoadingFramesThenTheMenu) {
    Start();
    const int before = backend.PresentCount;
    Tick();
    // The menu's own loading frame, one per archive record, then the menu's frame.
    EXPECT_EQ(backend.PresentCount - before, 1 + 257 + 1);
    // The menu's own loading frame and the 257 records make 258; the menu's first frame brings the
    // presented total to 259 but is no loading step.
    EXPECT_EQ(LoadingProgress, 258);
    EXPECT_FALSE(LoadingScreenOn);
    const std::vector<std::string> log = Log();
    const std::vector<std::string> tail(log.end() - 5, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Graph pack Main initialized", "Graph pack Models initialized",
                                              "Graph pack Objects initialized",
                                              "Graph pack Effects initialized", "Game loaded succesfully"}));
    // The loading tick draws the menu without starting its smoke; the first puff becomes active on
    // the tick after it.
    for (const TSmokeParticle& puff : MenuSmoke) EXPECT_FALSE(puff.Active);

    Tick();
    EXPECT_EQ(backend.PresentCount - before, 260) << "one frame a tick from now on";
    EXPECT_EQ(LoadingProgress, 258);
    EXPECT_TRUE(MenuSmoke[0].Active) << "the smoke started";
    // The pixel lookups below index row times 800 plus column, so the frame must have its full
    // size first.
    ASSERT_EQ(backend.LastPresented.size(), 800u * 600u);
    const auto presented = [&](int x, int y) {
        // The top byte is masked off, so the comparison is about colour alone.
        return backend.LastPresented[static_cast<std::size_t>(y * 800 + x)] & 0xFFFFFFu;
    };
    EXPECT_EQ(presented(310, 293), 0x00FF00u) << "\"MainMenu\" over the background";
    EXPECT_EQ(presented(400, 300), 0x554740u);
    EXPECT_EQ(ClickDelay, 1) << "the loading tick does not count";
}

// The clamp comes first in a tick and the cursor moves later, so a position outside the window
// survives until the next tick. With a sensitivity of 1, -300 counted twice takes 799 to 199, and
// 700 counted twice takes 0 to 1400, which the following tick cuts to 599.
TEST_F(MainForm, TheCursorIsClampedBeforeEachScreenTick) {
    Start();
    Tick();
    MouseSens = 1.0L;
    backend.MoveMouse(5000, -5000);
    Tick();
    EXPECT_EQ(MousePos, (plat::TPoint{10000, -10000}))
        << "the menu's cursor moves after the clamp, once in the error box and once more";
    Tick();
    EXPECT_EQ(MousePos, (plat::TPoint{799, 0}));
    backend.MoveMouse(-300, 700);
    Tick();
    Tick();
    EXPECT_EQ(MousePos, (plat::TPoint{199, 599}));
}

TEST_F(MainForm, ClickIsAReleaseSeenBetweenTwoTicks) {
    Start();
    struct Step {
        bool Down;       // the button as the tick samples it
        bool PulseFirst; // pressed and released again before the sample
        bool Clicked;
    };
    // A click needs the button down in one sample and up in the next. Holding it gives nothing,
    // and the sixth step's press and release between two samples goes unnoticed, since both
    // samples show the button up.
    const Step steps[] = {
        {false, false, false}, {true, false, false}, {true, false, false}, {false, false, true},
        {false, false, false}, {false, true, false}, {true, false, false}, {false, false, true},
    };
    int index = 0;
    for (const Step& s : steps) {
        if (s.PulseFirst) {
            backend.SetMouseButton(0, true);
            backend.SetMouseButton(0, false);
        }
        backend.SetMouseButton(0, s.Down);
        form->PowerInput.Update();
        // A whole tick would clear the flag at its end; here just the input update and DetectClick
        // run, so the test clears it itself.
        Clicked = false;
        DetectClick();
        EXPECT_EQ(Clicked, s.Clicked) << "step " << index;
        ++index;
    }
}

TEST_F(MainForm, ClickedLastsOneTick) {
    Start();
    Tick();
    backend.SetMouseButton(0, true);
    Tick();
    // LeftWasDown carries the button's state into the next tick, where a button now up makes the
    // click.
    EXPECT_TRUE(LeftWasDown);
    backend.SetMouseButton(0, false);
    Tick();
    EXPECT_FALSE(LeftWasDown);
    EXPECT_FALSE(Clicked) << "cleared at the end of the tick";
}

TEST_F(MainForm, EscapeFollowsTheGamesState) {
    Start();
    Tick();
    struct Case {
        const char* Name;
        bool Campaign, Survival, Running, Dead, CharacterScreen, Trader, Paused;
        bool BackToMenu;
        bool CharacterScreenAfter, TraderAfter, PausedAfter;
    };
    // Escape goes to the menu when there is no game, or when a survival game has not started or
    // its player is dead. Otherwise it closes one thing at a time: with the character screen and
    // the trader both open, the first press closes the character screen and leaves the trader.
    // With neither open it toggles the pause menu.
    const Case cases[] = {
        {"no game", false, false, false, false, false, false, false, true, false, false, false},
        {"survival before START", false, true, false, false, false, false, false, true, false, false, false},
        {"survival after START", false, true, true, false, false, false, false, false, false, false, true},
        {"survival after death", false, true, true, true, false, false, false, true, false, false, false},
        {"campaign: character screen closes", true, false, false, false, true, true, false, false, false,
         true, false},
        {"campaign: trader closes", true, false, false, false, false, true, false, false, false, false,
         false},
        {"campaign: pause opens", true, false, false, false, false, false, false, false, false, false, true},
        {"campaign: pause closes", true, false, false, false, false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The screen number is written directly instead of through SetScreen, so the case's flags
        // are not disturbed by entering the game screen.
        TheMainForm().CurrentScreen = 2;
        CampaignMode = c.Campaign;
        SurvivalMode = c.Survival;
        SurvivalRunning = c.Running;
        // Player.Active is what tells a living player from a dead one here.
        Player.Active = !c.Dead;
        GameMenuOpen = c.CharacterScreen;
        TradeOpen = c.Trader;
        PauseMenuOpen = c.Paused;
        PlayerName = "Hero";
        ClickDelay = 40;
        backend.QueueKeyDown(kVirtualKeyEscape);
        Tick();
        EXPECT_EQ(TheMainForm().CurrentScreen == 1, c.BackToMenu) << c.Name;
        if (c.BackToMenu) {
            EXPECT_FALSE(CampaignMode || SurvivalMode || SurvivalRunning) << c.Name;
            EXPECT_EQ(PlayerName, "") << c.Name;
            EXPECT_FALSE(PauseMenuOpen) << c.Name << ": the game screen was left";
        } else {
            EXPECT_EQ(GameMenuOpen, c.CharacterScreenAfter) << c.Name;
            EXPECT_EQ(TradeOpen, c.TraderAfter) << c.Name;
            EXPECT_EQ(PauseMenuOpen, c.PausedAfter) << c.Name;
        }
        Player.Active = true;
    }
}

// The window's Space loads the character's last save only in a campaign or a custom game after
// death; the load of a save that does not exist says so in its box, which shows whether it ran.
TEST_F(MainForm, SpaceReloadsOnlyADeadCharacterOfACampaignOrCustomGame) {
    Start();
    Tick();
    struct Case {
        const char* Name;
        bool Campaign, Custom, Survival, Dead;
        bool Loads;
    };
    const Case cases[] = {
        {"campaign, dead", true, false, false, true, true},
        {"custom game, dead", false, true, false, true, true},
        {"campaign, alive", true, false, false, false, false},
        {"survival, dead", false, false, true, true, false},
        {"no game, dead", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TheMainForm().CurrentScreen = 2;
        CampaignMode = c.Campaign;
        CustomMode = c.Custom;
        SurvivalMode = c.Survival;
        Player.Active = !c.Dead;
        // A name without a save file makes the load fail visibly, with its box naming the path it
        // tried.
        PlayerName = "nobody";
        MessageBoxOpen = false;
        // The handler is called directly, with no tick, so the box can come from nothing but the
        // key.
        TheMainForm().FormKeyDown(kVirtualKeySpace, {});
        EXPECT_EQ(MessageBoxOpen, c.Loads);
        if (c.Loads) {
            EXPECT_EQ(MessageText, "\"" + GamePath + "Save\\nobody.sav\"");
        }
        Player.Active = true;
    }
}

TEST_F(MainForm, EscapeLeadsBackFromEveryOtherScreen) {
    Start();
    Tick();
    for (const std::uint8_t screen : {kScreenCredits, kScreenNewGame, kScreenFileSelect, kScreenOptions}) {
        SetScreen(screen);
        backend.QueueKeyDown(kVirtualKeyEscape, true);
        Tick();
        // Printed as an int, because a std::uint8_t would go to the stream as a character.
        EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu) << int(screen);
    }
}

// The separator applies to both directions: 2,5 is read as 2.5, and 1.5 is written back as 1,5.
TEST_F(MainForm, MouseSensUsesTheUsersDecimalSeparator) {
    plat::SetDecimalSeparator(',');
    WriteConfig("[Controls]\r\nMouse sens=2,5\r\n");
    Start();
    EXPECT_EQ(MouseSens, 2.5L);
    MouseSens = 1.5L;
    Quit();
    EXPECT_NE(Config().find("Mouse sens=1,5\r\n"), std::string::npos) << Config();
    // The separator is global to the process, so it goes back to the point for the tests that
    // follow.
    plat::SetDecimalSeparator('.');
}

// Escape on the menu is not ignored: the screen is entered again, which drops the player's name,
// the continue flag and a key capture in progress. ClickDelay goes from 25 to 0 and then to 1.
TEST_F(MainForm, EscapeOnTheMainMenuEntersItAgain) {
    Start();
    Tick();
    ClickDelay = 25;
    ContinueMode = true;
    PlayerName = "Hero";
    KeyCaptureOn = true;
    backend.QueueKeyDown(kVirtualKeyEscape);
    Tick();
    EXPECT_EQ(TheMainForm().CurrentScreen, 1);
    EXPECT_EQ(ClickDelay, 1) << "cleared, then the menu's tick adds one";
    EXPECT_FALSE(ContinueMode);
    EXPECT_FALSE(KeyCaptureOn);
    EXPECT_EQ(PlayerName, "");
}

// Frames are counted after DevInfo is switched on, so the earlier tick does not show and three
// ticks give 3. The timer moves the count into FPS and zeroes it, so the next period starts
// afresh.
TEST_F(MainForm, FpsTimerCopiesTheFrameCount) {
    Start();
    Tick();
    DevInfo = true;
    Tick(3);
    EXPECT_EQ(FrameCount, 3);
    form->FPSTimerTimer();
    EXPECT_EQ(FPS, 3);
    EXPECT_EQ(FrameCount, 0);
}

// What one run of the program showed: a fingerprint of frames along the way, the log lines it
// wrote, the console's lines and the player's figures at the end.
struct TRunRecord {
    std::vector<std::uint64_t> Frames;
    std::vector<std::string> Log;
    std::vector<std::string> ConsoleLines;
    std::string Figures;
};

// Replaces the fixture's data folders with copies of the built game's, so that a real map can be
// loaded and played while the built game itself stays untouched.
class ProgramState : public ProgramRun {
protected:
    static constexpr int kScanW = 17;
    static constexpr int kScanLeftShift = 42;
    static constexpr int kScanGrave = 41;
    static constexpr int kScanH = 35;
    static constexpr int kScanEnter = 28;

    void SetUp() override {
        ProgramRun::SetUp();
        const std::string game = ZEN_GAME_DIR "/";
        // Checked before anything is removed; without a built game the test stops here with the
        // path it looked in.
        ASSERT_TRUE(plat::FileExists(game + "Data/GraphMain.pak")) << "no game folder built at " << game;
        for (const char* part : {"Data", "System", "Maps", "Music"}) {
            // The copy has no overwrite option and would throw on a file that already exists, so
            // the old folder goes first.
            std::filesystem::remove_all(Root() + part);
            std::filesystem::copy(game + part, Root() + part, std::filesystem::copy_options::recursive);
        }
    }

    // FNV-1a over the shown pixels: equal frames give equal values.
    std::uint64_t ShownFrame() const {
        // Each step takes in a whole 32-bit pixel, not a byte as the usual form does, so the
        // values are comparable with one another but not with other FNV-1a hashes. The order of
        // the pixels counts as well as their colours.
        std::uint64_t hash = 14695981039346656037ull;
        for (std::uint32_t pixel : backend.LastPresented) {
            hash ^= pixel;
            hash *= 1099511628211ull;
        }
        return hash;
    }

    // Holds the key for two ticks and adds one with it up, so the program sees the release before
    // the next key comes.
    void Press(int scanCode) {
        backend.SetKey(scanCode, true);
        Tick(2);
        backend.SetKey(scanCode, false);
        Tick();
    }

    // Start, the campaign's first map, a walk, a hit from a shot and a line typed into the
    // console, then the window closed. The files a run leaves are taken away first and the
    // clocks and the generator set, so only the program's own state can tell two runs apart.
    TRunRecord RunScenario() {
        // The first run's shutdown writes Config.ini; left there, it would make the second run
        // start from a file instead of from the defaults.
        std::filesystem::remove(Root() + "Config.ini");
        std::filesystem::remove(Root() + "Log.txt");
        backend.CounterValue = 0;
        backend.Time = 0;
        // Seeded before Start, so that every random number drawn from startup on is the same in
        // both runs.
        plat::RandSeed = 4242;
        TRunRecord run;
        Start();
        Tick();
        run.Frames.push_back(ShownFrame());
        CampaignMode = true;
        PlayerName = "Player"; // as the name box leaves it, so the map load's save has its file
        SetScreen(kScreenGame);
        Tick();
        EXPECT_TRUE(Player.Active);
        run.Frames.push_back(ShownFrame());
        // The opening trigger's message and the player's first words read: the world moves again.
        MessageBoxOpen = false;
        DialogOpen = false;
        backend.SetKey(kScanW, true);
        backend.SetKey(kScanLeftShift, true);
        Tick(5);
        backend.SetKey(kScanW, false);
        backend.SetKey(kScanLeftShift, false);
        // One tick with the keys up lets the program see that the walk is over before the frame is
        // taken.
        Tick();
        run.Frames.push_back(ShownFrame());
        Player.Life = 100; // what the new character's health will be
        const int life = Player.Life;
        // The shot is placed exactly on the player's rectangle with an owner other than the
        // player, so the next tick finds the hit without any flight or aiming.
        Bullets[1].Active = true;
        BulletOwner[1] = "brut";
        Bullets[1].Damage = 10;
        Bullets[1].Rect = Player.Rect;
        Tick();
        EXPECT_LT(Player.Life, life) << "the shot hurt the player";
        run.Frames.push_back(ShownFrame());
        Press(kScanGrave);
        // Gives the console thirty ticks to come into view before a line is typed into it.
        Tick(30);
        EXPECT_TRUE(Console && Console->Visible);
        Press(kScanH);
        Press(kScanEnter);
        run.Frames.push_back(ShownFrame());
        // The lines are copied now, because Console is null once Quit has run.
        if (Console)
            for (const std::string& line : Console->Lines) run.ConsoleLines.push_back(line);
        // One string holds all the figures, so a failed comparison prints both runs in full. The
        // seed is the most sensitive of them: a single extra random draw in one run changes it.
        // Zoom is printed with six decimals, so a smaller difference would not show.
        run.Figures = "life " + std::to_string(Player.Life) + ", stamina " + std::to_string(Stamina) +
                      ", energy " + std::to_string(Energy) + ", ammo " + std::to_string(Ammo) + ", offset " +
                      std::to_string(WorldOffsetX) + " " + std::to_string(WorldOffsetY) + ", zoom " +
                      std::to_string(static_cast<double>(Zoom)) + ", counters " + std::to_string(FireTicks) +
                      " " + std::to_string(ReloadTicks) + " " + std::to_string(StaminaTicks) + " " +
                      std::to_string(EnergyRegenTicks) + " " + std::to_string(HealthRegenTicks) + ", seed " +
                      std::to_string(plat::RandSeed);
        Quit();
        form.reset();
        // Read after the shutdown, so that the record includes the console copy and the closing
        // line.
        run.Log = Log();
        return run;
    }
};

TEST_F(ProgramState, ASecondRunAfterTheResetShowsWhatTheFirstShowed) {
    const TRunRecord first = RunScenario();
    // Two runs that both stopped early could still match, so the first has to prove that it got as
    // far as the typed line.
    ASSERT_FALSE(first.ConsoleLines.empty());
    ASSERT_EQ(first.ConsoleLines.back(), "h") << "the typed line was echoed";
    // This reset is what the test is about: a global it left as the first run had it can show up
    // as a different frame, log line or figure in the second.
    ResetProgramState();
    const TRunRecord second = RunScenario();
    EXPECT_EQ(second.Frames, first.Frames);
    EXPECT_EQ(second.Log, first.Log);
    EXPECT_EQ(second.ConsoleLines, first.ConsoleLines);
    EXPECT_EQ(second.Figures, first.Figures);
}

} // namespace
} // namespace zen::test
