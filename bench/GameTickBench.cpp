// One whole game tick on the campaign's first map: the player's control with a key held,
// the world update and draw, and the frame's clocks and overlays, against the 30.3 ms a
// tick may take.
#include "bench/GameCopy.h"
#include "engine/Services.h"
#include "engine/Settings.h"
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

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace zentest::scancodes;

// Up for a second, down for a second, so the player walks the same stretch of the map.
void HoldWalkKey(plat::THeadlessBackend& backend, int tick) {
    const bool up = (tick / 33) % 2 == 0;
    backend.SetKey(kScanW, up);
    backend.SetKey(kScanS, !up);
}

void BM_GameTickOnTheFirstMap(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    CampaignMode = true;
    SetScreen(kScreenGame);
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

} // namespace

BENCHMARK_MAIN();
