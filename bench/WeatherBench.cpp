// One whole game tick on the campaign's first map in the heaviest weather the console can
// make: rain at intensity 20 (the longest streaks, out to the screen's edges), fog at its
// thickest, full darkness and the clouds over it; beside the same tick in clear daylight.
#include "bench/GameCopy.h"
#include "console/Console.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Weather.h"
#include "platform/input/PowerInput.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "shell/GameFrame.h"
#include "shell/Screens.h"

#include <benchmark/benchmark.h>

namespace {

void RunGameTicks(benchmark::State& state, bool heavyWeather) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    CampaignMode = true;
    SetScreen(kScreenGame);
    plat::Application.RunTicks(1);
    AlphaEffects = true;
    if (heavyWeather) {
        for (const char* line : {"gm_rain 20", "gm_fog 254"}) Console->Execute(line);
        for (int i = 0; i < 40; ++i) UpdateRain(RainIntensity); // every streak lit and under way
    }
    for (auto _ : state) {
        if (heavyWeather) {
            DayNightOn = false;
            Darkness = 190;
        }
        PowerInput->Update();
        DrawGameFrame();
        benchmark::DoNotOptimize(PowerDraw->PrimitiveCount());
    }
}

void BM_GameTickInClearDaylight(benchmark::State& state) {
    RunGameTicks(state, false);
}
BENCHMARK(BM_GameTickInClearDaylight)->Unit(benchmark::kMillisecond);

void BM_GameTickInRainFogAndDarkness(benchmark::State& state) {
    RunGameTicks(state, true);
}
BENCHMARK(BM_GameTickInRainFogAndDarkness)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
