#include "character/RoleSystem.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/Skills.h"
#include "platform/system/Rtl.h"
#include "shell/Main.h"
#include "tests/support/HandRandom.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A fresh character with the MP37 (type 3), no skills and no item bonuses.
class RoleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        WeaponType = 3;
    }
};

} // namespace

TEST_F(RoleSystemTest, FreshCharacter) {
    EXPECT_EQ(MaxHealth(), 100);
    EXPECT_EQ(MaxEnergy(), 42); // 12.5 rounds to 12
    EXPECT_EQ(MaxStamina(), 26);
    EXPECT_EQ(MoveSpeed(), 5);
    EXPECT_EQ(WeaponDamage(), 17);
    EXPECT_EQ(WeaponFireDelay(), 20);
    EXPECT_EQ(WeaponReloadTime(), 40);
    EXPECT_EQ(WeaponProjectileSpeed(), 17);
    EXPECT_EQ(WeaponMagazineSize(), 30);
    EXPECT_EQ(EffectiveAccuracy(), 5);
    EXPECT_EQ(ArmorRating(), 2);
}

TEST_F(RoleSystemTest, MoveSpeedWalkingAndRunning) {
    struct Case {
        const char* Name;
        std::int32_t Strength;
        bool Running;
        std::int32_t Stamina;
        std::int32_t Speed;
    };
    const Case cases[] = {
        {"walking", 5, false, 26, 5},
        {"running fresh", 5, true, 14, 7},
        {"running at half stamina", 5, true, 13, 6},
        {"strength 34 still walks at 5", 34, false, 0, 5},
        {"strong walker", 35, false, 0, 6},
        {"strength 39 runs at 8", 39, true, 30, 8},
        {"strong runner", 40, true, 30, 9},
        {"tired runner of strength 22", 22, true, 0, 6},
        {"tired runner of strength 23", 23, true, 0, 7},
        {"strong tired runner", 46, true, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Strength = c.Strength;
        Running = c.Running;
        Stamina = c.Stamina;
        EXPECT_EQ(MoveSpeed(), c.Speed);
    }
}

// The armour term is taken on the real half of Strength; the last two rows land on a
// half that 80-bit reals put on the other side of .5 than 64-bit ones.
TEST_F(RoleSystemTest, ArmorRating) {
    struct Case {
        const char* Name;
        std::int32_t Armor, Strength, StoneSkin, Rating;
    };
    const Case cases[] = {
        {"bare", 0, 5, 0, 2},
        {"two armour", 2, 5, 0, 4},
        {"0.14 x 75 below the tie", 0, 28, 14, 24},
        {"0.30 x 95 above the tie", 0, 60, 18, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Armor = c.Armor;
        Strength = c.Strength;
        SkillLevels[kSkillStoneSkin] = c.StoneSkin;
        EXPECT_EQ(ArmorRating(), c.Rating);
    }
}

// C/100 as an 80-bit literal: 95 × 0.30 rounds up to 29, where an exact tie would give 28.
TEST_F(RoleSystemTest, MagazineSize) {
    struct Case {
        const char* Name;
        int Type;
        std::int32_t MoreClips, AmmoBonus, Size;
    };
    const Case cases[] = {
        {"MP37 fresh", 3, 0, 0, 30},      {"type 12 MC 18", 12, 18, 0, 59}, {"type 12 MC 34", 12, 34, 0, 83},
        {"type 12 MC 38", 12, 38, 0, 89}, {"type 15 MC 29", 15, 29, 0, 17}, {"with ammo bonus", 9, 0, 4, 105},
        {"negative bonus", 4, 0, -3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WeaponType = c.Type;
        SkillLevels[kSkillMoreClips] = c.MoreClips;
        ItemBonuses.Ammo = c.AmmoBonus;
        EXPECT_EQ(WeaponMagazineSize(), c.Size);
    }
}

TEST_F(RoleSystemTest, WeaponDamageWithPowerUp) {
    struct Case {
        const char* Name;
        int Type;
        std::uint8_t Difficulty;
        std::int32_t PowerUpLevel;
        bool PowerUpOn;
        std::int32_t Damage;
    };
    // Base + Accuracy div 4 (1) + the bonus.
    const Case cases[] = {
        {"off", 1, 2, 9, false, 26},
        {"type 1 WP 0 difficult", 1, 2, 0, true, 28},    // 2.5 rounds to 2
        {"type 1 WP 1 difficult", 1, 2, 1, true, 34},    // 7.5 rounds to 8
        {"type 1 WP 0 easy", 1, 0, 0, true, 31},         // 5
        {"type 1 WP 1 easy", 1, 0, 1, true, 41},         // 15
        {"type 10 WP 5 difficult", 10, 2, 5, true, 116}, // 60 in 80-bit reals, 61 in doubles
        {"type 10 WP 9 difficult", 10, 2, 9, true, 160}, // 104, doubles 105
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WeaponType = c.Type;
        Difficulty = c.Difficulty;
        SkillLevels[kSkillWeaponPowerUp] = c.PowerUpLevel;
        WeaponPowerUpOn = c.PowerUpOn;
        EXPECT_EQ(WeaponDamage(), c.Damage);
    }
}

TEST_F(RoleSystemTest, DamageCountsItemAndWeaponBonuses) {
    Accuracy = 13;
    ItemBonuses.Poison = 4;
    Equipment[kSlotWeapon].DamageBonus = -2;
    EXPECT_EQ(WeaponDamage(), 16 + 3 + 4 - 2);
}

TEST_F(RoleSystemTest, MasteryTakesTicksOffTheFireDelay) {
    struct Case {
        std::int32_t Mastery, TicksOff;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 1}, {7, 2}, {11, 2}, {12, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mastery);
        SkillLevels[kSkillPlasmaMastery] = c.Mastery;
        EXPECT_EQ(WeaponFireDelay(), 20 - c.TicksOff);
    }
    // Shoot speed and Dexterity can take it to zero and below.
    ItemBonuses.ShootSpeed = 15;
    Dexterity = 125;
    EXPECT_EQ(WeaponFireDelay(), 20 - 3 - 15 - 5);
}

TEST_F(RoleSystemTest, ReloadTime) {
    struct Case {
        const char* Name;
        int Type;
        std::int32_t Guns, Plasma, FastReload, Reload;
    };
    const Case cases[] = {
        {"type 1 plain", 1, 0, 0, 0, 45},      {"type 1 GM 3", 1, 3, 0, 0, 41},
        {"type 1 FR 1", 1, 0, 0, 1, 41},       {"type 1 ignores PM", 1, 0, 7, 0, 45},
        {"type 2 ignores GM", 2, 5, 0, 0, 55}, {"type 2 PM 2 FR 2", 2, 0, 2, 2, 55 - 3 - 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WeaponType = c.Type;
        SkillLevels[kSkillGunsMastery] = c.Guns;
        SkillLevels[kSkillPlasmaMastery] = c.Plasma;
        SkillLevels[kSkillFastReload] = c.FastReload;
        EXPECT_EQ(WeaponReloadTime(), c.Reload);
    }
}

TEST_F(RoleSystemTest, WeaponMasteryAddsToTheProjectileSpeed) {
    const std::int32_t added[] = {0, 1, 2, 2, 2, 3, 4};
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE(level);
        SkillLevels[kSkillWeaponMastery] = level;
        EXPECT_EQ(WeaponProjectileSpeed(), 17 + added[level]);
    }
}

TEST_F(RoleSystemTest, PowerGaiserSpendsEnergyOnEveryCall) {
    ActiveSkill = kSkillPowerGaiser;
    SkillLevels[kSkillPowerGaiser] = 4; // costs 3, adds 5 + BulletSpeed
    ItemBonuses.BulletSpeed = 2;
    Energy = 5;
    EXPECT_EQ(WeaponProjectileSpeed(), 17 + 7);
    EXPECT_EQ(Energy, 2);
    EXPECT_EQ(WeaponProjectileSpeed(), 17); // too little left: nothing taken, nothing added
    EXPECT_EQ(Energy, 2);
    Energy = 3; // exactly the cost is enough
    EXPECT_EQ(WeaponProjectileSpeed(), 17 + 7);
    EXPECT_EQ(Energy, 0);
    ActiveSkill = 0;
    Energy = 50;
    EXPECT_EQ(WeaponProjectileSpeed(), 17); // the bullet bonus counts only under the skill
    EXPECT_EQ(Energy, 50);
}

// Replays the draws the spread makes: the side first, then the deviation when it has one.
TEST_F(RoleSystemTest, SpreadDrawsTheSideFirst) {
    for (std::uint32_t seed : {1u, 77u, 123456u, 0xDEADBEEFu, 42u, 9u}) {
        SCOPED_TRACE(seed);
        plat::RandSeed = seed;
        const std::int32_t side = plat::Random(3);
        std::int32_t expected = 0;
        if (side != 2) expected = (side == 1 ? 1 : -1) * plat::Random(18); // w = 17.5 rounds to 18
        const std::uint32_t after = plat::RandSeed;
        plat::RandSeed = seed;
        EXPECT_EQ(WeaponSpread(), expected);
        EXPECT_EQ(plat::RandSeed, after);
    }
}

// A width of exactly 0 still draws its deviation, Random(0), unless the side is 2; a negative
// width and a type outside the table draw the side only.
TEST_F(RoleSystemTest, SpreadIsZeroWithoutWidth) {
    struct Case {
        const char* Name;
        int Type;
        std::int32_t Accuracy;
        bool DrawsDeviation;
    };
    // Sniper rifle: B 8, D 10. Accuracy 76 is 79.8 effective, rounded to 80: w = 0 exactly;
    // 100 is 105 effective, w = -2.5.
    const Case cases[] = {{"w exactly 0", 5, 76, true},
                          {"w below 0", 5, 100, false},
                          {"type 0", 0, 5, false},
                          {"type 17", 17, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WeaponType = c.Type;
        Accuracy = c.Accuracy;
        int deviations = 0;
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            std::uint32_t hand = seed;
            const int side = zentest::HandRandom(hand, 3);
            if (c.DrawsDeviation && side != 2) {
                zentest::HandRandom(hand, 0);
                ++deviations;
            }
            plat::RandSeed = seed;
            EXPECT_EQ(WeaponSpread(), 0);
            EXPECT_EQ(plat::RandSeed, hand);
        }
        EXPECT_EQ(deviations > 0, c.DrawsDeviation);
    }
}

// Round(Accuracy / 100 × (5 × WM + 5) + Accuracy), in that order: at Accuracy 106 and WM 54
// the 80-bit 1.06 × 275 lies below 291.5, so 397.5 - a little rounds to 397; the product
// taken first would give 397.5 exactly and 398.
TEST_F(RoleSystemTest, EffectiveAccuracy) {
    struct Case {
        std::int32_t Accuracy, WeaponMastery, Effective;
    };
    const Case cases[] = {{5, 0, 5}, {20, 2, 23}, {76, 0, 80}, {106, 54, 397}, {0, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Accuracy * 1000 + c.WeaponMastery);
        Accuracy = c.Accuracy;
        SkillLevels[kSkillWeaponMastery] = c.WeaponMastery;
        EXPECT_EQ(EffectiveAccuracy(), c.Effective);
    }
}

TEST_F(RoleSystemTest, AWeaponTypeOutsideTheTableReadsTypeOne) {
    WeaponType = 1;
    const std::int32_t expected[] = {WeaponDamage(), WeaponFireDelay(), WeaponReloadTime(),
                                     WeaponProjectileSpeed(), WeaponMagazineSize()};
    for (int type : {0, -1, 17, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(type);
        WeaponType = type;
        const std::int32_t got[] = {WeaponDamage(), WeaponFireDelay(), WeaponReloadTime(),
                                    WeaponProjectileSpeed(), WeaponMagazineSize()};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], expected[i]) << i;
        EXPECT_EQ(WeaponBaseDamage(type), 25);
    }
}

// Values from a damaged save wrap in 32 bits, as all the game's integer arithmetic does.
TEST_F(RoleSystemTest, HugeValuesWrap) {
    Vitality = INT_MAX;
    EXPECT_EQ(MaxHealth(), 88); // 2 × MaxInt is −2
    ItemBonuses.Energy = INT_MAX;
    EXPECT_EQ(MaxEnergy(), INT_MIN + 41);
    WeaponType = 1;
    SkillLevels[kSkillMoreClips] = INT_MAX; // 5 × MaxInt + 5 is MinInt
    EXPECT_EQ(WeaponMagazineSize(), -622770229);
    Armor = INT_MAX;
    Strength = 0;
    EXPECT_EQ(ArmorRating(), -2040109467); // Round(MaxInt / 100 × 5) + MaxInt wraps
}
