// A held survival fight, twenty minutes of ticks of the whole program headless: the arena with
// a wave every 2 s, the player immortal, walking a square with the trigger held, as the
// program's fight bench plays it. It counts work, not time. Each minute it prints the fight's
// own counts (the enemies of each kind, those drawn tinted for their level, the shots of each
// owner, every debris family, the drawing calls a tick and the heap in use), which show what
// the fight itself makes dearer as it goes on. After 2 minutes and again after 20 it plays the
// same crowd: the arena reset with a new character, every enemy and debris slot filled the same
// way, the same clock, seed and input for 3 s. Were anything piling up beside what those resets
// reset, the two plays would differ: in the state they end in, their last frame, the drawing
// calls a tick or the heap they start on.
#include "bench/GameCopy.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/SaveGame.h"
#include "character/Shop.h"
#include "character/Skills.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/PlayerFire.h"
#include "game/Survival.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Application.h"
#include "platform/system/Rtl.h"
#include "shell/GameFrame.h"
#include "shell/Screens.h"
#include "tests/support/CrowdedFight.h"
#include "tests/support/ReplayState.h"
#include "tests/support/ScanCodes.h"
#include "world/Enemies.h"
#include "world/Player.h"
#include "world/Shots.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace zentest::scancodes;

constexpr int kTicksPerMinute = 60 * 33;

// Walking a square, a second a side, the aim swept round with it, the trigger held but for a
// reload every 8 s: the input of the program's fight bench.
void FightInput(plat::THeadlessBackend& backend, int tick) {
    constexpr std::array<int, 4> kKeys{kScanW, kScanD, kScanS, kScanA};
    constexpr std::array<std::array<int, 2>, 4> kAims{{{40, 0}, {0, 40}, {-40, 0}, {0, -40}}};
    const int side = (tick / 33) % 4;
    for (int k = 0; k < 4; ++k) backend.SetKey(kKeys[k], k == side);
    if (tick % 33 == 0) backend.MoveMouse(kAims[side][0], kAims[side][1]);
    const int inReload = tick % (8 * 33);
    backend.SetMouseButton(0, inReload < 8 * 33 - 4 || inReload == 8 * 33 - 1);
    backend.SetKey(kScanR, inReload == 8 * 33 - 3);
}

// One program tick, with the sound it makes taken as a device takes it: a tick's worth of
// frames, so the mixer's queue is emptied as in play.
void RunTick(zentest::TRunningProgram& program, int tick) {
    static std::vector<std::int16_t> frames(2 * 44100 / 33 + 2);
    FightInput(program.Backend, tick);
    plat::Application.RunTicks(1);
    program.Backend.PullAudio(frames.data(), 44100 / 33);
}

template <typename Family> int Active(const Family& family) {
    int count = 0;
    for (std::size_t i = 1; i < family.size(); ++i) count += family[i].Active ? 1 : 0;
    return count;
}

// The untinted levels end at 3: from 4 on an enemy is drawn through a tint.
constexpr int kLastUntintedLevel = 3;

void PrintMinute(int minute, long drawCalls) {
    std::map<std::string, int> kinds;
    int tinted = 0;
    for (int i = 1; i <= kMaxEnemies; ++i) {
        if (!Enemies[i].Active) continue;
        ++kinds[EnemyKind[i].str()];
        tinted += Enemies[i].Level > kLastUntintedLevel ? 1 : 0;
    }
    std::map<std::string, int> owners;
    for (int j = 1; j <= kMaxBullets; ++j)
        if (Bullets[j].Active) ++owners[BulletOwner[j]];
    std::printf("minute %2d: player level %2d; enemies %3d, %3d tinted:", minute, PlayerLevel,
                Active(Enemies), tinted);
    for (const auto& [kind, count] : kinds) std::printf(" %s %d", kind.c_str(), count);
    std::printf("; bullets %d:", Active(Bullets));
    for (const auto& [owner, count] : owners) std::printf(" %s %d", owner.c_str(), count);
    std::printf("; plasma %d, effects %d, corpses %d, casings %d, meat %d, blood %d, ground items %d; "
                "drawing calls a tick %ld; heap in use %zu kB\n",
                Active(Plasma), Active(Effects), Active(Corpses), Active(Casings), Active(Meat),
                Active(BloodLabels), Active(GroundItems), drawCalls / kTicksPerMinute,
                mallinfo2().uordblks / 1024);
    std::fflush(stdout);
}

// The arena's survival run from its START, the player immortal, a wave every 2 s.
void StartTheFight() {
    SurvivalMode = true;
    SetScreen(kScreenFileSelect);
    SetScreen(kScreenGame);
    plat::Application.RunTicks(1);
    SurvivalRunning = true;
    RespawnPeriod = 2;
    Immortal = true;
}

struct TCrowdWork {
    std::map<std::string, std::string> StartState;
    std::map<std::string, std::string> EndState;
    std::string Frame;
    long DrawCalls = 0;
    std::size_t HeapInUse = 0;
    int ConsoleLines = 0;
};

