#include "shell/Options.h"

#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Music.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "shell/Main.h"
#include "shell/MainMenu.h"
#include "tests/shell/MenusFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

    // Down for a tick, then up.
    void PressForCapture(std::initializer_list<int> scans) {
        for (int scan : scans) backend.SetKey(scan, true);
        Tick();
        for (int scan : scans) backend.SetKey(scan, false);
        Tick();
    }

    // A key going down or up at a moment in milliseconds after the click on "Change Controls".
    struct TKeyEvent {
        double At;
        int Scan;
        bool Down;
    };
    // The events played against the program's ticks, 33 a second: each tick samples the keys
    // after every event before its moment, as the window's events reach the input.
    void PlayKeys(std::vector<TKeyEvent> events) {
        std::stable_sort(events.begin(), events.end(),
                         [](const TKeyEvent& a, const TKeyEvent& b) { return a.At < b.At; });
        std::size_t next = 0;
        for (int tick = 1; next < events.size(); ++tick) {
            const double at = tick * 1000.0 / 33.0;
            for (; next < events.size() && events[next].At < at; ++next)
                backend.SetKey(events[next].Scan, events[next].Down);
            Tick();
        }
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

// Every key that goes down is taken for the next step, however quickly the keys follow one
// another and however briefly each is held; the keys pressed after the eighth step find the
// capture over.
TEST_F(Options, ChangeControlsTakesEveryKeyPressedHoweverQuickly) {
    const int keys[] = {kScanA, kScanD,     kScanW, kScanS, kScanLeftShift, kScanQ,
                        kScanR, kScanSpace, kScanE, kScanH, kScanZ};
    // Key i goes down at start + i * gap and up again `held` later, all in milliseconds.
    struct Case {
        const char* Name;
        double Start, Gap, Held;
        int Count;
    };
    const Case cases[] = {
        {"eleven keys 0.4 s apart, each held 0.1 s", 40, 400, 100, 11},
        {"eight taps, each shorter than a tick and between two ticks", 3, 61, 20, 8},
        {"eight keys, two to a tick", 2, 15, 5, 8},
        {"eight keys each held on under the next", 10, 20, 500, 8},
    };
    FromTheMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        KeyLeft = KeyRight = KeyForward = KeyBackward = KeyRun = KeyChangeSkill = KeyReload = KeyGameMenu =
            "0";
        Click(400, 318);
        ASSERT_TRUE(KeyCaptureOn);
        std::vector<TKeyEvent> events;
        for (int i = 0; i < c.Count; ++i) {
            events.push_back({c.Start + i * c.Gap, keys[i], true});
            events.push_back({c.Start + i * c.Gap + c.Held, keys[i], false});
        }
        PlayKeys(events);
        EXPECT_FALSE(KeyCaptureOn);
        EXPECT_EQ(KeyCaptureStep, 0);
        EXPECT_EQ(Bindings(), "A,D,W,S,Left Shift,Q,R,Space");
        WaitForClickDelay(kToggleClickDelay + 1);
    }
}

