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
#include "tests/support/CrowdedFight.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/MapObjects.h"
#include "world/Remains.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

// What a combat tick moves: the enemies with their states and timers, the bullets and the
// player. Put back before every iteration, so every iteration meets the same crowd on screen
// however many iterations the harness picks.
struct TCombatLoad {
    TFamily<kMaxEnemies> enemies = Enemies;
    std::array<std::int32_t, kMaxEnemies + 1> state = EnemyState;
    std::array<std::int32_t, kMaxEnemies + 1> homeTimer = EnemyHomeTimer;
    std::array<std::int32_t, kMaxEnemies + 1> turnTimer = EnemyTurnTimer;
    std::array<bool, kMaxEnemies + 1> fled = EnemyFled;
    TFamily<kMaxBullets> bullets = Bullets;
    TSprite player = Player;
    int offsetX = WorldOffsetX;
    int offsetY = WorldOffsetY;

    void Restore() const {
        Enemies = enemies;
        EnemyState = state;
        EnemyHomeTimer = homeTimer;
        EnemyTurnTimer = turnTimer;
        EnemyFled = fled;
        Bullets = bullets;
        Player = player;
        WorldOffsetX = offsetX;
        WorldOffsetY = offsetY;
    }
};

int EnemiesOnScreen() {
    int count = 0;
    for (int i = 1; i <= kMaxEnemies; ++i) {
        const TSprite& e = Enemies[i];
        count += e.Active && e.X > -64 && e.X < 864 && e.Y > -64 && e.Y < 664 ? 1 : 0;
    }
    return count;
}

// 400 enemies on screen, each testing itself against a full family of bullets in flight that
// touch none of them, among every debris family full; updated and drawn as one tick.
void BM_FullCombatTick(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    LoadMap("Campaign\\aircrash");
    AlphaEffects = true;
    zentest::FillEnemies();
    for (int j = 1; j <= kMaxBullets; ++j) {
        Bullets[j].Active = true;
        Bullets[j].Rect = plat::Bounds(-100 - j, -100, 4, 4);
        BulletOwner[j] = "player";
    }
    const TCombatLoad load;
    // Arg 0 draws every sprite span whole, for the ratio against cutting their clear ends.
    PowerDraw->CutClearSpans = state.range(0) != 0;
    PowerDraw->DrawThreads = static_cast<int>(state.range(1));
    int step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        load.Restore();
        zentest::FillDebris();
        state.ResumeTiming();
        ScrollDX = ScrollDY = step;
        step = -step;
        UpdateWorld();
        BeginFrame(0);
        DrawWorld();
        PowerDraw->EndScene();
        benchmark::DoNotOptimize(PowerDraw->PrimitiveCount());
    }
    // After the last iteration's tick: the crowd is still on screen, not walked off it.
    state.counters["on_screen"] = EnemiesOnScreen();
}
// Timed by the clock on the wall: the drawing threads' time is part of the tick.
BENCHMARK(BM_FullCombatTick)
    ->ArgNames({"cut", "threads"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
