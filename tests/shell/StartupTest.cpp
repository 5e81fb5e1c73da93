/*
 * Starts the whole program on the headless backend from a small game folder and judges the
 * start-up by its log, window, settings and message boxes. A test changes the folder's files if it
 * needs to, then creates the form, which runs the start-up, and reads the log back from the
 * folder. A start-up that works leaves PowerTimer free to process; one that fails leaves the
 * application terminated. Settings live in globals that outlast a form, so tests that start more
 * than once reset them and destroy the old form in between.
 */
#include "tests/shell/ShellFixture.h"

#include "engine/Settings.h"
#include "shell/Startup.h"
#include "tests/support/GameCopy.h"

namespace zen::test {
namespace {

// Builds the full log of a start-up in which each step works, in the order the steps run. Only the
// config lines and the screen mode vary, so the caller passes them. The root must end in a
// separator, because the paths are joined to it directly.
std::vector<std::string> NormalStart(const std::string& root, const std::vector<std::string>& config,
                                     const char* screenMode) {
    std::vector<std::string> lines = {"Zentharo V 1.0.0 System Log", "Global path (" + root + ")"};
    lines.insert(lines.end(), config.begin(), config.end());
    lines.push_back(screenMode);
    lines.push_back("System DLL (" + root + "System\\PDrawEx.dll) loaded");
    lines.push_back("Sounds pack (" + root + "Data\\Sound.pak) initialized");
    lines.push_back("DirectX initialized");
    lines.push_back("Set screen mode");
    lines.push_back("Controls initialized");
    lines.push_back("Font (" + root + "System\\Techno7.fnt) loaded");
    lines.push_back("Font (" + root + "System\\Techno14.fnt) loaded");
    lines.push_back("Music initialized");
    lines.push_back("Begin rendering");
    return lines;
}

class Startup : public ProgramRun {};

TEST_F(Startup, FirstRunLogsDefaultsAndGoesFullScreen) {
    Start();
    // The fixture writes no Config.ini, so this run takes the defaults. Comparing the whole log
    // also fixes the order of the steps, and catches an extra line as well as a lost one.
    EXPECT_EQ(Log(),
              NormalStart(Root(), {"Config file (" + Root() + "Config.ini) not found, useing game defaults"},
                          "Fullscreen mode"));
    EXPECT_TRUE(backend.WindowOpen);
    EXPECT_FALSE(backend.Window.Windowed);
    EXPECT_EQ(backend.Window.Caption, "Zentharo");
    EXPECT_EQ(backend.Window.Width, 800);
    EXPECT_TRUE(form->PowerTimer.MayProcess);
    EXPECT_EQ(form->CurrentScreen, 1);
    EXPECT_EQ(GamePath, Root());
    EXPECT_TRUE(backend.MessageBoxes.empty());
}

TEST_F(Startup, WithConfigLogsTheFileAndItsScreenMode) {
    WriteConfig("[System]\r\nWindowed mode=1\r\n");
    Start();
    EXPECT_EQ(Log(),
              NormalStart(Root(),
                          {"Loading settings from config file (" + Root() + "Config.ini)", "Config loaded"},
                          "Windowed mode"));
    EXPECT_TRUE(backend.Window.Windowed);
}

// A Config.ini saved by an editor that writes UTF-8 with a byte-order mark: its first section
// is read, and the rewrite at exit keeps one [System] with the player's values.
TEST_F(Startup, AConfigSavedWithAByteOrderMarkKeepsItsSettings) {
    // The mark stands right before the bracket, so a reader that kept it as text would miss the
    // section. Both values differ from the defaults, full screen and an amount of 1, so falling
    // back to those would show here.
    WriteConfig("\xEF\xBB\xBF[System]\r\nWindowed mode=1\r\nEffects amount=3\r\n");
    Start();
    EXPECT_TRUE(backend.Window.Windowed);
    EXPECT_EQ(EffectsAmount, 3);
    // The shutdown is what rewrites Config.ini, so the file is read only after it.
    Quit();
    const std::string config = Config();
    // The first and the last match at one offset mean the section is not there twice, as it would
    // be if the rewrite had added its own beside the marked one.
    EXPECT_EQ(config.find("[System]"), config.rfind("[System]")) << config;
    EXPECT_NE(config.find("Windowed mode=1"), std::string::npos) << config;
    EXPECT_NE(config.find("Effects amount=3"), std::string::npos) << config;
}

// A pack that is there but refused ends the start-up like a missing one, and names itself.
TEST_F(Startup, ADamagedSoundPackIsNamedInTheLog) {
    // The pack is first saved whole, so that SaveSoundPack accepts it, and damaged afterwards in
    // its bytes.
    plat::TSoundPackEntry slow;
    slow.Name = "slow";
    slow.SampleRate = 4000;
    slow.Samples.assign(8, 0);
    ASSERT_TRUE(plat::SaveSoundPack(Root() + "Data/Sound.pak", {slow}));
    std::string bytes = folder.ReadFile("Data/Sound.pak");
    // The 4 in the offset matches the length of the name "slow", so another name would move the
    // field. The rate 4000 is 0x0FA0 and fits in two bytes, low byte first; writing 1 and then 0
    // over them leaves a rate of 1.
    bytes[12 + 2 + 4 + 1] = 1; // the wave's rate: 1 Hz
    bytes[12 + 2 + 4 + 2] = 0;
    // Binary mode keeps the other bytes as they were, since a text stream may translate line ends
    // on some platforms.
    std::ofstream(Root() + "Data/Sound.pak", std::ios::binary | std::ios::trunc) << bytes;
    Start();
    EXPECT_TRUE(plat::Application.Terminated());
    EXPECT_FALSE(form->PowerTimer.MayProcess);
    EXPECT_EQ(Log().back(), "Sounds pack (" + Root() + "Data\\Sound.pak) is damaged");
}

TEST_F(Startup, ConfigValuesFollowTheirOwnRules) {
    struct Case {
        const char* Name;
        const char* Ini;
        // Called after the start, so it reads the globals as that case's config left them.
        std::function<bool()> Holds;
    };
    // Numbers out of range are not all treated alike. An effects amount of 0 or 7 is dropped and
    // the default 1 stays, while a positive Mouse sens is clamped: 0.0001 becomes 0.2 and 1e300
    // becomes 4.0. A Mouse sens of -2 is also below 0.2, yet it gives the default 1.5. Flags
    // differ too: 2 turns Antialias on but leaves Alpha effects and Windowed mode off.
    const Case cases[] = {
        {"Effects amount 7 is ignored", "[System]\nEffects amount=7\n", [] { return EffectsAmount == 1; }},
        {"Effects amount 0 is ignored", "[System]\nEffects amount=0\n", [] { return EffectsAmount == 1; }},
        {"Effects amount 4 is taken", "[System]\nEffects amount=4\n", [] { return EffectsAmount == 4; }},
        {"Alpha effects 2 is off", "[System]\nAlpha effects=2\n", [] { return !AlphaEffects; }},
        {"Alpha effects 1 is on", "[System]\nAlpha effects=1\n", [] { return AlphaEffects; }},
        {"Antialias 2 is on", "[System]\nAntialias=2\n", [] { return PowerDraw->Antialias; }},
        {"Windowed mode 2 is full screen", "[System]\nWindowed mode=2\n",
         [] { return !PowerDraw->Windowed; }},
        {"True color 0 is 16 bits", "[System]\nTrue color=0\n", [] { return !TrueColor; }},
        {"VSync 5 is on", "[System]\nVSync=5\n", [] { return VSyncOn && PowerDraw->VSync; }},
        {"a missing Use skill is button 0", "[Controls]\nAction=0\n", [] { return UseSkillButton == 0; }},
        {"a missing binding is the key named 0", "[Controls]\n",
         [] { return KeyForward == "0" && KeyRun == "0"; }},
        {"bindings are kept as written", "[Controls]\nRun=Right Shift\nGame Menu=SPACE\n",
         [] { return KeyRun == "Right Shift" && KeyGameMenu == "SPACE"; }},
        {"a missing flag is off", "[System]\n",
         [] { return !PlayMusic && !DynamicControls && !DynamicCamera; }},
        {"a word reads as 0", "[System]\nEffects amount=many\nPlay music=yes\n",
         [] { return EffectsAmount == 1 && !PlayMusic; }},
        {"hex numbers count", "[Controls]\nUse skill=$2\n", [] { return UseSkillButton == 2; }},
        {"Mouse sens is read", "[Controls]\nMouse sens=2.5\n", [] { return MouseSens == 2.5L; }},
        {"a missing Mouse sens is the default", "[Controls]\n", [] { return MouseSens == 1.5L; }},
        {"Mouse sens 0 is the default", "[Controls]\nMouse sens=0\n", [] { return MouseSens == 1.5L; }},
        {"a negative Mouse sens is the default", "[Controls]\nMouse sens=-2\n",
         [] { return MouseSens == 1.5L; }},
        {"a bad Mouse sens is the default", "[Controls]\nMouse sens=fast\n",
         [] { return MouseSens == 1.5L; }},
        {"a tiny Mouse sens is raised to the console's least", "[Controls]\nMouse sens=0.0001\n",
         [] { return MouseSens == 0.2L; }},
        {"a huge Mouse sens is held to the console's most", "[Controls]\nMouse sens=1e300\n",
         [] { return MouseSens == 4.0L; }},
        {"the console's bounds themselves are kept", "[Controls]\nMouse sens=0.2\n",
         [] { return MouseSens == 0.2L; }},
    };
    for (const Case& c : cases) {
        // Without the reset a value from the case before would remain: the 4 taken by one effects
        // case would still be there for a later case that expects 1.
        ResetProgramState();
        // Opening the file for writing empties it, so nothing remains of the config that the
        // previous case's shutdown wrote.
        WriteConfig(c.Ini);
        Start();
        EXPECT_TRUE(c.Holds()) << c.Name;
        EXPECT_TRUE(form->PowerTimer.MayProcess) << c.Name << ": start-up went on";
        Quit();
        // Start builds the new form before the pointer lets go of the old one, so without this two
        // forms would exist at once.
        form.reset();
    }
}

TEST_F(Startup, ReadConfigValueGivesZeroForAMissingKey) {
    WriteConfig("[System]\nPlay music=1\n[Controls]\nLeft=Arrow Left\n");
    // No form is created here, so the folder that the start-up would have set is given by hand.
    GamePath = Root();
    EXPECT_EQ(ReadConfigValue("System", "Play music"), "1");
    // Section and key are matched without regard to case, while the value keeps its own.
    EXPECT_EQ(ReadConfigValue("controls", "left"), "Arrow Left");
    // The result is the text "0", not an empty string, for a missing key and a missing section
    // alike. This is why an unset binding becomes the key named 0 in the cases above.
    EXPECT_EQ(ReadConfigValue("Controls", "Right"), "0");
    EXPECT_EQ(ReadConfigValue("Nowhere", "Left"), "0");
}

TEST_F(Startup, MissingFilesEndSilentlyAfterTheLastStepThatWorked) {
    struct Case {
        const char* Name;
        const char* Missing;
        const char* LastLine; // after the root
        const char* Reason;   // the line that names what was missing, or ""
    };
    // An empty LastLine means the step is worked out in the loop. The support file and the sound
    // pack have no Reason: their absence adds no line, though a pack that is present but damaged
    // is named.
    const Case cases[] = {
        {"support file", "System/PDrawEx.dll", "", ""},
        {"main archive", "Data/GraphMain.pak", "", "Image archive (%sData\\GraphMain.pak) not found"},
        {"effects archive", "Data/Effects.pak", "", "Image archive (%sData\\Effects.pak) not found"},
        {"sound pack", "Data/Sound.pak", "", ""},
        {"small font", "System/Techno7.fnt", "Controls initialized",
         "Font (%sSystem\\Techno7.fnt) not found"},
        {"big font", "System/Techno14.fnt", "Font (%sSystem\\Techno7.fnt) loaded",
         "Font (%sSystem\\Techno14.fnt) not found"},
    };
    // Puts the root in place of the first %s and returns text without one unchanged, so "Controls
    // initialized" can pass through it as well.
    const auto withRoot = [&](const std::string& text) {
        std::string out = text;
        if (const auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, Root());
        return out;
    };
    for (const Case& c : cases) {
        ResetProgramState();
        // Both folders are rebuilt so that the file removed by the previous case is back and just
        // one is missing. Config.ini goes too, because the last shutdown wrote it and these runs
        // are meant to start on defaults.
        std::filesystem::remove_all(Root() + "Data");
        std::filesystem::remove_all(Root() + "System");
        std::filesystem::remove(Root() + "Config.ini");
        WriteFixtureGame(Root());
        std::filesystem::remove(Root() + c.Missing);
        Start();
        EXPECT_FALSE(form->PowerTimer.MayProcess) << c.Name;
        EXPECT_TRUE(plat::Application.Terminated()) << c.Name;
        EXPECT_EQ(form->CurrentScreen, 1) << c.Name << ": the menu is still entered";
        std::vector<std::string> log = Log();
        // The shortest log is that of the missing support file: title, path, config line and
        // screen mode, which makes exactly four.
        ASSERT_GE(log.size(), 4u) << c.Name;
        if (*c.Reason) {
            EXPECT_EQ(log.back(), withRoot(c.Reason)) << c.Name;
            // With the reason taken off, the last line is again the last step that worked, so both
            // kinds of case share the check below.
            log.pop_back();
        }
        const std::string dllLine = "System DLL (" + Root() + "System\\PDrawEx.dll) loaded";
        // The support file is loaded right after the screen mode is logged, so without it that
        // line is the last. The archives and the sound pack come after the support file, so its
        // line is the last when one of them is missing.
        const std::string expectedLast =
            *c.LastLine ? withRoot(c.LastLine)
                        : (std::string(c.Missing) == "System/PDrawEx.dll" ? "Fullscreen mode" : dllLine);
        EXPECT_EQ(log.back(), expectedLast) << c.Name;
        EXPECT_TRUE(backend.MessageBoxes.empty()) << c.Name;
        // The failed start has already terminated the application, so Quit skips the close and its
        // single tick runs the shutdown, which writes the config and the closing log line.
        Quit();
        EXPECT_TRUE(plat::FileExists(Root() + "Config.ini")) << c.Name << ": still written at exit";
        EXPECT_EQ(Log().back(), "---------------------") << c.Name;
        form.reset();
    }
}

TEST_F(Startup, AnArchiveThatDoesNotOpenOrIsTooLargeIsRefused) {
    std::ofstream(Root() + "Data/Models.pak") << "not an archive";
    Start();
    EXPECT_EQ(Log().back(), "Image archive (" + Root() + "Data\\Models.pak) could not be opened");
    EXPECT_FALSE(form->PowerTimer.MayProcess);
    Quit();
    form.reset();

    ResetProgramState();
    // Filler counts from 0, so this makes m0 to m151, 152 records and one more than the limit.
    WriteImageArchive(Root() + "Data/Models.pak", Filler("m", 152, {}), "KRAVM");
    Start();
    EXPECT_EQ(Log().back(), "Image archive (" + Root() + "Data\\Models.pak) has more than 151 records");
    EXPECT_FALSE(form->PowerTimer.MayProcess);
}

TEST_F(Startup, AnArchiveUnderTheWrongPasswordDoesNotOpen) {
    WriteImageArchive(Root() + "Data/MapObjects.pak", Filler("", 79, {}), "KRAV");
    Start();
    EXPECT_EQ(Log().back(), "Image archive (" + Root() + "Data\\MapObjects.pak) could not be opened");
    // The searched text begins each password the fixture uses that is not empty, so one search
    // shows that none of them reaches the log.
    for (const std::string& line : Log()) EXPECT_EQ(line.find("KRAV"), std::string::npos) << line;
}

TEST_F(Startup, OnTheRealContentEveryStepAndTheLoadSucceed) {
    zentest::CopyBuiltGame(Root(), {"Data", "System"});
    Start();
    std::vector<std::string> expected =
        NormalStart(Root(), {"Config file (" + Root() + "Config.ini) not found, useing game defaults"},
                    "Fullscreen mode");
    EXPECT_EQ(Log(), expected);
    // Taken after the start, so that only the frames of the first menu tick are counted. The 257
    // records match the fixture's archive sizes, 136 + 27 + 79 + 15, and the two menu frames bring
    // the sum to 259.
    const int before = backend.PresentCount;
    Tick();
    EXPECT_EQ(backend.PresentCount - before, 259)
        << "the menu's loading frame, 257 records, the menu's frame";
    // These lines follow "Begin rendering" because the images are loaded on the first menu tick
    // and not during the start-up.
    for (const char* line :
         {"Graph pack Main initialized", "Graph pack Models initialized", "Graph pack Objects initialized",
          "Graph pack Effects initialized", "Game loaded succesfully"})
        expected.push_back(line);
    EXPECT_EQ(Log(), expected);
    Tick(3);
    EXPECT_FALSE(plat::Application.Terminated()) << "every image the menu draws is in the catalogue";
    Quit();
    EXPECT_EQ(Log().back(), "---------------------");
    EXPECT_NE(Config().find("Windowed mode=0\r\n"), std::string::npos);
}

// Only the DirectX text has a second line, set off by a lone carriage return, and that matters
// when a log holding it is split into lines.
TEST(StartupTexts, RendererFailuresNameTheResult) {
    EXPECT_EQ(DirectXErrorText(1), "DirectX Error:\"The game window could not be opened\".\r"
                                   "You need DirectX 9.0 or above to run this game!");
    EXPECT_EQ(VideoDeviceErrorText(2), "Video device error:\"The screen size is not supported\".");
}

// The three failures the player is told about in a box: each is boxed, logged after the last
// step that worked, and ends the program through the normal shutdown.
TEST(StartupBoxes, RendererDeviceAndSoundFailuresAreBoxedAndLogged) {
    struct Case {
        const char* name;
        // A pointer to member lets each row choose the backend flag that makes one step fail.
        bool plat::THeadlessBackend::*failure;
        std::string text;
        // Only the beginning of the line, since the rest holds the scratch folder's path.
        std::string lineBefore;
    };
    const Case cases[] = {
        {"no display", &plat::THeadlessBackend::VideoFails,
         "DirectX Error:\"No display is available\".\rYou need DirectX 9.0 or above to run this game!",
         "Sounds pack"},
        {"no window", &plat::THeadlessBackend::WindowFails,
         "Video device error:\"The game window could not be opened\".", "DirectX initialized"},
        {"no sound system", &plat::THeadlessBackend::SoundFails, "Sound init error!", "Font ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This test has no fixture, so each round sets up the backend, folder and globals itself.
        // The backend and folder are declared outside the form's block and so outlive it.
        plat::THeadlessBackend failing;
        failing.*c.failure = true;
        plat::SetBackend(&failing);
        TScratchFolder folder;
        WriteFixtureGame(folder.Path());
        ResetProgramState();
        ProgramFolderOverride = folder.Path();
        plat::Application.Title = "Zentharo";
        {
            TMainForm form;
            plat::Application.CreateForm(form);
            ASSERT_EQ(failing.MessageBoxes.size(), 1u);
            EXPECT_EQ(failing.MessageBoxes[0].Caption, "Zentharo");
            EXPECT_EQ(failing.MessageBoxes[0].Text, c.text);
            // The CR inside the renderer's text makes it two lines when the log is read back.
            std::vector<std::string> log = LogMessages(folder.Path());
            ASSERT_GE(log.size(), 3u);
            const bool split = c.text.find('\r') != std::string::npos;
            // The failure itself takes the last two lines if its text holds a carriage return,
            // otherwise one. The step before it is therefore third or second from the end, and the
            // size check above keeps the index in range.
            const std::string& before = log[log.size() - (split ? 3 : 2)];
            EXPECT_EQ(before.rfind(c.lineBefore, 0), 0u) << before;
            EXPECT_FALSE(form.PowerTimer.MayProcess);
            EXPECT_TRUE(plat::Application.Terminated());
            // The application is already terminated, so one tick is enough to finish it.
            plat::Application.ProcessTick();
            EXPECT_TRUE(plat::Application.Finished());
        }
        // Undone after the form is gone, in the order of the fixture's TearDown, so that no later
        // test keeps a pointer to this round's backend.
        ProgramFolderOverride.clear();
        plat::SetGameRoot("");
        plat::SetBackend(nullptr);
    }
}

} // namespace
} // namespace zen::test
