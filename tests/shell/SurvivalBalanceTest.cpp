// The survival arena played from the menu on Normal with a new character by a player with a
// person's limits (tests/support/PersonPlayer.h), standing its ground, once for each of ten
// clocks the random generator is seeded from. No run may end before 45 survival seconds (each
// seed's own case), and the median run must last 90 (the goal's case, over the ten seeds'
// recorded figures). A run is stopped at 100 seconds: past the median's mark nothing is judged.
#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "game/MapLoader.h"
#include "game/Survival.h"
#include "shell/GameFrame.h"
#include "tests/shell/MenusFixture.h"
#include "tests/support/BalanceFigures.h"
#include "tests/support/GameCopy.h"
#include "tests/support/PersonPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

namespace zen::test {
namespace {

using zentest::TBalanceSeed;
constexpr auto& kSeeds = zentest::kBalanceSeeds;

constexpr int kFloorSeconds = 45;
constexpr int kMedianSeconds = 90;
constexpr int kCapSeconds = 100;

zentest::TBalanceFigures Figures() {
    return zentest::TBalanceFigures("survival", {ZEN_GAME_DIR "/Maps/Survive/arena.map"});
}

class TSurvivalPlay : public MenusRun {
public:
    explicit TSurvivalPlay(std::uint64_t clock) : clock_(clock) {}
    void TestBody() override {}

    // The survival seconds of one run.
    int Play() {
        SetUp();
        const int seconds = PlayUp();
        TearDown();
        return seconds;
    }

private:
    int PlayUp() {
        backend.CounterValue += clock_;
        SurvivalMode = true;
        SetScreen(kScreenFileSelect);
        SetScreen(kScreenGame);
        Tick();
        if (CurrentMap != "Survive\\arena") ADD_FAILURE() << "the arena did not load: " << CurrentMap;
        PressStart();
        zentest::TPersonPlayer player(backend, static_cast<std::uint32_t>(clock_ ^ 0xa2e4a));
        player.FollowsTheStory = false;
        for (int guard = 0; guard < (kCapSeconds + 5) * 40 && Player.Active && SurvivedSeconds < kCapSeconds;
             ++guard) {
            player.Decide();
            Tick();
        }
        return SurvivedSeconds;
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
        if (!SurvivalRunning) ADD_FAILURE() << "START never took";
    }

    std::uint64_t clock_;
};

class SurvivalBalance : public ::testing::TestWithParam<TBalanceSeed> {};

TEST_P(SurvivalBalance, APersonHoldsOutForThreeQuartersOfAMinute) {
    const int seconds = TSurvivalPlay(GetParam().Clock).Play();
    Figures().Save(GetParam().Name, {seconds});
    std::cout << GetParam().Name << ": survived " << seconds << " s\n";
    EXPECT_GE(seconds, kFloorSeconds);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SurvivalBalance, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<TBalanceSeed>& info) { return info.param.Name; });

TEST(SurvivalBalanceGoals, TheMedianRunLastsOneAndAHalfMinutes) {
    std::vector<long> seconds;
    for (const TBalanceSeed& seed : kSeeds) {
        seconds.push_back(Figures().LoadOrPlay(
            seed.Name, 1, [&seed] { return std::vector<long>{TSurvivalPlay(seed.Clock).Play()}; })[0]);
        std::cout << seed.Name << ": survived " << seconds.back() << " s\n";
    }
    std::sort(seconds.begin(), seconds.end());
    const long twice = seconds[seconds.size() / 2 - 1] + seconds[seconds.size() / 2];
    EXPECT_GE(twice, 2L * kMedianSeconds) << "median " << twice / 2.0 << " s";
}

} // namespace
} // namespace zen::test
