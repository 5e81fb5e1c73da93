// The game folder the content builder made (ZEN_GAME_DIR, given by zen_test's GAME_DIR), and
// copies of it for tests and benchmarks that run the program: a run writes its log, settings
// and screenshots beside the program, so it never runs on the built folder itself.
// A missing game folder is an error, never a skip: a broken content build must not turn into
// a green run.
#pragma once

#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#ifndef ZEN_GAME_DIR
#error "ZEN_GAME_DIR is not defined: give the test folder's zen_test the GAME_DIR option"
#endif

namespace zentest {

// With a trailing '/'. Throws when the content builder has not written the folder.
inline std::string BuiltGameFolder() {
    const std::string game = ZEN_GAME_DIR "/";
    if (!std::filesystem::exists(game + "Data/GraphMain.pak"))
        throw std::runtime_error("no game folder built at " + game + " (the game_data target builds it)");
    return game;
}

// The named folders of the built game ("Data", "System", "Music", "Maps") copied into `root`
// (with a trailing '/'), in place of any folder of that name there.
inline void CopyBuiltGame(const std::string& root, std::initializer_list<const char*> parts) {
    const std::string game = BuiltGameFolder();
    for (const char* part : parts) {
        std::filesystem::remove_all(root + part);
        std::filesystem::copy(game + part, root + part, std::filesystem::copy_options::recursive);
    }
}

} // namespace zentest
