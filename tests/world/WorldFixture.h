// The world on the headless renderer: every family empty, no map, daylight, zoom 1.0.
#pragma once

#include "tests/engine/EngineFixture.h"

#include "game/MapLoader.h"
#include "game/Weather.h"
#include "shell/Main.h"
#include "world/MapObjects.h"
#include "world/World.h"

namespace zen::test {

class WorldFixture : public EngineFixture {
protected:
    void SetUp() override {
        ResetProgramState();
        EngineFixture::SetUp();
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
