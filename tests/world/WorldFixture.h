// The world on the headless renderer: every family empty, no map, daylight, zoom 1.0.
#pragma once

#include "tests/engine/EngineFixture.h"

#include "game/MapLoader.h"
#include "shell/Pending.h"
#include "world/MapObjects.h"
#include "world/World.h"

namespace zen::test {

class WorldFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetWorld();
        for (TTriggerRec& t : Triggers) t = {};
        for (TWallRec& w : Walls) w = {};
        MapObjectCount = 0;
        MapBackground = -1;
        SecondFloor = false;
        AlphaEffects = true;
        DevCollisions = false;
        LightPhase = 3;
        Darkness = 0;
        EffectsAmount = 1;
    }

    // Draws the world into a frame cleared to black and returns the primitives it drew.
    int DrawFrame() {
        draw.Clear(0);
        draw.BeginScene();
        const int before = draw.PrimitiveCount();
        DrawWorld();
        const int drawn = draw.PrimitiveCount() - before;
        draw.EndScene();
        return drawn;
    }

    // A 32×32 red floor of 50 × 50 tiles.
    void LayFloor() {
        MapBackground = 0;
        SetFloorImage(&floorTile, 50, 50);
    }

    static int Red(plat::TColor c) { return static_cast<int>(c & 0xFF); }

    plat::TAGFImage floorTile = MakeImage(32, 32, {0x0000FF});
    plat::TAGFImage crate = MakeImage(40, 40, {0xFF0000});
};

} // namespace zen::test
