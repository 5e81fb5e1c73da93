// What a script line costs a tick on the campaign's first map, command by command: the
// weights the per-tick script budget gives the commands that start more than a line.
#include "bench/GameCopy.h"
#include "game/MapLoader.h"
#include "game/Script.h"
#include "game/Triggers.h"
#include "platform/system/Files.h"
#include "tests/support/CrowdedFight.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

namespace {

// Arg 0 names the line; every iteration runs it once with a fresh tick's budget, the enemy
// and effect families emptied first so that a respawn meets the same room every time.
const char* const kLines[] = {
    "gold(1);",
    "setquest(2);",
    "enemiesrespawn;",
    "movecenter(1,1);",
    "message(Radio,static);",
    "loaddialog(Wakeup);",
    "playsound(radio.wav);",
    "generateshop;",
    "loadscript(opengate);",
    "qitem_put(1,black box);",
};
constexpr int kLastLine = static_cast<int>(std::size(kLines)) - 1;

void BM_ScriptLine(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    LoadMap("Campaign\\aircrash");
    const std::string line = kLines[state.range(0)];
    state.SetLabel(line);
    for (auto _ : state) {
        state.PauseTiming();
        for (TSprite& enemy : Enemies) enemy.Active = false;
        for (TSprite& effect : Effects) effect.Active = false;
        for (TSprite& item : GroundItems) item.Active = false;
        StartScriptTick();
        state.ResumeTiming();
        RunScriptLine(line);
    }
    state.counters["respawn_points"] = RespawnPointCount();
}
BENCHMARK(BM_ScriptLine)->DenseRange(0, kLastLine)->Unit(benchmark::kMicrosecond);

// The world update a move runs, among 400 enemies and every debris family full.
void BM_MoveCenterInACrowd(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    LoadMap("Campaign\\aircrash");
    zentest::FillEnemies();
    int step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        zentest::FillDebris();
        StartScriptTick();
        state.ResumeTiming();
        RunScriptLine(step > 0 ? "movecenter(1,1);" : "movecenter(-1,-1);");
        step = -step;
    }
}
BENCHMARK(BM_MoveCenterInACrowd)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
