// The player on the headless engine: an empty world, a fresh character, the player alive at
// the centre, and the named sounds the player's routines play, so their calls are recorded.
#pragma once

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/Skills.h"
#include "engine/Engine.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "shell/GameFrame.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/ScanCodes.h"
#include "world/MapObjects.h"
#include "world/Player.h"
#include "world/World.h"

namespace zen::test {

using namespace zentest::scancodes;

class PlayerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name :
             {"Player_death", "Pain0", "Pain1", "Pain2", "Pain3", "reload", "reloaddone", "click"})
            AddWave(name);
        ResetGame();
    }
    // The game state alone, for tables that start each row afresh.
    void ResetGame() {
        ResetProgramState();
        GamePath = folder.Path();
        WeaponType = 3;
        InitPlayer();
        Player.Life = 100;
        CampaignMode = true;
    }
    void AddWave(const std::string& name) {
        plat::TSoundPackEntry wave;
        wave.Name = name;
        wave.Samples.assign(16, 0);
        waves.Items.Add(wave);
    }
    void Hold(std::initializer_list<int> codes) {
        input.Keys = {};
        for (int code : codes) input.Keys[static_cast<std::size_t>(code)] = true;
    }
    // A box of the world on the player's (370, 270, 62, 60).
    static plat::TRect OnThePlayer() { return plat::Bounds(380, 280, 20, 20); }
    static plat::TRect AwayFromThePlayer() { return plat::Bounds(10, 10, 20, 20); }
};

} // namespace zen::test
