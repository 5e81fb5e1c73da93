// One world tick of a survival game at its full enemy load: 400 roused enemies, every one off
// screen, and in survival every one of them acts, homes on the player and steps.
#include "bench/GameCopy.h"
#include "game/MapLoader.h"
#include "platform/system/Files.h"
#include "shell/Screens.h"
#include "world/Enemies.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kKinds[] = {"bug",    "fly",     "nightfly", "krall", "bull",
                              "skardg", "lyagush", "brut",     "slith"};

// A ring of places outside the view, so no attack box and no shot is ever reached.
int RingX(int n) {
    return n % 2 == 0 ? -400 - n * 7 % 900 : 1000 + n * 11 % 900;
}
int RingY(int n) {
    return -300 + n * 13 % 1200;
}

void PlaceEnemies() {
    for (int n = 1; n <= kMaxEnemies; ++n) {
        TSprite& enemy = Enemies[n];
        enemy.X = RingX(n);
        enemy.Y = RingY(n);
        enemy.Rect = EnemyBox(n, true);
        enemy.Flag2 = 0;
        EnemyState[n] = 1 + n % 2;
    }
}

void BM_SurvivalTickWith400EnemiesActingOffScreen(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    LoadMap("Survive\\arena");
    ResetWorld();
    SurvivalMode = true;
    Player.Active = true;
    for (int n = 1; FreeSlot(Enemies) != 0; ++n)
        AddEnemy(RingX(n), RingY(n), n * 10, 1, kKinds[n % 9], n % 40);
    for (auto _ : state) {
        state.PauseTiming();
        PlaceEnemies();
        state.ResumeTiming();
        UpdateWorld();
        benchmark::DoNotOptimize(Enemies[kMaxEnemies].X);
    }
    int acting = 0;
    for (int n = 1; n <= kMaxEnemies; ++n) acting += Enemies[n].Active && Enemies[n].DelayCounter > 0 ? 1 : 0;
    state.counters["acting"] = acting;
}
BENCHMARK(BM_SurvivalTickWith400EnemiesActingOffScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
