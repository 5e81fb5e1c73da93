// One world tick, update and draw, on the campaign's first map with the scenery family full:
// the cost the 30.3 ms tick has to hold.
#include "bench/GameCopy.h"
#include "engine/Draw.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "shell/Main.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Every free scenery slot takes a copy of the map's own objects, so all 1,000 are visited.
void FillMapObjects() {
    const int used = MapObjectCount;
    for (int i = 1; FreeSlot(MapObjects) != 0 && used > 0; i = i % used + 1) {
        const TSprite& o = MapObjects[i];
        AddMapObject(o.Image, static_cast<int>(o.X), static_cast<int>(o.Y), o.LastPattern, o.Speed, o.Flag);
    }
    MapObjectCount = kMaxMapObjects;
}

void BM_WorldTickOnTheFirstMap(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    LoadMap("Campaign\\aircrash");
    FillMapObjects();
    AlphaEffects = true;
    GunFire.Active = true;
    int step = 1;
    for (auto _ : state) {
        ScrollDX = ScrollDY = step;
        step = -step;
        UpdateWorld();
        BeginFrame(0);
        DrawWorld();
        PowerDraw->EndScene();
        benchmark::DoNotOptimize(PowerDraw->PrimitiveCount());
    }
}
BENCHMARK(BM_WorldTickOnTheFirstMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
