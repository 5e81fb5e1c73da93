// Config.ini through the options screen: the input's first part is Config.ini, read as the
// start-up reads it; its second part, when present, is what the player does on the options
// screen, one action a byte (see Act); then the settings are written back as shutdown writes
// them, and they read back as the screen left them.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "fuzz/FuzzProgram.h"
#include "shell/Startup.h"

#include <array>

namespace {

constexpr std::size_t kMaxActions = 12;
// A click is the release of the button; the screen's debounce takes the next one 31 ticks on.
constexpr int kTicksAfterClick = 31;

void Click(int x, int y) {
    MousePos = {x, y};
    zen::fuzz::Backend().SetMouseButton(0, true);
    plat::Application.RunTicks(1);
    zen::fuzz::Backend().SetMouseButton(0, false);
    plat::Application.RunTicks(kTicksAfterClick);
}

void PressKey(int scanCode) {
    zen::fuzz::Backend().SetKey(scanCode, true);
    plat::Application.RunTicks(kTicksAfterClick);
    zen::fuzz::Backend().SetKey(scanCode, false);
    plat::Application.RunTicks(1);
}

// The low three bits choose the control, the rest the key a capture step is given.
void Act(std::uint8_t action) {
    switch (action % 8) {
    case 0:
        return Click(400, 318); // Change Controls
    case 1:
        return Click(400, 355); // Default Controls
    case 2:
        return Click(487, 397); // the three check boxes
    case 3:
        return Click(487, 417);
    case 4:
        return Click(487, 437);
    case 5:
        return Click(342, 320); // Yes of the default-controls prompt
    case 6:
        return PressKey(action / 8 + 1); // scan codes 1 to 32, Escape among them
    default:
        return Click(398, 480); // OK
    }
}

struct TShown {
    std::array<std::string, 8> Keys;
    std::array<bool, 3> Flags;
    friend bool operator==(const TShown&, const TShown&) = default;
};

TShown Shown() {
    return {{KeyLeft, KeyRight, KeyForward, KeyBackward, KeyRun, KeyChangeSkill, KeyReload, KeyGameMenu},
            {PlayMusic, DynamicControls, DynamicCamera}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    const std::vector<std::string_view> parts = zen::fuzz::SplitParts(zen::fuzz::AsText(data, size));
    zen::fuzz::WriteBytes(GamePath + "Config.ini", parts[0]);
    ReadSettings();
    MessageBoxOpen = false;
    SetScreen(kScreenOptions);
    plat::Application.RunTicks(1);
    if (parts.size() > 1) {
        const std::string_view actions = parts[1].substr(0, kMaxActions);
        for (const char action : actions) Act(static_cast<std::uint8_t>(action));
    }
    if (TheMainForm().CurrentScreen != kScreenMainMenu) ReturnToMenu();
    const TShown left = Shown();
    WriteConfig();
    ReadSettings();
    if (!(Shown() == left)) zen::fuzz::Broken("the settings written at shutdown read back as they were");
    MessageBoxOpen = false;
    return 0;
}
