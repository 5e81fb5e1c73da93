// Music/*.mic: the three pieces as tracker modules. The game tries a file as a module first,
// so a module keeps the pieces small and lets the menu and the game restart them at the end.
#include "tools/mkdata/MkData.h"
#include "tools/mkdata/MusicCompose.h"

#include <fstream>
#include <stdexcept>

namespace mkdata {

namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void BuildMusic(const TBuildContext& context) {
    const std::filesystem::path folder = context.GameDir / "Music";
    std::filesystem::create_directories(folder);
    WriteBytes(folder / "Menu.mic", EncodeModule(ComposeMenuTheme()));
    WriteBytes(folder / "Game.mic", EncodeModule(ComposeGameTheme()));
    WriteBytes(folder / "Authors.mic", EncodeModule(ComposeAuthorsTheme()));
}

} // namespace mkdata