TEST_F(Options, AKeyHeldThroughTheCaptureFillsOneStepAndLeavingEndsTheCapture) {
    FromTheMainMenu();
    Click(400, 318);
    backend.SetKey(kScanW, true);
    Tick(100);
    EXPECT_EQ(KeyLeft, "W");
    EXPECT_EQ(KeyCaptureStep, 2) << "a held key is one press";
    EXPECT_EQ(KeyRight, "d");
    backend.SetKey(kScanW, false);
    PressForCapture({kScanQ});
    EXPECT_EQ(KeyRight, "Q");
    EXPECT_EQ(KeyCaptureStep, 3);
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

// Every zone of the screen at its edges and just outside them; the check boxes take a click
// only above 20 ticks of the count. A click is the second tick of Click, so the count it sees
// is one above the one set before.
TEST_F(Options, EveryZoneTakesItsEdgesAndNothingBesideThem) {
    enum class TEffect { None, Capture, Prompt, Ok, Music, Controls, Camera };
    struct Case {
        const char* Name;
        int X, Y;
        int DelayBefore;
        TEffect Effect;
    };
    const Case cases[] = {
        {"Change Controls, top left", 293, 302, 50, TEffect::Capture},
        {"Change Controls, bottom right", 505, 334, 50, TEffect::Capture},
        {"left of Change Controls", 292, 318, 50, TEffect::None},
        {"right of Change Controls", 506, 318, 50, TEffect::None},
        {"above Change Controls", 400, 301, 50, TEffect::None},
        {"under Change Controls", 400, 335, 50, TEffect::None},
        {"above Default Controls", 400, 338, 50, TEffect::None},
        {"Default Controls, top left", 293, 339, 50, TEffect::Prompt},
        {"Default Controls, bottom right", 505, 371, 50, TEffect::Prompt},
        {"under Default Controls", 400, 372, 50, TEffect::None},
        {"OK, top left", 372, 469, 50, TEffect::Ok},
        {"OK, bottom right", 425, 494, 50, TEffect::Ok},
        {"left of OK", 371, 480, 50, TEffect::None},
        {"right of OK", 426, 480, 50, TEffect::None},
        {"under OK", 400, 495, 50, TEffect::None},
        {"above OK", 400, 468, 50, TEffect::None},
        {"music box, top left", 480, 390, 50, TEffect::Music},
        {"music box, bottom right", 494, 404, 50, TEffect::Music},
        {"right of the music box", 495, 395, 50, TEffect::None},
        {"left of the music box", 479, 395, 50, TEffect::None},
        {"above the music box", 487, 389, 50, TEffect::None},
        {"between music and controls", 487, 405, 50, TEffect::None},
        {"controls box, top left", 480, 410, 50, TEffect::Controls},
        {"controls box, bottom right", 494, 424, 50, TEffect::Controls},
        {"camera box, top left", 480, 430, 50, TEffect::Camera},
        {"camera box, bottom right", 494, 444, 50, TEffect::Camera},
        {"under the camera box", 487, 445, 50, TEffect::None},
        {"music box at a count of 20", 487, 397, 19, TEffect::None},
        {"music box at a count of 21", 487, 397, 20, TEffect::Music},
        {"Change Controls at a count of 1", 400, 318, 0, TEffect::Capture},
        {"OK at a count of 1", 398, 480, 0, TEffect::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FromTheMainMenu();
        const bool music = PlayMusic, controls = DynamicControls, camera = DynamicCamera;
        ClickDelay = c.DelayBefore;
        Click(c.X, c.Y);
        EXPECT_EQ(KeyCaptureOn, c.Effect == TEffect::Capture);
        EXPECT_EQ(MessageBoxOpen, c.Effect == TEffect::Prompt);
        EXPECT_EQ(Current(), c.Effect == TEffect::Ok ? kScreenMainMenu : kScreenOptions);
        EXPECT_EQ(PlayMusic != music, c.Effect == TEffect::Music);
        EXPECT_EQ(DynamicControls != controls, c.Effect == TEffect::Controls);
        EXPECT_EQ(DynamicCamera != camera, c.Effect == TEffect::Camera);
        EXPECT_EQ(Clicks(), c.Effect == TEffect::None ? 0 : 1);
        if (Current() == kScreenOptions) {
            backend.QueueKeyDown(kVirtualKeyEscape, true);
            Tick();
        }
        ASSERT_EQ(Current(), kScreenMainMenu);
    }
}

// Each check box shows "HighLight" pattern 0 while its setting is on and pattern 1 while it is
// off.
TEST_F(Options, EachCheckBoxShowsTheStateOfItsOwnSetting) {
    const TMarkTexel texel = MarkTexel();
    ASSERT_GE(texel.Index, 0) << "one pattern marks a texel the other leaves clear";
    struct Case {
        bool Music, Controls, Camera;
    };
    const Case cases[] = {{true, false, true}, {false, true, false}};
    FromTheMainMenu();
    for (const Case& c : cases) {
        PlayMusic = c.Music;
        DynamicControls = c.Controls;
        DynamicCamera = c.Camera;
        MousePos = {100, 100};
        Tick();
        for (const auto& [y, on] :
             {std::pair{390, c.Music}, std::pair{410, c.Controls}, std::pair{430, c.Camera}}) {
            SCOPED_TRACE(y);
            EXPECT_EQ(MarkShowsPatternZero(texel, 480, y), on);
        }
    }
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
