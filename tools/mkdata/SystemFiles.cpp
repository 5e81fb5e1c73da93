// System/PDrawEx.dll and the folders the game expects to find rather than create.
#include "tools/mkdata/MkData.h"

#include <fstream>
#include <stdexcept>

namespace mkdata {

namespace {

// Start-up only checks that this file exists (it named the renderer's support library once);
// it is plain text so nothing ever mistakes it for code.
constexpr const char* kSupportFileText =
    "Zentharo support file.\r\n"
    "This is a data file, not a library: start-up only checks that it is present.\r\n";

} // namespace

void BuildSystemFiles(const TBuildContext& context) {
    const std::filesystem::path system = context.GameDir / "System";
    std::filesystem::create_directories(system);
    const std::filesystem::path dll = system / "PDrawEx.dll";
    std::ofstream out(dll, std::ios::binary | std::ios::trunc);
    out << kSupportFileText;
    if (!out) throw std::runtime_error("cannot write " + dll.string());

    // Saving and the survival records write into these folders but never make them.
    for (const char* folder : {"Save", "Maps/Survive/Records", "Maps/CustomScenarious"}) {
        std::filesystem::create_directories(context.GameDir / folder);
    }
}

} // namespace mkdata
