// A custom scenario file, started as a player starts one, with a character name so that the
// map load saves the character. Whatever plain name the file's first line gives, the map is
// there under that name (a copy of a map the game ships), so the load and its autosave run;
// the save the game wrote must then load again.
#include "character/SaveFile.h"
#include "fuzz/FuzzProgram.h"
#include "platform/system/Files.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kScenario = "fuzz";
constexpr const char* kName = "Fuzz";
constexpr int kTicks = 3;
constexpr std::size_t kMaxMapName = 60;

// A name that stays a single file of the scenario folder in the scratch copy.
bool CanCopyMapAs(const std::string& name) {
    return !name.empty() && name.size() <= kMaxMapName && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

void OfferMap(const std::string& scenarios, std::string_view text) {
    const std::vector<std::string> lines = plat::SplitTextLines(text);
    if (lines.empty() || !CanCopyMapAs(lines[0])) return;
    std::error_code ignored;
    std::filesystem::copy_file(zen::fuzz::StartProgram() + "Maps/Campaign/aircrash.map",
                               scenarios + lines[0] + ".map",
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    const std::string scenarios = root + "Maps/CustomScenarious/";
    const std::string save = root + "Save/" + kName + ".sav";
    std::error_code ignored;
    std::filesystem::remove(save, ignored);
    zen::fuzz::WriteBytes(scenarios + kScenario + ".txt", zen::fuzz::AsText(data, size));
    OfferMap(scenarios, zen::fuzz::AsText(data, size));
    zen::fuzz::StartScenario(kScenario, kName);
    plat::TBytes bytes;
    if (plat::ReadFileBytes(save, bytes) && !SaveFileFault(bytes).empty())
        zen::fuzz::Broken("the save of a map load loads again");
    zen::fuzz::PlayAndLeave(kTicks);
    return 0;
}
