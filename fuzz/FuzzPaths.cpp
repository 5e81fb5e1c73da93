// Names from outside (a map, script, dialog, save or console line) through the safe join and
// the resolver, in a game folder with folders of two cases and symbolic links leading in and
// out. The input's first part is the name; a second part is a file mask matched against it.
#include "fuzz/FuzzSupport.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct TFolders {
    TFolders() {
        const std::string scratch = zen::fuzz::ScratchFolder();
        Root = scratch + "game/";
        Outside = fs::weakly_canonical(scratch + "outside").string();
        zen::fuzz::WriteBytes(Root + "Maps/Campaign/aircrash.map", "map");
        zen::fuzz::WriteBytes(Root + "maps/campaign/AIRCRASH.MAP", "other case");
        zen::fuzz::WriteBytes(Root + "Save/hero.sav", "save");
        zen::fuzz::WriteBytes(scratch + "outside/secret.txt", "secret");
        fs::create_symlink(scratch + "outside", Root + "Maps/out");
        fs::create_symlink(scratch + "outside/secret.txt", Root + "Save/link.sav");
        fs::create_symlink(Root + "Maps/Campaign", Root + "Save/in");
        plat::SetGameRoot(Root);
    }
    std::string Root;
    std::string Outside; // canonical, without a trailing '/'
};

bool LeadsOutside(const std::string& resolved, const std::string& outside) {
    std::error_code error;
    const std::string real = fs::weakly_canonical(resolved, error).string();
    if (error) return false; // a name the file system refuses reaches nothing
    return real == outside || real.starts_with(outside + "/");
}

void TryName(const TFolders& folders, const std::string& path) {
    const std::optional<std::string> resolved = plat::ResolvePath(path);
    if (resolved && LeadsOutside(*resolved, folders.Outside))
        zen::fuzz::Broken("no name resolves to a file outside the game folder");
    if (plat::FileExists(path)) {
        try {
            if (plat::LoadTextLines(path) == std::vector<std::string>{"secret"})
                zen::fuzz::Broken("no name reads the file outside");
        } catch (const plat::EInOutError&) {
        }
    }
    plat::DirectoryExists(path);
    plat::ListDirectory(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TFolders folders;
    const std::vector<std::string_view> parts = zen::fuzz::SplitParts(zen::fuzz::AsText(data, size));
    const std::string name(parts[0]);
    const std::string joined = plat::SafeJoin(folders.Root + "Maps", name);
    if (!joined.empty() && !plat::IsSafeName(name)) zen::fuzz::Broken("the safe join takes only safe names");
    if (!joined.empty()) TryName(folders, joined);
    TryName(folders, name); // a path as the game writes it, absolute or not
    plat::ExtractFileName(name);
    if (parts.size() > 1) plat::MatchesMask(name, parts[1]);
    return 0;
}
