// Generating 100,000 random items of mixed kinds, the four generators in turn, on the built
// game's image catalogue: the cost a loot-heavy fight or a shop restock pays per item.
#include "bench/GameCopy.h"
#include "character/GameConst.h"
#include "character/ItemGen.h"
#include "character/Items.h"
#include "platform/system/Files.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 100'000;

void BM_Generate100000MixedItems(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    TRunningProgram program;
    PlayerLevel = 25;
    void (*const generators[])(int, int) = {GenerateArmor, GenerateHelm, GenerateAmulet, GenerateWeapon};
    for (auto _ : state) {
        for (int n = 0; n < kItems; ++n) {
            // Every re-seed reads the clock, which the headless backend lets us turn.
            program.Backend.CounterValue += 7919;
            generators[n % 4](1 + n % kGroundItemSlots, n % 40);
        }
        benchmark::DoNotOptimize(GroundItemRecs[1].Armor);
    }
    state.counters["items/s"] = benchmark::Counter(
        static_cast<double>(kItems) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Generate100000MixedItems)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
