// A save game, loaded as CONTINUE loads it: the check, the character, the items and their
// pictures, and the map the save names, then a few ticks of play. A save this game then writes
// of the loaded character must load again.
#include "character/SaveFile.h"
#include "character/SaveGame.h"
#include "fuzz/FuzzProgram.h"
#include "platform/system/Files.h"

namespace {

constexpr const char* kName = "Fuzz";
constexpr int kTicks = 3;

void CheckSavedAgain(const std::string& root) {
    if (TheMainForm().CurrentScreen != kScreenGame || PlayerName != kName) return;
    SaveGame();
    plat::TBytes bytes;
    if (!plat::ReadFileBytes(root + "Save/" + kName + ".sav", bytes)) return;
    if (!SaveFileFault(bytes).empty()) zen::fuzz::Broken("a save of a loaded character loads again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    zen::fuzz::WriteBytes(root + "Save/" + kName + ".sav", zen::fuzz::AsText(data, size));
    MessageBoxOpen = false;
    ContinueMode = true;
    SelectedName = kName;
    SetScreen(kScreenGame);
    CheckSavedAgain(root);
    zen::fuzz::PlayAndLeave(kTicks);
    return 0;
}
