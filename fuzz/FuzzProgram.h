// The whole program on the headless backend, started once per fuzzing process on a copy of
// the built game folder, as the scenario tests start it: the map loader then runs with every
// subsystem it calls.
#pragma once

#include "character/SaveGame.h"
#include "console/Console.h"
#include "engine/Services.h"
#include "fuzz/FuzzSupport.h"
#include "game/Dialogs.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/system/Application.h"
#include "platform/system/Rtl.h"
#include "shell/Main.h"
#include "shell/Screens.h"

#include <filesystem>
#include <memory>

namespace zen::fuzz {

inline plat::THeadlessBackend& Backend() {
    static plat::THeadlessBackend backend;
    return backend;
}

// The game folder of the running program, with a trailing '/'.
inline const std::string& StartProgram() {
    static const std::string root = [] {
        const std::string game = GameDir();
        const std::string root = ScratchFolder() + "game/";
        std::filesystem::create_directories(root);
        for (const char* part : {"Data", "System", "Maps", "Music"})
            std::filesystem::copy(game + part, root + part, std::filesystem::copy_options::recursive);
        plat::SetBackend(&Backend());
        plat::SetDecimalSeparator('.');
        ResetProgramState();
        ProgramFolderOverride = root;
        plat::Application.Title = "Zentharo";
        static TMainForm form;
        plat::Application.CreateForm(form);
        plat::Application.RunTicks(1); // the main menu's first tick loads the images
        return root;
    }();
    return root;
}

// The log and the console lines grow with every load, and the mixer's commands (each menu
// return loads the menu's music) wait for the audio device to take them; a long run must not
// run out of memory or disk for them, as the running game does not.
inline void BeginIteration(const std::string& root) {
    if (Console) Console->Lines.Clear();
    std::int16_t frames[2 * 64];
    Backend().PullAudio(frames, 64);
    std::error_code ignored;
    std::filesystem::remove(root + "Log.txt", ignored);
}

// The first campaign map, with its folder, copied as a custom scenario of the running program's
// game folder: the targets that feed one file of a map (a script, a dialog) play it on a map
// the game ships, reached as a player reaches a scenario. Its map name, for CurrentMap.
inline constexpr const char* kBaseScenario = "fuzzbase";
inline const std::string& BaseMapFolder() {
    static const std::string folder = [] {
        const std::string& root = StartProgram();
        const std::string scenarios = root + "Maps/CustomScenarious/";
        std::filesystem::copy_file(root + "Maps/Campaign/aircrash.map", scenarios + kBaseScenario + ".map",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(root + "Maps/Campaign/aircrash", scenarios + kBaseScenario,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        WriteBytes(scenarios + kBaseScenario + ".txt", std::string(kBaseScenario) + "\r\n");
        return scenarios + kBaseScenario + "/";
    }();
    return folder;
}

// A new custom game of Maps\CustomScenarious\<name>.txt; without a character name nothing is
// saved. The program is then on the game screen unless the start failed.
inline void StartScenario(const std::string& name, const std::string& character = "") {
    MessageBoxOpen = false;
    DialogOpen = false;
    CustomMode = true;
    SelectedName = name;
    PlayerName = character;
    SetScreen(kScreenGame);
}

// The ticks a player would see, then back to the main menu, as the next input starts from it.
inline void PlayAndLeave(int ticks) {
    plat::Application.RunTicks(ticks);
    MessageBoxOpen = false;
    DialogOpen = false;
    if (TheMainForm().CurrentScreen != kScreenMainMenu) ReturnToMenu();
}

} // namespace zen::fuzz
