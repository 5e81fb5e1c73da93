/*
 * Kills are awarded through AwardKill, and what it does to the global Experience, NextLevelExp,
 * PlayerLevel and FreePoints is compared with hand-computed tables. The first two tests hold the
 * requirement at a million and measure only what a kill adds; the others put Experience near or at
 * the requirement, so that the same call goes on to the level-up. The globals live on from row to
 * row, so a row sets what it depends on or compares with a value taken just before.
 */
#include "character/Experience.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/engine/EngineFixture.h"
#include "world/World.h"

#include <cmath>
#include <string>

namespace zen::test {
namespace {

// A fresh character (health 100, energy 42 at most) far from his next level, with the level-up
// sound in the wave list so that its plays are recorded.
class Experience : public EngineFixture {
protected:
    // The requirement of a million keeps Gain usable: a level-up would set Experience to 0 between
    // its two readings.
    void SetUp() override {
        ResetProgramState();
        EngineFixture::SetUp();
        plat::TSoundPackEntry wave;
        wave.Name = "level";
        wave.Samples.assign(16, 0);
        waves.Items.Add(wave);
        NextLevelExp = 1000000;
        ::Experience = 0;
    }

    // Inside the fixture the plain name Experience means the class itself, hence the :: before the
    // global.
    int Gain(const std::string& kind, int level) {
        const int before = ::Experience;
        AwardKill(kind, level);
        return ::Experience - before;
    }
};

TEST_F(Experience, EachKindPaysByItsLevelAndSurvivalPaysAThirdMore) {
    struct Case {
        const char* Name;
        const char* Kind;
        int Level;
        bool Survival;
        int Gain;
    };
    // The share a is half the level, cut, with 0 counted as 1, and it multiplies the kind's rate.
    // Survival rounds a itself, before the rate: bull pays 30 at a = 1, so at level 10 it gives 30
    // × 6 = 180, not 30 × 6.5 = 195.
    const Case cases[] = {
        {"bug of level 0", "bug", 0, false, 6},
        {"bug of level 1", "bug", 1, false, 6},
        {"bug of level -2: only a share of 0 counts as 1", "bug", -2, false, -6},
        {"brut of level 5", "brut", 5, false, 40},
        {"slith of level 7", "slith", 7, false, 75},
        {"krall", "krall", 2, false, 10},
        {"bull", "bull", 2, false, 30},
        {"skardg", "skardg", 2, false, 40},
        {"lyagush", "lyagush", 2, false, 17},
        {"fly", "fly", 2, false, 14},
        {"nightfly", "nightfly", 2, false, 18},
        {"unknown kind", "barney", 8, false, 0},
        {"kinds compare exactly", "Bug", 2, false, 0},
        {"survival, a = 1 stays 1", "bug", 1, true, 6},
        {"survival, a = 2 gives 3", "bug", 4, true, 18},
        {"survival, a = 5 gives 6 (6.5 to even)", "bull", 10, true, 180},
        {"survival, a = 3 gives 4", "krall", 6, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SurvivalMode = c.Survival;
        EXPECT_EQ(Gain(c.Kind, c.Level), c.Gain);
    }
}

TEST_F(Experience, TheItemBonusAddsAPercentageRoundedHalfToEven) {
    struct Case {
        const char* Name;
        const char* Kind;
        int Level;
        int Percent;
        int Gain;
    };
    // The percentage is taken of the gain after the level's share: a bug of level 6 pays 6 × 3 =
    // 18, a quarter of it is 4.5, which goes to 4, and 18 + 4 = 22.
    const Case cases[] = {
        {"bug of level 4 at 25 %", "bug", 4, 25, 15},
        {"bug at 25 %: 1.5 to even", "bug", 1, 25, 8},
        {"bug of level 6 at 25 %: 4.5 to even", "bug", 6, 25, 22},
        {"lyagush at 10 %", "lyagush", 1, 10, 19},
        {"negative bonus", "skardg", 2, -50, 20},
        // 30 / 100 first: the 80-bit 0.3 × 95 lies above 28.5 and rounds to 29; 30 × 95 / 100
        // would be 28.5 exactly and go to 28.
        {"bug of level 10 at 95 %: the division first", "bug", 10, 95, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemBonuses.ExpPercent = c.Percent;
        EXPECT_EQ(Gain(c.Kind, c.Level), c.Gain);
    }
}

TEST_F(Experience, ALevelUpRestoresHalfTheHealthAndEnergyAndGrantsPoints) {
    struct Case {
        const char* Name;
        bool Survival;
        int Life, Energy;
        int NewLife, NewEnergy;
        int Requirement; // from 300
        int Points;
        int Bonus = 0; // health and energy from items
    };
    // Half the maximum is added and the sum cut to the maximum: 20 + 50 = 70 and 10 + 21 = 31, but
    // 80 + 50 stops at 100. Survival raises the requirement by 10 % instead of 15 %.
    const Case cases[] = {
        {"campaign", false, 20, 10, 70, 31, 345, 15},
        {"survival", true, 20, 10, 70, 31, 330, 20},
        {"cut to the maxima", false, 80, 30, 100, 42, 345, 15},
        {"above the maxima before", false, 150, 60, 100, 42, 345, 15},
        {"odd maxima 101 and 43: the half is cut", false, 20, 10, 70, 31, 345, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        plat::AudioRecord.Calls.clear();
        PlayerLevel = kInitialLevel;
        NextLevelExp = kInitialNextLevelExp;
        SurvivalMode = c.Survival;
        Player.Life = c.Life;
        Energy = c.Energy;
        ItemBonuses.Health = ItemBonuses.Energy = c.Bonus;
        ::Experience = 295;
        // Points pile up from row to row, so the grant is measured from here.
        const int points = FreePoints;
        // 295 + 6 = 301, one past the requirement, in survival too because a share of 1 stays 1.
        AwardKill("bug", 1);
        EXPECT_EQ(::Experience, 0) << "experience past the requirement is lost";
        EXPECT_EQ(PlayerLevel, kInitialLevel + 1);
        EXPECT_EQ(Player.Life, c.NewLife);
        EXPECT_EQ(Energy, c.NewEnergy);
        EXPECT_EQ(NextLevelExp, c.Requirement);
        EXPECT_EQ(FreePoints, points + c.Points);
        EXPECT_EQ(CallsOf("Play", "level"), 1);
    }
}

TEST_F(Experience, OneKillRaisesOneLevelAtMost) {
    // 15 % of 5 is 0.75 and rounds to 1, so the next requirement is 6; 15 % of 6 is 0.9 and makes
    // it 7.
    NextLevelExp = 5;
    AwardKill("skardg", 2); // 40, eight times the requirement
    EXPECT_EQ(PlayerLevel, kInitialLevel + 1);
    EXPECT_EQ(::Experience, 0);
    EXPECT_EQ(NextLevelExp, 6);
    AwardKill("bug", 1); // 6 of the new 6
    EXPECT_EQ(PlayerLevel, kInitialLevel + 2);
    AwardKill("barney", 1); // nothing gained, yet the test runs: 0 is short of 7
    EXPECT_EQ(PlayerLevel, kInitialLevel + 2);
    EXPECT_EQ(CallsOf("Play", "level"), 2);
}

// The requirement grows by 15 % a level from 300. Ties round to even at 1610 (+241.5), 2130 and
// 2450. At 13,110 the 80-bit growth is a hair above 1966.5 and rounds up; in 64-bit doubles it
// comes out as the tie 1966.5 itself, which goes to even, and the 28th level would ask 15,076.
TEST_F(Experience, TheRequirementChainOfTheDefaultCharacter) {
    const int chain[] = {345,  397,  457,  526,  605,  696,   800,   920,  1058, 1217,
                         1400, 1610, 1852, 2130, 2450, 2818,  3241,  3727, 4286, 4929,
                         5668, 6518, 7496, 8620, 9913, 11400, 13110, 15077};
    NextLevelExp = kInitialNextLevelExp;
    ASSERT_EQ(NextLevelExp, 300);
    ASSERT_EQ(PlayerXPIncrease, 15);
    for (int n = 0; n < 28; ++n) {
        SCOPED_TRACE("level-up " + std::to_string(n + 1));
        ::Experience = NextLevelExp;
        // The unknown kind adds nothing, so Experience stands exactly at the requirement, which is
        // enough for a level-up.
        AwardKill("unknown", 1);
        EXPECT_EQ(NextLevelExp, chain[n]);
    }
    const double growth64 = 13110.0 / 100 * 15;
    EXPECT_EQ(std::nearbyint(growth64), 1966.0) << "the 64-bit growth that the 80-bit reals avoid";
}

} // namespace
} // namespace zen::test
