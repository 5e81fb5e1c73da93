// The first campaign map played on Normal with a new character by a player with a person's
// limits (tests/support/PersonPlayer.h), from the opening to the outpost's load, once for each
// of ten clocks the random generator is seeded from. Each seed's case prints and records its
// figures; the goals, each a count over the ten seeds, are judged by the cases that follow:
// - at least 8 of 10 live through the first fight (the enemies in view at the start);
// - at least 8 of 10 gain a level within five minutes of play;
// - at least 7 of 10 reach the outpost's load within fifteen minutes, dying at most twice on
//   the way (a death loads the map's autosave, as Space does).
// A seed's own case fails only where no count could pass it: a player that stood pressing
// forward for half a minute without a step has met a way the map does not let it take.
#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "game/MapLoader.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/BalanceFigures.h"
#include "tests/support/GameCopy.h"
#include "tests/support/PersonPlayer.h"
#include "world/Enemies.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

namespace zen::test {
namespace {

using zentest::TBalanceSeed;
constexpr auto& kSeeds = zentest::kBalanceSeeds;

constexpr int kTicksPerSecond = 33;
constexpr int kLevelTicks = 5 * 60 * kTicksPerSecond;
constexpr int kStoryTicks = 15 * 60 * kTicksPerSecond;
constexpr int kDeathsAllowed = 2;
constexpr int kStuckLimit = 30 * kTicksPerSecond;

// What one play measured.
struct TStoryFigures {
    bool FirstFightSurvived = false;
    int FirstLevelTick = -1; // -1: no level gained
    int OutpostTick = -1;    // -1: not reached
    int Deaths = 0;          // before the outpost loaded
    int StuckTicks = 0;
    int LowestLife = 0; // in the first fight

    std::vector<long> Values() const {
        return {FirstFightSurvived, FirstLevelTick, OutpostTick, Deaths, StuckTicks, LowestLife};
    }
    static TStoryFigures Of(const std::vector<long>& v) {
        return {v[0] != 0,
                static_cast<int>(v[1]),
                static_cast<int>(v[2]),
                static_cast<int>(v[3]),
                static_cast<int>(v[4]),
                static_cast<int>(v[5])};
    }
    static constexpr std::size_t kCount = 6;
    bool LevelInTime() const { return FirstLevelTick >= 0 && FirstLevelTick <= kLevelTicks; }
    bool StoryInTime() const {
        return OutpostTick >= 0 && OutpostTick <= kStoryTicks && Deaths <= kDeathsAllowed;
    }
};

std::ostream& operator<<(std::ostream& out, const TStoryFigures& f) {
    const auto seconds = [](int ticks) {
        return ticks < 0 ? std::string("-") : std::to_string(ticks / 33) + " s";
    };
    return out << "first fight " << (f.FirstFightSurvived ? "survived" : "lost") << " (lowest health "
               << f.LowestLife << "), first level at " << seconds(f.FirstLevelTick) << ", outpost at "
               << seconds(f.OutpostTick) << ", deaths " << f.Deaths << ", longest stop " << f.StuckTicks
               << " ticks";
}

zentest::TBalanceFigures Figures() {
    return zentest::TBalanceFigures("story", {ZEN_GAME_DIR "/Maps/Campaign/aircrash.map", ZEN_GAME_DIR
                                              "/Maps/Campaign/aircrash/Dialogs/BarneyQuest1.txt"});
}

class TStoryPlay : public ProgramRun {
public:
    explicit TStoryPlay(std::uint64_t clock) : clock_(clock) {}
    void TestBody() override {}

    TStoryFigures Play() {
        SetUp();
        TStoryFigures figures = PlayUp();
        TearDown();
        return figures;
    }

private:
    TStoryFigures PlayUp() {
        TStoryFigures figures;
        backend.CounterValue = clock_;
        StartOnTheBuiltGame({"Data", "System"});
        EnterFirstCampaignMap(Root());
        if (::testing::Test::HasFatalFailure()) return figures;
        // The first fight: the enemies in view when the player first looks round.
        std::vector<std::size_t> first;
        for (std::size_t i = 1; i < Enemies.size(); ++i)
            if (Enemies[i].Active && RectOnScreen(Enemies[i].Rect)) first.push_back(i);
        bool fightOpen = true;
        figures.LowestLife = Player.Life;
        zentest::TPersonPlayer player(backend, static_cast<std::uint32_t>(clock_ ^ 0x5eed));
        for (int tick = 0; tick < kStoryTicks; ++tick) {
            player.Decide();
            Tick();
            if (fightOpen) figures.LowestLife = std::min(figures.LowestLife, Player.Life);
            if (fightOpen && player.Deaths > 0) fightOpen = false;
            if (fightOpen && std::none_of(first.begin(), first.end(), [](std::size_t i) {
                    return Enemies[i].Active && RectOnScreen(Enemies[i].Rect);
                })) {
                fightOpen = false;
                figures.FirstFightSurvived = true;
            }
            if (figures.FirstLevelTick < 0 && PlayerLevel >= 2) figures.FirstLevelTick = tick;
            figures.Deaths = player.Deaths;
            if (CurrentMap == "Campaign\\outpost") {
                figures.OutpostTick = tick;
                break;
            }
            if (player.Deaths > kDeathsAllowed && figures.FirstLevelTick >= 0) break;
        }
        figures.StuckTicks = player.StuckTicks;
        return figures;
    }

