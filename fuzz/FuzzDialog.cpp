// A dialog of a map, opened as a script or an NPC opens one, then clicked through: each OK runs
// what the dialog names next (a script file, the next dialog or the end of the game).
#include "engine/Input.h"
#include "fuzz/FuzzProgram.h"
#include "game/Dialogs.h"

namespace {

constexpr int kClicks = 3;
// Enough ticks between two presses of OK for the window to take the second.
constexpr int kTicksPerClick = 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    const std::string& folder = zen::fuzz::BaseMapFolder();
    zen::fuzz::BeginIteration(root);
    zen::fuzz::WriteBytes(folder + "Dialogs/fuzz.txt", zen::fuzz::AsText(data, size));
    zen::fuzz::StartScenario(zen::fuzz::kBaseScenario);
    if (TheMainForm().CurrentScreen == kScreenGame) LoadDialog("fuzz");
    for (int click = 0; click < kClicks && DialogOpen; ++click) {
        MousePos = {400, 375}; // on OK
        zen::fuzz::Backend().SetMouseButton(0, true);
        plat::Application.RunTicks(kTicksPerClick);
        zen::fuzz::Backend().SetMouseButton(0, false);
        plat::Application.RunTicks(1);
    }
    zen::fuzz::PlayAndLeave(1);
    return 0;
}
