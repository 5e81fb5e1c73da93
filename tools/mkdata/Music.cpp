// Music/*.mic: the three pieces as tracker modules. The game tries a file as a module first,
// so a module keeps the pieces small and lets the menu and the game restart them at the end.
#include "tools/mkdata/BuildFiles.h"
#include "tools/mkdata/MkData.h"
#include "tools/mkdata/MusicCompose.h"

namespace mkdata {

void BuildMusic(const TBuildContext& context) {
    const std::filesystem::path folder = context.GameDir / "Music";
    WriteFile(folder / "Menu.mic", EncodeModule(ComposeMenuTheme()));
    WriteFile(folder / "Game.mic", EncodeModule(ComposeGameTheme()));
    WriteFile(folder / "Authors.mic", EncodeModule(ComposeAuthorsTheme()));
}

} // namespace mkdata
