// The script lines of a map's header and of its triggers, in a map the game ships: the input's
// first eleven lines are the header's, run by the map load, and every further eleven the lines
// of one more trigger laid over the player, so that it fires in the first world ticks.
#include "fuzz/FuzzProgram.h"
#include "game/MapFile.h"
#include "platform/system/Files.h"

#include <algorithm>

namespace {

constexpr const char* kScenario = "fuzzlines";
constexpr int kTicks = 4;

const TMapFile& BaseMap() {
    static const TMapFile map = [] {
        plat::TBytes bytes;
        if (!plat::ReadFileBytes(zen::fuzz::StartProgram() + "Maps/Campaign/aircrash.map", bytes))
            zen::fuzz::Broken("the shipped map can be read");
        plat::TRecordReader reader(bytes);
        TMapFile read;
        ReadMapFile(reader, read);
        return read;
    }();
    return map;
}

// Lines longer than the file's field cannot be stored; the map keeps their start.
void Fill(TMapScript& script, const std::vector<std::string>& lines, std::size_t from) {
    for (int i = 1; i <= kMapScriptLines; ++i) {
        const std::size_t at = from + static_cast<std::size_t>(i - 1);
        script[static_cast<std::size_t>(i)] =
            at < lines.size() ? lines[at].substr(0, kMapScriptLineLength) : "";
    }
}

TMapFile MapWithLines(const std::vector<std::string>& lines) {
    TMapFile map = BaseMap();
    Fill(map.Header.Script, lines, 0);
    for (int t = 1; t <= kMaxTriggers; ++t) {
        const std::size_t from = static_cast<std::size_t>(t) * kMapScriptLines;
        if (from >= lines.size()) break;
        TTriggerRec& trigger = map.Triggers[static_cast<std::size_t>(t)];
        trigger = TTriggerRec{1, 300, 200, 200, 200, {}};
        Fill(trigger.Script, lines, from);
    }
    return map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    const TMapFile map = MapWithLines(plat::SplitTextLines(zen::fuzz::AsText(data, size)));
    const plat::TBytes bytes = WriteMapFile(map);
    const std::string scenarios = root + "Maps/CustomScenarious/";
    zen::fuzz::WriteBytes(scenarios + kScenario + ".map",
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    zen::fuzz::WriteBytes(scenarios + kScenario + ".txt", std::string(kScenario) + "\r\n");
    zen::fuzz::StartScenario(kScenario);
    zen::fuzz::PlayAndLeave(kTicks);
    return 0;
}