    std::uint64_t clock_;
};

TStoryFigures PlayedOrKnown(const TBalanceSeed& seed) {
    return TStoryFigures::Of(Figures().LoadOrPlay(
        seed.Name, TStoryFigures::kCount, [&seed] { return TStoryPlay(seed.Clock).Play().Values(); }));
}

class FirstMapBalance : public ::testing::TestWithParam<TBalanceSeed> {};

TEST_P(FirstMapBalance, APersonPlaysTheFirstMapToTheOutpost) {
    const TStoryFigures figures = TStoryPlay(GetParam().Clock).Play();
    Figures().Save(GetParam().Name, figures.Values());
    std::cout << GetParam().Name << ": " << figures << "\n";
    EXPECT_LT(figures.StuckTicks, kStuckLimit) << "the way was blocked";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstMapBalance, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<TBalanceSeed>& info) { return info.param.Name; });

// The player's own habits, which the plays above may never call for or show.
class PersonPlayerOnFirstMap : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System"});
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
        for (TSprite& enemy : Enemies) enemy.Active = false; // no fight to hurt it meanwhile
    }
};

// Low on health with a potion in the backpack, it opens the character screen with its key,
// uses the potion there and closes the screen again.
TEST_F(PersonPlayerOnFirstMap, DrinksAPotionBelowAThirdOfItsHealth) {
    ASSERT_EQ(std::string_view(ShopStock[7].Kind), "life");
    Inventory[2] = ShopStock[7]; // a health potion, where one bought or picked up may lie
    Player.Life = MaxHealth() / 3 - 1;
    const int before = Player.Life;
    zentest::TPersonPlayer player(backend, 1);
    for (int tick = 0; tick < 200 && (player.PotionsDrunk == 0 || GameMenuOpen); ++tick) {
        player.Decide();
        Tick();
    }
    EXPECT_EQ(player.PotionsDrunk, 1);
    EXPECT_TRUE(IsFreeSlot(Inventory[2]));
    EXPECT_GE(Player.Life, before + MaxHealth() / 4);
    EXPECT_FALSE(GameMenuOpen) << "the screen is closed again";
}

// An enemy that comes into view is answered a reaction's time later, the cursor going no
// faster than a hand.
TEST_F(PersonPlayerOnFirstMap, AnswersWhatItSawAReactionsTimeLater) {
    zentest::TPersonPlayer player(backend, 2);
    for (int tick = 0; tick < 20; ++tick) {
        player.Decide();
        Tick();
    }
    AddEnemy(560, 150, 0, 1, "bug", 1);
    ASSERT_TRUE(Enemies[1].Active);
    int firstShot = -1;
    int fastest = 0;
    for (int tick = 0; tick < 60 && firstShot < 0; ++tick) {
        const plat::TPoint before = MousePos;
        player.Decide();
        Tick();
        fastest = std::max({fastest, std::abs(MousePos.X - before.X), std::abs(MousePos.Y - before.Y)});
        if (Ammo < WeaponMagazineSize()) firstShot = tick;
    }
    EXPECT_GE(firstShot, 10) << "a person answers about 300 ms after the sight";
    EXPECT_LE(fastest, 32) << "about a thousand pixels a second, a hand's pace";
}

// The goals over the ten seeds.
class FirstMapBalanceGoals : public ::testing::Test {
protected:
    static int Count(bool (*met)(const TStoryFigures&)) {
        int count = 0;
        for (const TBalanceSeed& seed : kSeeds) {
            const TStoryFigures figures = PlayedOrKnown(seed);
            const bool ok = met(figures);
            std::cout << seed.Name << (ok ? " meets it: " : " misses it: ") << figures << "\n";
            count += ok;
        }
        return count;
    }
};

TEST_F(FirstMapBalanceGoals, EightOfTenLiveThroughTheFirstFight) {
    EXPECT_GE(Count([](const TStoryFigures& f) { return f.FirstFightSurvived; }), 8);
}

TEST_F(FirstMapBalanceGoals, EightOfTenGainALevelWithinFiveMinutes) {
    EXPECT_GE(Count([](const TStoryFigures& f) { return f.LevelInTime(); }), 8);
}

TEST_F(FirstMapBalanceGoals, SevenOfTenReachTheOutpostWithinFifteenMinutes) {
    EXPECT_GE(Count([](const TStoryFigures& f) { return f.StoryInTime(); }), 7);
}

} // namespace
} // namespace zen::test
