// A fire fight's shots on the campaign's first map at night: all 50 bullets and all 20 plasma
// balls in flight with their lights, moved and drawn once per tick.
#include "bench/GameCopy.h"
#include "engine/Draw.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "game/Weather.h"
#include "platform/render/PowerDraw.h"
#include "world/Shots.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace {

// Shots spread over the clearing round the start, heading every way.
void FillTheShots() {
    for (int i = 0; i < kMaxBullets; ++i)
        AddBullet(250 + (i * 37) % 300, 230 + (i * 53) % 200, (i * 29) % 360, 18, "player", 0, i % 10 == 0);
    for (int i = 0; i < kMaxPlasma; ++i)
        AddPlasma(260 + (i * 41) % 280, 240 + (i * 67) % 180, (i * 47) % 360, "player", 0, 1);
}

void BM_ShotsMovedAndDrawnPerTick(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    LoadMap("Campaign\\aircrash");
    AlphaEffects = true;
    LightPhase = 1; // the bullets' lights show at night
    WeaponType = 10;
    FillTheShots();
    const TFamily<kMaxBullets> bullets = Bullets;
    const TFamily<kMaxPlasma> plasma = Plasma;
    for (auto _ : state) {
        // Every tick starts from the same full families, so none leaves the count.
        Bullets = bullets;
        Plasma = plasma;
        MoveBullets();
        MovePlasma();
        BeginFrame(0);
        DrawBullets();
        DrawPlasma();
        PowerDraw->EndScene();
        benchmark::DoNotOptimize(PowerDraw->PrimitiveCount());
    }
    state.counters["primitives"] = PowerDraw->PrimitiveCount();
}
BENCHMARK(BM_ShotsMovedAndDrawnPerTick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
