// Whole game ticks on the campaign's first map, against the 30.3 ms a tick may take: the
// player's control with a key held, the world update and draw, and the frame's clocks and
// overlays; and the map as a player walks it, tick after tick of the whole program.
#include "bench/GameCopy.h"
#include "character/SaveGame.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/input/PowerInput.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "shell/GameFrame.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/support/ScanCodes.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace zentest::scancodes;

// Up for a second, down for a second, so the player walks the same stretch of the map.
void HoldWalkKey(plat::THeadlessBackend& backend, int tick) {
    const bool up = (tick / 33) % 2 == 0;
    backend.SetKey(kScanW, up);
    backend.SetKey(kScanS, !up);
}

// The campaign's first map, as the name box starts it.
void StartTheCampaign() {
    CampaignMode = true;
    PlayerName = "bench"; // without a name the first save fails and its box stops the game
    SetScreen(kScreenGame);
}

void BM_GameTickOnTheFirstMap(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    StartTheCampaign();
    plat::Application.RunTicks(1);
    AlphaEffects = true;
    int tick = 0;
    for (auto _ : state) {
        HoldWalkKey(program.Backend, tick++);
        PowerInput->Update();
        DrawGameFrame();
        benchmark::DoNotOptimize(PowerDraw->PrimitiveCount());
    }
}
BENCHMARK(BM_GameTickOnTheFirstMap)->Unit(benchmark::kMillisecond);

// A square, a second a side, as the program's walking bench walks it.
void HoldSquareKey(plat::THeadlessBackend& backend, int tick) {
    constexpr std::array<int, 4> kKeys{kScanW, kScanD, kScanS, kScanA};
    const int side = (tick / 33) % 4;
    for (int k = 0; k < 4; ++k) backend.SetKey(kKeys[k], k == side);
}

// The campaign's first map as a player walks it: started under a name, its opening box and
// dialog closed, the player immortal, the camera zoomed out as walking zooms it. Each iteration
// is a whole program tick: input, update, frame and its present to the headless backend.
// rest_ms idles the program that long before each tick, untimed, as the program waits for its
// next tick in play: the tick then finds less of its code and data still in the caches.
void BM_GameTickWalkingOnTheFirstMap(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    StartTheCampaign();
    Console->Execute("gosu");
    PowerDraw->DrawThreads = static_cast<int>(state.range(0));
    // by_cost:0 hands every frame to all the threads, however light.
    if (state.range(1) == 0) PowerDraw->DrawCostPerThread = 0;
    int tick = 0;
    // The opening trigger's box and the player's dialog come in the first ticks.
    for (; tick < 200; ++tick) {
        MessageBoxOpen = false;
        DialogOpen = false;
        HoldSquareKey(program.Backend, tick);
        plat::Application.RunTicks(1);
    }
    const int rest = static_cast<int>(state.range(2));
    for (auto _ : state) {
        if (rest > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(rest));
            state.ResumeTiming();
        }
        HoldSquareKey(program.Backend, tick++);
        plat::Application.RunTicks(1);
    }
    state.counters["zoom"] = static_cast<double>(Zoom);
}
// The CPU time is the whole program's, the drawing threads' included.
BENCHMARK(BM_GameTickWalkingOnTheFirstMap)
    ->ArgNames({"threads", "by_cost", "rest_ms"})
    ->Args({1, 1, 0})
    ->Args({1, 1, 29})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Args({4, 1, 0})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
