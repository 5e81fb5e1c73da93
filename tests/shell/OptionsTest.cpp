#include "shell/Options.h"

#include "engine/Input.h"
#include "engine/Music.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "shell/Main.h"
#include "shell/MainMenu.h"
#include "tests/shell/MenusFixture.h"

#include <string>

namespace zen::test {
namespace {

constexpr int kScanQ = 16;

class Options : public MenusRun {
protected:
    // The way a player comes: OPTIONS on the main menu.
    void FromTheMainMenu() {
        WaitForClickDelay(kMenuClickDelay);
        Click(398, 399);
        ASSERT_EQ(Current(), kScreenOptions);
        plat::AudioRecord.Calls.clear();
    }

    void ClickToggle(int y) {
        WaitForClickDelay(kToggleClickDelay + 1);
        Click(487, y + 7);
    }

    // Held until the capture has taken it, then released.
    void PressForCapture(std::initializer_list<int> scans) {
        WaitForClickDelay(kCaptureClickDelay + 1);
        for (int scan : scans) backend.SetKey(scan, true);
        Tick();
        for (int scan : scans) backend.SetKey(scan, false);
        Tick();
    }

    std::string Bindings() const {
        return KeyLeft + "," + KeyRight + "," + KeyForward + "," + KeyBackward + "," + KeyRun + "," +
               KeyChangeSkill + "," + KeyReload + "," + KeyGameMenu;
    }
};

TEST_F(Options, ChangeControlsCapturesTheEightKeysInOrderAndTheyReachConfigIni) {
    FromTheMainMenu();
    Click(400, 318);
    EXPECT_TRUE(KeyCaptureOn);
    EXPECT_EQ(KeyCaptureStep, 1);
    EXPECT_EQ(Clicks(), 1);
    for (int scan : {kScanA, kScanD, kScanW, kScanS, kScanLeftShift, kScanQ, kScanR, kScanSpace})
        PressForCapture({scan});
    EXPECT_FALSE(KeyCaptureOn);
    EXPECT_EQ(KeyCaptureStep, 0);
    EXPECT_EQ(Bindings(), "A,D,W,S,Left Shift,Q,R,Space");
    EXPECT_EQ(Current(), kScreenOptions);
    // The new bindings walk at once: the game asks for keys by name.
    backend.SetKey(kScanA, true);
    Tick();
    EXPECT_TRUE(IsKeyDown(KeyLeft));
    backend.SetKey(kScanA, false);
    Quit();
    const std::string config = Config();
    for (const char* line :
         {"Left=A\r\n", "Right=D\r\n", "Forward=W\r\n", "Backward=S\r\n", "Run=Left Shift\r\n",
          "Change skill=Q\r\n", "Reload=R\r\n", "Game Menu=Space\r\n"})
        EXPECT_NE(config.find(line), std::string::npos) << line << " in\n" << config;
}

TEST_F(Options, CaptureStepsAreThirtyOneTicksApart) {
    FromTheMainMenu();
    Click(400, 318);
    // A held key fills one step every 31 ticks, and of two keys the lower scan code counts.
    WaitForClickDelay(kCaptureClickDelay + 1);
    backend.SetKey(kScanW, true);
    backend.SetKey(kScanQ, true);
    Tick();
    EXPECT_EQ(KeyLeft, "Q");
    EXPECT_EQ(KeyCaptureStep, 2);
    backend.SetKey(kScanQ, false);
    Tick(30);
    EXPECT_EQ(KeyCaptureStep, 2) << "too soon for the next step";
    Tick();
    EXPECT_EQ(KeyCaptureStep, 3);
    EXPECT_EQ(KeyRight, "W");
    backend.SetKey(kScanW, false);
    // Leaving ends the capture: the next visit starts again at step 1.
    backend.QueueKeyDown(kVirtualKeyEscape, true);
    Tick();
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_FALSE(KeyCaptureOn);
    EXPECT_EQ(KeyCaptureStep, 0);
}

TEST_F(Options, DefaultControlsAsksFirstAndTheOpenPromptHoldsTheScreen) {
    KeyLeft = "X";
    FromTheMainMenu();
    Click(400, 355);
    EXPECT_TRUE(MessageBoxOpen);
    // While the prompt is open neither the buttons nor the check boxes nor OK react.
    const bool music = PlayMusic;
    ClickToggle(390);
    EXPECT_EQ(PlayMusic, music);
    Click(400, 318);
    EXPECT_FALSE(KeyCaptureOn);
    Click(398, 480);
    EXPECT_EQ(Current(), kScreenOptions);
    EXPECT_EQ(KeyLeft, "X");
    // Yes restores the defaults and closes the prompt.
    Click(344, 318);
    EXPECT_FALSE(MessageBoxOpen);
    EXPECT_EQ(KeyLeft, "a");
}

TEST_F(Options, CheckBoxesInvertTheirSettingsAfterTheDebounce) {
    struct Case {
        const char* Name;
        int Y;
        bool* Setting;
    };
    const Case cases[] = {
        {"music", 390, &PlayMusic},
        {"dynamic controls", 410, &DynamicControls},
        {"dynamic camera", 430, &DynamicCamera},
    };
    FromTheMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool before = *c.Setting;
        ClickToggle(c.Y);
        EXPECT_EQ(*c.Setting, !before);
        // Within 20 ticks of the accepted click a second one does nothing.
        Click(487, c.Y + 7);
        EXPECT_EQ(*c.Setting, !before);
        ClickToggle(c.Y);
        EXPECT_EQ(*c.Setting, before);
    }
    DynamicControls = false;
    DynamicCamera = true;
    ClickToggle(410);
    ClickToggle(430);
    Quit();
    EXPECT_NE(Config().find("Dynamic controls=1\r\n"), std::string::npos) << Config();
    EXPECT_NE(Config().find("Dynamic camera=0\r\n"), std::string::npos) << Config();
}

TEST_F(Options, MusicSwitchedOffStopsAtOkAndOnAgainKeepsPlaying) {
    PlayMusic = true;
    SetScreen(kScreenMainMenu);
    ASSERT_NE(MusicModule + MusicStream, 0) << "the menu music plays";
    FromTheMainMenu();
    ClickToggle(390);
    ClickToggle(390);
    Click(398, 480);
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_NE(MusicModule + MusicStream, 0) << "off and on again: the music goes on";
    FromTheMainMenu();
    ClickToggle(390);
    EXPECT_FALSE(PlayMusic);
    EXPECT_NE(MusicModule + MusicStream, 0) << "nothing stops before OK";
    Click(398, 480);
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_EQ(MusicModule + MusicStream, 0);
    Quit();
    EXPECT_NE(Config().find("Play music=0\r\n"), std::string::npos) << Config();
}

} // namespace
} // namespace zen::test
