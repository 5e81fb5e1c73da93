/*
 * Runs one tick of the options screen and carries out what the player clicks. DrawOptions draws
 * the fixed picture first, then gives the tick either to the key capture or to the buttons and
 * check boxes; an open message box holds back both. The tables tie each prompt and each check box
 * straight to a settings global, so a change counts at once and OK only leaves the screen.
 * KeyCaptureOn and KeyCaptureStep carry the capture from one tick to the next.
 */
#include "shell/Options.h"

#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Widgets.h"
#include "game/Dialogs.h"
#include "platform/input/PowerInput.h"
#include "shell/Boxes.h"
#include "shell/MainMenu.h"
#include "shell/Screens.h"

#include <string>

bool KeyCaptureOn = false;
// Counts from 1 while a capture runs and is 0 otherwise, so a table index is this value less one.
int KeyCaptureStep = 0;
bool MusicSwitched = false;

namespace {

struct TCaptureStep {
    const char* Prompt;
    std::string* Binding;
};

// The row order is the order of the prompts. The step count comes from the table's size, so a new
// row lengthens the capture without any other change.
const TCaptureStep kCaptureSteps[] = {
    {"Press key for: Left", &KeyLeft},     {"Press key for: Right", &KeyRight},
    {"Press key for: Up", &KeyForward},    {"Press key for: Down", &KeyBackward},
    {"Press key for: Run", &KeyRun},       {"Press key for: Ch. Skill", &KeyChangeSkill},
    {"Press key for: Reload", &KeyReload}, {"Press key for: Menu", &KeyGameMenu},
};
constexpr int kCaptureStepCount = static_cast<int>(std::size(kCaptureSteps));

struct TToggle {
    const char* Label;
    // Top of both the label and its check box, and of the click zone that RunToggles builds.
    int Y;
    bool* Setting;
};

const TToggle kToggles[] = {
    {"Play music", 390, &PlayMusic},
    {"Dinamic Controls", 410, &DynamicControls},
    {"Dinamic Camera", 430, &DynamicCamera},
};
constexpr int kLabelX = 295;
constexpr int kCheckBoxX = 480;
constexpr int kCheckBoxSize = 14;

constexpr int kButtonLeft = 293;
constexpr int kButtonRight = 505;
constexpr int kChangeTop = 302;
constexpr int kDefaultTop = 339;
constexpr int kButtonHeight = 32;

void DrawScreen() {
    DrawMenuBackdrop();
    DrawImage(FindImage(kTableMain, "Options"), 280, 272, 0, 1.0L);
    // Moved before the hit tests, which come later in the same tick.
    MousePos = MoveCursor(MousePos);
    DrawText("Change Controls", 400, 309, kBlack, kBigFont, true);
    DrawText("Default Controls", 400, 344, kBlack, kBigFont, true);
    for (const TToggle& toggle : kToggles) DrawText(toggle.Label, kLabelX, toggle.Y, kBlack, kBigFont, false);
    DrawText("OK", 398, 473, kBlack, kBigFont, true);
    // Pattern 0 of the image stands for a setting that is on, pattern 1 for one that is off.
    for (const TToggle& toggle : kToggles)
        DrawImage(FindImage(kTableMain, "HighLight"), kCheckBoxX, toggle.Y, *toggle.Setting ? 0 : 1, 1.0L);
}

// Needs a capture under way, since step 0 would index before the table. With the eight rows above,
// the eighth key raises the step to 9, which is past the count, and the capture ends.
void TakeKey(int code) {
    ClickDelay = 0;
    *kCaptureSteps[KeyCaptureStep - 1].Binding = plat::TPowerInput::KeyName(code);
    if (++KeyCaptureStep > kCaptureStepCount) {
        KeyCaptureOn = false;
        KeyCaptureStep = 0;
    }
}

// Every key that went down since the last tick fills a step, in the order the keys went down:
// a player who presses the keys quickly one after another, or taps one between two ticks, has
// each taken for its own step. A key held on is one press, so it fills one step only.
void CaptureKeys() {
    DrawImage(FindImage(kTableMain, "ConSelect"), 275, 258, 0, 1.0L);
    DrawText(kCaptureSteps[KeyCaptureStep - 1].Prompt, 284, 288, kBlack, kBigFont, false);
    // Without an input device the prompt stays up and the capture waits.
    if (!PowerInput) return;
    const plat::TKeyPresses& presses = PowerInput->Presses;
    // KeyCaptureOn is tested for each press because the last step clears it in mid-loop; a further
    // press would then reach TakeKey with step 0.
    for (int i = 0; i < presses.Count && KeyCaptureOn; ++i)
        TakeKey(presses.Codes[static_cast<std::size_t>(i)]);
}

// Also draws the highlight while the cursor is over the button. No debounce is needed, as Clicked
// lasts a single tick.
bool ButtonClicked(int top) {
    if (!CursorInZone({kButtonLeft, top, kButtonRight, top + kButtonHeight})) return false;
    DrawImageAlpha(FindImage(kTableMain, "OptionsButtonBlend"), kButtonLeft, top, 0, 50, 1.0L);
    if (!Clicked) return false;
    PlaySound("click");
    return true;
}

void LeaveWithOk() {
    if (!CursorInZone({372, 469, 425, 494})) return;
    DrawImageAlpha(FindImage(kTableMain, "MessageBlend"), 372, 469, 0, 50, 1.0L);
    if (!Clicked) return;
    PlaySound("click");
    // Handles only music that was on at entry and is now off. Music newly switched on is started
    // by EnterMainMenu, which compares the same two flags.
    if (PlayMusic != MusicAtOptionsEntry && !PlayMusic) StopMusic();
    ClickDelay = 0;
    ReturnToMenu();
}

// All three are tested in one tick; the first that takes the click resets the debounce, which
// keeps the others from taking the same click.
void RunToggles() {
    for (const TToggle& toggle : kToggles) {
        const TMenuZone zone{kCheckBoxX, toggle.Y, kCheckBoxX + kCheckBoxSize, toggle.Y + kCheckBoxSize};
        // The counter must be above 20. An accepted click clears it and each tick's end raises it
        // by one, so the next click counts 21 ticks later at the earliest.
        if (!CursorInZone(zone) || !Clicked || ClickDelay <= kToggleClickDelay) continue;
        ClickDelay = 0;
        PlaySound("click");
        *toggle.Setting = !*toggle.Setting;
        if (toggle.Setting == &PlayMusic) MusicSwitched = true;
    }
}

void RunControls() {
    if (ButtonClicked(kChangeTop)) {
        KeyCaptureStep = 1;
        KeyCaptureOn = true;
    }
    // Only raises the flag; from the next tick on, the controls rest until it is lowered.
    if (ButtonClicked(kDefaultTop)) MessageBoxOpen = true;
    LeaveWithOk();
    RunToggles();
}

} // namespace

// The cursor is drawn after the controls and the prompt, and the console after the cursor, so each
// lies over what came before. ClickDelay rises even while a capture or a box holds the controls.
void DrawOptions() {
    BeginFrame(0x0FFFFFFF);
    DrawScreen();
    if (!MessageBoxOpen) {
        if (KeyCaptureOn)
            CaptureKeys();
        else
            RunControls();
    }
    DrawControlsPrompt();
    ++ClickDelay;
    DrawCursor();
    if (Console) Console->Draw(*PowerDraw);
    EndFrame();
}

void ResetOptions() {
    KeyCaptureOn = false;
    KeyCaptureStep = 0;
    MusicSwitched = false;
}
