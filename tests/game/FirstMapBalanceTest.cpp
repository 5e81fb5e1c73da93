// The first campaign map played by a simple player with a new character on Normal: it must
// live through the first fight near the start and earn its first level there, whatever the
// clock the random generator is seeded from.
#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "game/MapLoader.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/SimplePlayer.h"
#include "world/World.h"

#include <cstdint>
#include <iostream>
#include <string_view>

namespace zen::test {
namespace {

struct TSeedCase {
    const char* Name;
    std::uint64_t Clock; // the headless clock at start-up, which every re-seed reads on from
};

class FirstMapBalance : public ProgramRun, public ::testing::WithParamInterface<TSeedCase> {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        backend.CounterValue = GetParam().Clock;
        StartOnTheBuiltGame({"Data", "System"});
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
    }
    // Enemies that went from living to dead since the last count, whoever killed them.
    int CountDeaths() {
        int deaths = 0;
        for (int i = 1; i <= kMaxEnemies; ++i) {
            const bool alive = Enemies[static_cast<std::size_t>(i)].Active;
            deaths += wasAlive[static_cast<std::size_t>(i)] && !alive;
            wasAlive[static_cast<std::size_t>(i)] = alive;
        }
        return deaths;
    }
    std::array<bool, kMaxEnemies + 1> wasAlive{};
};

// Three minutes of play at most: the first level must come well before.
constexpr int kTickCap = 3 * 60 * 33;

TEST_P(FirstMapBalance, ANewCharacterLivesThroughTheFirstFightAndLevelsUp) {
    ASSERT_EQ(Difficulty, 1) << "Normal";
    ASSERT_EQ(PlayerLevel, 1);
    zentest::TSimplePlayer bot(backend);
    CountDeaths();
    int kills = 0;
    int lowest = Player.Life;
    int tick = 0;
    for (; tick < kTickCap && Player.Active && PlayerLevel < 2; ++tick) {
        bot.Decide();
        Tick();
        kills += CountDeaths();
        lowest = std::min(lowest, Player.Life);
    }
    std::cout << GetParam().Name << ": " << tick << " ticks, alive " << Player.Active << ", level "
              << PlayerLevel << ", experience " << Experience << ", enemies dead " << kills
              << ", lowest health " << lowest << ", potions " << bot.PotionsDrunk << "\n";
    EXPECT_TRUE(Player.Active) << "died after " << tick << " ticks";
    EXPECT_EQ(PlayerLevel, 2) << "experience " << Experience << " of " << NextLevelExp;
    EXPECT_EQ(CurrentMap, "Campaign\\aircrash") << "earned on the first map";
}

// The simple player's own habit that the fights above may never call for: low on health with a
// potion in the backpack, it opens the character screen with its key, uses the potion there
// and closes the screen again.
class SimplePlayerOnFirstMap : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System"});
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
        for (TSprite& enemy : Enemies) enemy.Active = false; // no fight to hurt it meanwhile
    }
};

TEST_F(SimplePlayerOnFirstMap, DrinksAPotionBelowAThirdOfItsHealth) {
    ASSERT_EQ(std::string_view(ShopStock[7].Kind), "life");
    Inventory[2] = ShopStock[7]; // a health potion, where one bought or picked up may lie
    Player.Life = MaxHealth() / 3 - 1;
    const int before = Player.Life;
    zentest::TSimplePlayer bot(backend);
    for (int tick = 0; tick < 150 && (bot.PotionsDrunk == 0 || GameMenuOpen); ++tick) {
        bot.Decide();
        Tick();
    }
    EXPECT_EQ(bot.PotionsDrunk, 1);
    EXPECT_TRUE(IsFreeSlot(Inventory[2]));
    EXPECT_GE(Player.Life, before + MaxHealth() / 4);
    EXPECT_FALSE(GameMenuOpen) << "the screen is closed again";
}

const TSeedCase kSeeds[] = {{"clock0", 0},           {"clock1", 1'000'003},
                            {"clock2", 77'777'777},  {"clock3", 4'100'000'019},
                            {"clock4", 123'456'789}, {"clock5", 987'654'321}};

INSTANTIATE_TEST_SUITE_P(Seeds, FirstMapBalance, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<TSeedCase>& info) { return info.param.Name; });

} // namespace
} // namespace zen::test
