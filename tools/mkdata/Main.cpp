// mkdata [--content DIR] [--out GAMEDIR] [--contact-sheet FILE.png]
#include "tools/mkdata/MkData.h"

#include <cstdio>
#include <exception>
#include <string_view>

int main(int argc, char** argv) {
    // Used for whatever the command line leaves out; both are relative to the working directory.
    mkdata::TBuildContext context{"game", "content"};
    std::filesystem::path contactSheet;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last without its value matches no branch and ends in the usage text with
        // exit code 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--content" && hasValue) {
            context.ContentDir = argv[++i];
        } else if (arg == "--out" && hasValue) {
            context.GameDir = argv[++i];
        } else if (arg == "--contact-sheet" && hasValue) {
            contactSheet = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: mkdata [--content DIR] [--out GAMEDIR] [--contact-sheet FILE.png]\n");
            return 2;
        }
    }
    try {
        // Asking for a contact sheet does only that: the game folder isn't built in the same run.
        if (!contactSheet.empty()) {
            mkdata::WriteContactSheet(context, contactSheet);
            return 0;
        }
        std::filesystem::create_directories(context.GameDir);
        mkdata::BuildSystemFiles(context);
        // The archives have to exist before the maps are built, because the map checks read
        // picture sizes back from them through ArchiveArt.
        mkdata::BuildImageArchives(context);
        mkdata::BuildFonts(context);
        mkdata::BuildSounds(context);
        mkdata::BuildMusic(context);
        mkdata::BuildMaps(context);
        mkdata::BuildSaves(context);
    } catch (const std::exception& error) {
        // Any build step reports failure by throwing; the steps after it are skipped and the exit
        // code is 1.
        std::fprintf(stderr, "mkdata: %s\n", error.what());
        return 1;
    }
    return 0;
}
