// The whole program on the headless backend: a game folder in a scratch directory, the form
// created as the application creates it, ticks stepped by hand, and the shutdown on demand.
#pragma once

#include "character/SaveGame.h"
#include "engine/Engine.h"
#include "engine/Services.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "platform/audio/SoundPack.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/GameCopy.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace zen::test {

inline std::vector<std::string> Filler(const std::string& prefix, int count, std::vector<std::string> first) {
    for (int i = static_cast<int>(first.size()); i < count; ++i) first.push_back(prefix + std::to_string(i));
    return first;
}

// The files start-up looks for, small: four archives of the record counts the game was
// made with, the sound pack, the two fonts and the support file.
inline void WriteFixtureGame(const std::string& root) {
    std::filesystem::create_directories(root + "Data");
    std::filesystem::create_directories(root + "System");
    WriteImageArchive(
        root + "Data/GraphMain.pak",
        Filler("main", 136,
               {"MenuBack", "MainMenu", "Cursor", "Gamecur", "GunFire", "gun_3", "status", "status2",
                "skillselect", "Bullet", "Plasma", "gamemenu", "trading", "MessageBlend"}),
        "KRAV");
    WriteImageArchive(root + "Data/Models.pak", Filler("model", 27, {"Player"}), "KRAVM");
    WriteImageArchive(root + "Data/MapObjects.pak", Filler("", 79, {}), "KRAVO");
    WriteImageArchive(root + "Data/Effects.pak",
                      Filler("effect", 15, {"smoke", "lightbig", "light", "lightsmall"}), "");
    plat::TSoundPackEntry click;
    click.Name = "click";
    click.Samples.assign(64, 0);
    plat::TSoundPackEntry error = click;
    error.Name = "Error";
    ASSERT_TRUE(plat::SaveSoundPack(root + "Data/Sound.pak", {click, error}));
    WriteSquareFont(root + "System/Techno7.fnt", 3);
    WriteSquareFont(root + "System/Techno14.fnt", 6);
    std::ofstream(root + "System/PDrawEx.dll") << "support";
    // Pieces the music library takes for neither module nor stream: the screens find their
    // files and play nothing.
    std::filesystem::create_directories(root + "Music");
    for (const char* piece : {"Menu", "Game", "Authors"})
        std::ofstream(root + "Music/" + piece + ".mic") << "music";
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetBackend(&backend);
        plat::SetDecimalSeparator('.');
        ResetProgramState();
        ProgramFolderOverride = folder.Path();
        WriteFixtureGame(folder.Path());
    }

    void TearDown() override {
        if (form && !plat::Application.Finished()) Quit();
        form.reset();
        ProgramFolderOverride.clear();
        plat::SetGameRoot("");
        plat::SetBackend(nullptr);
    }

    const std::string& Root() const { return folder.Path(); }

    void WriteConfig(const std::string& text) const { std::ofstream(Root() + "Config.ini") << text; }

    void Start() {
        plat::Application.Title = "Zentharo";
        form = std::make_unique<TMainForm>();
        plat::Application.CreateForm(*form);
    }

    void Tick(int count = 1) { plat::Application.RunTicks(count); }

    // The program on these folders of the built game, past its first menu tick, which loads
    // the images.
    void StartOnTheBuiltGame(std::initializer_list<const char*> parts) {
        zentest::CopyBuiltGame(Root(), parts);
        Start();
        Tick();
    }

    // The window's close: the loop ends and the form's shutdown runs.
    void Quit() {
        if (!plat::Application.Terminated()) form->Close();
        plat::Application.ProcessTick();
    }

    std::vector<std::string> Log() const { return LogMessages(Root()); }
    std::string Config() const { return folder.ReadFile("Config.ini"); }

    TScratchFolder folder;
    plat::THeadlessBackend backend;
    std::unique_ptr<TMainForm> form;
};

// A new campaign on its first map as a player meets it, in the program a ProgramRun started on
// root: the built maps beside it, the name the name box leaves, the game screen entered and one
// tick run, and the opening trigger's message box and the player's first words read, so the
// world moves again.
inline void EnterFirstCampaignMap(const std::string& root) {
    zentest::CopyBuiltGame(root, {"Maps"});
    CampaignMode = true;
    PlayerName = "Player"; // as the name box leaves it, so the map load's save has its file
    SetScreen(kScreenGame);
    plat::Application.RunTicks(1);
    ASSERT_EQ(CurrentMap, "Campaign\\aircrash");
    ASSERT_TRUE(Player.Active);
    ASSERT_TRUE(MessageBoxOpen && DialogOpen);
    MessageBoxOpen = false;
    DialogOpen = false;
}

} // namespace zen::test
