// The survival arena played from the menu by a simple player with a new character on Normal:
// it must hold out for a minute, whatever the clock the random generator is seeded from.
#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "game/MapLoader.h"
#include "game/Survival.h"
#include "shell/GameFrame.h"
#include "tests/shell/MenusFixture.h"
#include "tests/support/SimplePlayer.h"
#include "world/World.h"

#include <cstdint>
#include <iostream>

namespace zen::test {
namespace {

struct TSeedCase {
    const char* Name;
    std::uint64_t Clock; // the headless clock when the arena loads, which every re-seed reads on from
};

class SurvivalBalance : public MenusRun, public ::testing::WithParamInterface<TSeedCase> {
protected:
    void SetUp() override {
        MenusRun::SetUp();
        backend.CounterValue += GetParam().Clock;
        SurvivalMode = true;
        SetScreen(kScreenFileSelect);
        ASSERT_EQ(SelectedName, "arena");
        SetScreen(kScreenGame);
        Tick();
        ASSERT_EQ(CurrentMap, "Survive\\arena");
    }
    // START, as a player clicks it: the arrow brought over the button, then the button held.
    void PressStart() {
        for (int tick = 0; tick < 200 && !SurvivalRunning; ++tick) {
            const int dx = 400 - MousePos.X;
            const int dy = 478 - MousePos.Y;
            backend.MoveMouse(dx / 2, dy / 2);
            backend.SetMouseButton(0, std::abs(dx) < 10 && std::abs(dy) < 5);
            Tick();
        }
        backend.SetMouseButton(0, false);
    }
};

// Ninety survival seconds at most (34 ticks each): a minute is asked for.
constexpr int kTickCap = 90 * 34;

TEST_P(SurvivalBalance, ANewCharacterHoldsOutForAMinute) {
    ASSERT_EQ(Difficulty, 1) << "Normal";
    PressStart();
    ASSERT_TRUE(SurvivalRunning);
    ASSERT_EQ(SurvivedSeconds, 0);
    zentest::TSimplePlayer bot(backend);
    int lowest = Player.Life;
    int tick = 0;
    for (; tick < kTickCap && Player.Active; ++tick) {
        bot.Decide();
        Tick();
        lowest = std::min(lowest, Player.Life);
    }
    int alive = 0;
    for (int i = 1; i <= kMaxEnemies; ++i) alive += Enemies[static_cast<std::size_t>(i)].Active;
    std::cout << GetParam().Name << ": survived " << SurvivedSeconds << " s (" << tick << " ticks), alive "
              << Player.Active << ", level " << PlayerLevel << ", experience " << Experience
              << ", enemies left " << alive << ", lowest health " << lowest << ", potions "
              << bot.PotionsDrunk << "\n";
    EXPECT_GE(SurvivedSeconds, 60);
}

const TSeedCase kSeeds[] = {{"clock0", 0},           {"clock1", 1'000'003},
                            {"clock2", 77'777'777},  {"clock3", 4'100'000'019},
                            {"clock4", 123'456'789}, {"clock5", 987'654'321}};

INSTANTIATE_TEST_SUITE_P(Seeds, SurvivalBalance, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<TSeedCase>& info) { return info.param.Name; });

} // namespace
} // namespace zen::test
