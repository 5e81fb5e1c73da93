// Resolves paths under a game root the way the file calls of the game do, for a test that watches the
// process from outside (its system calls traced). One line a path on stdout: whether it
// resolved, is a file, is a folder, the bytes read, the entries listed.
// Usage: resolve_probe ROOT PATH...   (ROOT "-": no game root)
#include "platform/system/Files.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string root = argv[1];
    plat::SetGameRoot(root == "-" ? "" : root);
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        std::vector<std::uint8_t> bytes;
        const bool read = plat::ReadFileBytes(path, bytes);
        std::printf("%d %d %d %zu %zu\n", plat::ResolvePath(path).has_value() ? 1 : 0,
                    plat::FileExists(path) ? 1 : 0, plat::DirectoryExists(path) ? 1 : 0,
                    read ? bytes.size() : 0, plat::ListDirectory(path).size());
    }
    return 0;
}