// The arena as RESTART leaves it, and more: the world, the character, the shots, the weather,
// the shop and the frame's counters as at program start, then the map loaded again and a new
// character, the pointer and the zoom where they start. What the units' own resets leave alone
// (the drawing's, the images', the sound's and the console's state) is all that two plays
// from here could differ by: what would pile up.
void ResetTheArena(zentest::TRunningProgram& program) {
    // A new enemy and the shop's stock seed the generator from the clock's low 32 bits: the
    // clock moves on to where they read the same for every play, at most 4.3 s ahead.
    constexpr std::uint64_t kSeedPeriod = std::uint64_t{1} << 32;
    program.Backend.CounterValue = (program.Backend.CounterValue / kSeedPeriod + 1) * kSeedPeriod;
    ResetWorldState();
    ResetPlayerState();
    ResetShots();
    ResetPlayerFire();
    ResetPlayerControl();
    ResetWeather();
    ResetShop();
    ResetSkills();
    ResetItems();
    ResetInventory();
    ResetCharacterBlock();
    ResetGameFrame();
    plat::RandSeed = 12345;
    LoadMap("Survive\\arena");
    ResetPlayer();
    Immortal = true;
    RespawnPeriod = 2;
    MousePos = {400, 200};
    ClickDelay = 0;
    UIClickDelay = 0;
    Zoom = 1.0L;
}

// The state's parts but the console's, whose lines the plays' own map loads add to.
std::map<std::string, std::string> StateSums(const std::string& root) {
    std::map<std::string, std::string> sums = zentest::GameStateSums(root);
    sums.erase("console");
    return sums;
}

// The same crowd, whenever it is played: the arena reset, every enemy and debris slot filled,
// and the same input for 3 s.
TCrowdWork PlayTheSameCrowd(zentest::TRunningProgram& program, const std::string& root) {
    constexpr int kTicks = 3 * 33;
    ResetTheArena(program);
    zentest::FillEnemies();
    zentest::FillDebris();
    TCrowdWork work;
    work.HeapInUse = mallinfo2().uordblks;
    work.ConsoleLines = Console ? Console->Lines.Count() : 0;
    work.StartState = StateSums(root);
    for (int tick = 0; tick < kTicks; ++tick) {
        RunTick(program, tick);
        work.DrawCalls += PowerDraw->PrimitiveCount();
    }
    work.EndState = StateSums(root);
    work.Frame = zentest::FrameSum(PowerDraw->FrontBuffer().Pixels);
    work.DrawCalls /= kTicks;
    return work;
}

void Fight(zentest::TRunningProgram& program, int& tick, int minutes) {
    long drawCalls = 0;
    for (const int end = tick + minutes * kTicksPerMinute; tick < end;) {
        RunTick(program, tick);
        drawCalls += PowerDraw->PrimitiveCount();
        if (++tick % kTicksPerMinute == 0) {
            PrintMinute(tick / kTicksPerMinute, drawCalls);
            drawCalls = 0;
        }
    }
}

// The parts of the state the two plays of the crowd differ in, by name.
std::string Differing(const std::map<std::string, std::string>& a,
                      const std::map<std::string, std::string>& b) {
    std::string parts;
    for (const auto& [part, sum] : a)
        if (b.count(part) == 0 || b.at(part) != sum) parts += (parts.empty() ? "" : ", ") + part;
    return parts.empty() ? "none" : parts;
}

void BM_SurvivalSoak(benchmark::State& state) {
    if (!plat::FileExists(ZEN_GAME_DIR "/Data/GraphMain.pak")) {
        state.SkipWithError("no game folder built");
        return;
    }
    for (auto _ : state) {
        TRunningProgram program;
        StartTheFight();
        const int earlyMinutes = static_cast<int>(state.range(0));
        const int lateMinutes = static_cast<int>(state.range(1));
        int tick = 0;
        Fight(program, tick, earlyMinutes);
        const TCrowdWork early = PlayTheSameCrowd(program, ProgramFolderOverride);
        // The fight goes on as a new run of the arena, its levels rising from the start again.
        ResetTheArena(program);
        Fight(program, tick, lateMinutes - earlyMinutes);
        const TCrowdWork late = PlayTheSameCrowd(program, ProgramFolderOverride);
        std::printf("the same crowd after %d and after %d minutes: state at its start differs in %s, at its "
                    "end in %s; frame %s and %s; drawing calls a tick %ld and %ld; heap in use %zu and %zu "
                    "bytes; console lines %d and %d\n",
                    earlyMinutes, lateMinutes, Differing(early.StartState, late.StartState).c_str(),
                    Differing(early.EndState, late.EndState).c_str(), early.Frame.c_str(), late.Frame.c_str(),
                    early.DrawCalls, late.DrawCalls, early.HeapInUse, late.HeapInUse, early.ConsoleLines,
                    late.ConsoleLines);
        state.counters["calls_early"] = static_cast<double>(early.DrawCalls);
        state.counters["calls_late"] = static_cast<double>(late.DrawCalls);
        state.counters["heap_kb_early"] = static_cast<double>(early.HeapInUse) / 1024;
        state.counters["heap_kb_late"] = static_cast<double>(late.HeapInUse) / 1024;
        state.counters["same_end"] = early.EndState == late.EndState && early.Frame == late.Frame ? 1 : 0;
    }
}
// The crowd played after early_min and after late_min minutes of the fight.
BENCHMARK(BM_SurvivalSoak)
    ->ArgNames({"early_min", "late_min"})
    ->Args({2, 20})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
