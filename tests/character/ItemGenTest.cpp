#include "character/ItemGen.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "character/Uniques.h"
#include "tests/character/ItemFixture.h"
#include "tests/support/HandRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace zen::test {
namespace {

using TGenerator = void (*)(int, int);

struct TStats {
    int Str = 0, Vit = 0, Dex = 0, Acc = 0, Int = 0;
};

// A record as the generator must leave it; every field not named is 0.
struct TExpected {
    const char* Kind;
    std::string Name;
    const char* Picture;
    int WeaponType, Armor, Damage, Frame;
    TStats Stats;
    TItemBonuses Bonus;
    std::map<int, int> Skills;
    int StrRequired, LevelRequired;

    TItemRec Record() const {
        TItemRec e;
        e.Kind = Kind;
        e.Name = Name;
        e.Picture = Picture;
        e.WeaponType = WeaponType;
        e.Armor = Armor;
        e.DamageBonus = Damage;
        e.Frame = Frame;
        e.StrBonus = Stats.Str;
        e.VitBonus = Stats.Vit;
        e.DexBonus = Stats.Dex;
        e.AccBonus = Stats.Acc;
        e.IntBonus = Stats.Int;
        e.Bonus = Bonus;
        for (auto [k, v] : Skills) e.SkillBonus[static_cast<std::size_t>(k)] = v;
        e.StrRequired = StrRequired;
        e.LevelRequired = LevelRequired;
        return e;
    }
};

TItemBonuses Bonuses(std::function<void(TItemBonuses&)> set) {
    TItemBonuses b;
    set(b);
    return b;
}

// Seeds spread over the whole range, as a clock gives them.
std::uint32_t Scattered(std::uint32_t n) {
    std::uint32_t x = n * 2654435761u + 0x6A09E667u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    return x;
}

std::string Skill(int k) {
    return SkillCode(k);
}

class ItemGenTest : public ItemFixture {
protected:
    // The item generated into slot 5 with the clock at seed, for the character at level.
    const TItemRec& Generate(TGenerator generator, std::uint32_t seed, int level, int quality) {
        PlayerLevel = level;
        Clock(seed);
        generator(5, quality);
        return GroundItemRecs[5];
    }
    void ExpectRecord(const TItemRec& got, const TExpected& want) {
        const TItemRec expected = want.Record();
        EXPECT_EQ(std::string(got.Name), std::string(expected.Name));
        EXPECT_EQ(ItemBytes(got), ItemBytes(expected));
        EXPECT_EQ(got.Image, Picture(want.Picture));
    }
    // What a character wearing the item has: its attribute bonuses on his attributes and its
    // bonuses in the equipped sum.
    static void Wear(const TItemRec& item) {
        Strength += item.StrBonus;
        Dexterity += item.DexBonus;
        Accuracy += item.AccBonus;
        Intelligence += item.IntBonus;
        Vitality += item.VitBonus;
        TItemBonuses& b = ItemBonuses;
        const TItemBonuses& i = item.Bonus;
        b.Health += i.Health;
        b.Energy += i.Energy;
        b.Stamina += i.Stamina;
        b.Poison += i.Poison;
        b.ReloadSpeed += i.ReloadSpeed;
        b.ShootSpeed += i.ShootSpeed;
        b.BulletSpeed += i.BulletSpeed;
        b.Ammo += i.Ammo;
        b.ExpPercent += i.ExpPercent;
        b.CreditsPercent += i.CreditsPercent;
    }
};

// Records worked out by hand from the draws of each seed, for a fresh character on Normal
// (maximum health 100, energy 42, stamina 26, a magazine of 30); SeedAfter pins the number
// and the order of the draws.
TEST_F(ItemGenTest, EachGeneratorMakesTheRecordItsDrawsGive) {
    struct Case {
        const char* Label;
        TGenerator Generator;
        std::uint32_t Seed;
        int Level, Quality;
        TExpected Want;
        std::uint32_t SeedAfter;
    };
    const std::string amuletSkill = "of " + Skill(3) + " and of Experience and of fast reload";
    const std::string minigun = "of knowledge and of " + Skill(3) +
                                " and of Health and of Energy and of Experience and of fast reload and of "
                                "fast shooting and of fast bullets";
    const Case cases[] = {
        {"rare armour above 90 with several skills; 172.5 rounds to even",
         GenerateArmor,
         0xb52a43ab,
         40,
         20,
         {"armor",
          "Hi-tech kevlar suit of vitality and skills and of Health and of Energy and of Experience",
          "armor_40",
          0,
          92,
          0,
          0,
          {.Vit = 25},
          Bonuses([](TItemBonuses& b) { b.Health = 18, b.Energy = 13, b.ExpPercent = 111; }),
          {{18, 9}, {16, 8}, {10, 8}, {14, 1}},
          172,
          19},
         1582041602u},
        {"two attributes tied at the top name none; the name keeps its blank",
         GenerateArmor,
         0x4765857c,
         30,
         16,
         {"armor", "Titan armor ", "armor_60", 0, 70, 0, 0, {.Str = 11, .Vit = 11}, {}, {}, 131, 15},
         2805126742u},
        {"rare helm above 35; 85.5 rounds to even",
         GenerateHelm,
         0x4692ba03,
         40,
         30,
         {"helm",
          "Ancient helm of knowledge and skills and of Stamina",
          "helm_20",
          0,
          38,
          0,
          0,
          {.Int = 10},
          Bonuses([](TItemBonuses& b) { b.Stamina = 12; }),
          {{2, 2}, {4, 1}, {19, 6}},
          86,
          20},
         583979896u},
        {"helm band, credits",
         GenerateHelm,
         0x453c59a6,
         10,
         16,
         {"helm",
          "Old helm of strength and of Health and of Energy and of Credits",
          "helm_5",
          0,
          5,
          0,
          0,
          {.Str = 2},
          Bonuses([](TItemBonuses& b) { b.Health = 15, b.Energy = 12, b.CreditsPercent = 69; }),
          {},
          11,
          3},
         3867400925u},
        {"amulet: frame, poison and the three-m ammo phrase",
         GenerateAmulet,
         0xea83854a,
         20,
         27,
         {"amul",
          "Amulet of marksmanship and of Energy and of poisoning and of more ammmo",
          "artifacts",
          0,
          0,
          0,
          5,
          {.Vit = 10, .Acc = 15},
          Bonuses([](TItemBonuses& b) { b.Energy = 19, b.Poison = 20, b.Ammo = 9; }),
          {},
          0,
          32},
         2491879884u},
        {"amulet: a skill first, the level from the suffix's length",
         GenerateAmulet,
         0xdd0d2149,
         3,
         0,
         {"amul",
          "Amulet " + amuletSkill,
          "artifacts",
          0,
          0,
          0,
          2,
          {},
          Bonuses([](TItemBonuses& b) { b.ExpPercent = 6, b.ReloadSpeed = 2; }),
          {{3, 1}},
          0,
          static_cast<int>(amuletSkill.size() / 2)},
         3784862467u},
        {"a suffix past 150 characters: the name is cut, the level counts the whole suffix",
         GenerateAmulet,
         0x6f1daace,
         30,
         40,
         {"amul",
          "Amulet of marksmanship and skills and of Stamina and of Experience and of Credits and of fast "
          "shooting and of poisoning and of fast bullets and of mor",
          "artifacts",
          0,
          0,
          0,
          1,
          {.Acc = 45, .Int = 26},
          Bonuses([](TItemBonuses& b) {
              b.Stamina = 2, b.ExpPercent = 221, b.CreditsPercent = 105, b.ShootSpeed = 1, b.Poison = 22,
              b.BulletSpeed = 26, b.Ammo = 11;
          }),
          {{11, 18}, {17, 18}, {8, 15}, {13, 6}, {6, 14}, {5, 9}, {4, 15}, {2, 5}, {14, 18}},
          0,
          75},
         3143143454u},
        {"weapon with a damage bonus and many phrases",
         GenerateWeapon,
         0xe1f5fc0c,
         30,
         20,
         {"weapon",
          "Minigun " + minigun,
          "gun_9",
          9,
          0,
          14,
          0,
          {.Int = 29},
          Bonuses([](TItemBonuses& b) {
              b.Health = 27, b.Energy = 8, b.ExpPercent = 201, b.ReloadSpeed = 10, b.ShootSpeed = 1,
              b.BulletSpeed = 7;
          }),
          {{3, 16}},
          123,
          13},
         3957618256u},
        {"level 1: the Jack hummer needs level 8",
         GenerateWeapon,
         0xc4fb2176,
         1,
         0,
         {"weapon",
          "Jack hummer of Experience",
          "gun_8",
          8,
          0,
          1,
          0,
          {},
          Bonuses([](TItemBonuses& b) { b.ExpPercent = 8; }),
          {},
          13,
          8},
         3562117149u},
        {"level 1: twenty refused draws give the Ak47",
         GenerateWeapon,
         0x613ecb00,
         1,
         0,
         {"weapon", "Ak47 ", "gun_1", 1, 0, 6, 0, {}, {}, {}, 45, 8},
         1422551330u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        ExpectRecord(Generate(c.Generator, c.Seed, c.Level, c.Quality), c.Want);
        EXPECT_EQ(plat::RandSeed, c.SeedAfter);
    }
}

TEST_F(ItemGenTest, GeneratorsReseedFromTheClockAndWriteOnlyTheirSlot) {
    GroundItemRecs[4].Name = "untouched";
    GroundItemRecs[5].SkillBonus[20] = 7; // a leftover of the slot's last item
    const TItemRec first = Generate(GenerateHelm, 777, 12, 5);
    plat::RandSeed = 1;
    const TItemRec again = Generate(GenerateHelm, 777, 12, 5);
    EXPECT_EQ(ItemBytes(first), ItemBytes(again)) << "the seed before the call does not matter";
    EXPECT_EQ(first.SkillBonus[20], 0);
    EXPECT_EQ(std::string(GroundItemRecs[4].Name), "untouched");
}

// Low levels: the armour and helm values and their strength requirements by difficulty.
TEST_F(ItemGenTest, LowLevelRequirementsFollowTheDifficulty) {
    struct Case {
        const char* Label;
        TGenerator Generator;
        std::uint8_t Difficulty;
        int Level;
        std::map<int, int> StrengthByValue;
    };
    const Case cases[] = {
        {"armour, Normal", GenerateArmor, 1, 1, {{1, 2}, {2, 4}}},
        {"armour, Difficult", GenerateArmor, 2, 1, {{1, 2}, {2, 5}}},
        {"armour, Easy", GenerateArmor, 0, 1, {{1, 1}, {2, 2}}},
        {"helm, Easy", GenerateHelm, 0, 3, {{1, 2}, {2, 3}, {3, 4}}},
        {"helm, Normal", GenerateHelm, 1, 3, {{1, 2}, {2, 4}, {3, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Difficulty = c.Difficulty;
        std::map<int, int> seen;
        for (std::uint32_t seed = 100; seed < 160; ++seed) {
            const TItemRec& item = Generate(c.Generator, seed * 7919u, c.Level, 0);
            ASSERT_TRUE(c.StrengthByValue.count(item.Armor)) << "value " << item.Armor;
            EXPECT_EQ(item.StrRequired, c.StrengthByValue.at(item.Armor));
            seen[item.Armor] = item.StrRequired;
            if (c.Generator == GenerateArmor) {
                EXPECT_EQ(item.LevelRequired, 1);
                EXPECT_EQ(std::string(item.Picture), "armor_6");
                EXPECT_EQ(std::string(item.Name).rfind("Rags ", 0), 0u);
            }
        }
        EXPECT_EQ(seen.size(), c.StrengthByValue.size()) << "every value came up";
    }
}

// The rarity's step: quality 15 gives the twelve-sided rolls 1 in 2, 16 and above only 1 in 4;
// amulets step between 26 and 27. Counted over many seeds, the health roll shows the odds.
TEST_F(ItemGenTest, RarityStepsDownAboveTenAsTheOddsSay) {
    struct Case {
        const char* Label;
        TGenerator Generator;
        int Quality;
        int OneIn;
    };
    const Case cases[] = {
        {"quality 0", GenerateHelm, 0, 12},           {"quality 15", GenerateHelm, 15, 2},
        {"quality 16", GenerateHelm, 16, 4},          {"quality 40", GenerateWeapon, 40, 4},
        {"amulet quality 26", GenerateAmulet, 26, 2}, {"amulet quality 27", GenerateAmulet, 27, 4},
    };
    constexpr int kItems = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        int withHealth = 0;
        for (int n = 0; n < kItems; ++n)
            if (Generate(c.Generator, Scattered(static_cast<std::uint32_t>(n)), 20, c.Quality).Bonus.Health >
                0)
                ++withHealth;
        const double expected = static_cast<double>(kItems) / c.OneIn;
        EXPECT_NEAR(withHealth, expected, expected * 0.2);
    }
}

TEST_F(ItemGenTest, SkillsStayWithinTwentyAndNeverRaiseArmageddon) {
    int several = 0;
    for (std::uint32_t n = 1; n <= 3000; ++n) {
        const TItemRec& item = Generate(n % 2 ? GenerateArmor : GenerateAmulet, Scattered(n), 90, 40);
        int raised = 0;
        for (int k = 1; k <= 20; ++k) raised += item.SkillBonus[static_cast<std::size_t>(k)] > 0;
        EXPECT_LE(raised, 19);
        EXPECT_EQ(item.SkillBonus[20], 0);
        several += std::string(item.Name).find("skills") != std::string::npos;
        if (item.Kind == kKindAmulet) {
            EXPECT_GE(item.Frame, 0);
            EXPECT_LE(item.Frame, 5);
            EXPECT_NE(std::string(item.Name), "Amulet ") << "an amulet always has a suffix";
        }
    }
    EXPECT_GT(several, 0);
}

TEST_F(ItemGenTest, PickWeaponTypeHoldsToTheLevel) {
    struct Case {
        int Level;
        int HighestBase; // base damage div 4 + 4 <= level + 6
    };
    for (const Case& c : {Case{1, 8}, Case{10, 51}, Case{27, 119}, Case{28, 123}, Case{35, 151}}) {
        SCOPED_TRACE(c.Level);
        PlayerLevel = c.Level;
        plat::RandSeed = 4242;
        for (int n = 0; n < 400; ++n) {
            const int t = PickWeaponType();
            ASSERT_GE(t, 1);
            ASSERT_LE(t, 16);
            if (t != 1) {
                EXPECT_LE(WeaponBaseDamage(t), c.HighestBase);
            }
        }
    }
}

// A character whose items take more than he has: " Radioactive fruit" gives a fresh character
// maximum energy -88 and stamina -28, and " Drugs" beside it a negative maximum health. A roll
// on a negative maximum still draws (Random(0)) but gives no bonus and no phrase.
TEST_F(ItemGenTest, NegativeMaximaGiveNoBonusInsteadOfAHugeOne) {
    TItemRec fruit, drugs;
    WriteUniqueItem(fruit, 41, 10);
    WriteUniqueItem(drugs, 47, 10);
    Wear(fruit);
    ASSERT_EQ(MaxHealth(), 20);
    ASSERT_EQ(MaxEnergy(), -88);
    ASSERT_EQ(MaxStamina(), -28);
    const std::string amulet = "of knowledge and of " + Skill(19) + " and of Health";
    ExpectRecord(Generate(GenerateAmulet, 0x56459afe, 10, 16),
                 {"amul",
                  "Amulet " + amulet,
                  "artifacts",
                  0,
                  0,
                  0,
                  2,
                  {.Int = 15},
                  Bonuses([](TItemBonuses& b) { b.Health = 5; }),
                  {{19, 8}},
                  0,
                  static_cast<int>(amulet.size() / 2)});
    EXPECT_EQ(plat::RandSeed, 2451696422u) << "the energy and stamina rolls drew Random(0)";

    Wear(drugs);
    ASSERT_EQ(MaxHealth(), -40);
    ASSERT_EQ(MaxEnergy(), -200);
    ASSERT_EQ(MaxStamina(), 53);
    ExpectRecord(Generate(GenerateWeapon, 0xd7a7bf5e, 10, 16),
                 {"weapon",
                  "Ak47 of vitality and of Stamina and of Experience",
                  "gun_1",
                  1,
                  0,
                  2,
                  0,
                  {.Vit = 14},
                  Bonuses([](TItemBonuses& b) { b.Stamina = 19, b.ExpPercent = 76; }),
                  {},
                  42,
                  7});
    EXPECT_EQ(plat::RandSeed, 2322297247u);
}

TEST_F(ItemGenTest, LevelsBelowZeroCountAsOne) {
    for (TGenerator generator : {GenerateArmor, GenerateHelm, GenerateAmulet, GenerateWeapon}) {
        const plat::TBytes atOne = ItemBytes(Generate(generator, 31337, 5, 1));
        EXPECT_EQ(ItemBytes(Generate(generator, 31337, 5, -40)), atOne);
        EXPECT_EQ(ItemBytes(Generate(generator, 31337, 5, -2147483647 - 1)), atOne);
    }
    // The character's own level too, should a save or the console give 0.
    const plat::TBytes levelOne = ItemBytes(Generate(GenerateArmor, 99, 1, 3));
    EXPECT_EQ(ItemBytes(Generate(GenerateArmor, 99, 0, 3)), levelOne);
}

TEST_F(ItemGenTest, HugeLevelsWrapWithoutFault) {
    for (TGenerator generator : {GenerateArmor, GenerateHelm, GenerateAmulet, GenerateWeapon}) {
        const TItemRec& item = Generate(generator, 5, 2147483647, 2147483647);
        EXPECT_FALSE(item.Kind.empty());
        EXPECT_LE(std::string(item.Name).size(), kItemNameLength);
    }
}

// The first draw after the clock's re-seed is the armour value, the next one the rare name's.
struct TLook {
    const char* Label;
    TGenerator Generator;
    int Level, Quality;
    int Value;
    int Rare; // the rare name's draw, or -1 for a band name
    const char* Base;
    const char* Picture;
};

TEST_F(ItemGenTest, ArmourAndHelmNamesFollowTheirBandsAndTheRareDraw) {
    const TLook cases[] = {
        {"armour 12 is still rags", GenerateArmor, 30, 0, 12, -1, "Rags ", "armor_6"},
        {"armour 13", GenerateArmor, 30, 0, 13, -1, "Jacket ", "armor_12"},
        {"armour 20", GenerateArmor, 30, 0, 20, -1, "Jacket ", "armor_12"},
        {"armour 21", GenerateArmor, 30, 0, 21, -1, "Skin armor ", "armor_20"},
        {"armour 30", GenerateArmor, 30, 0, 30, -1, "Skin armor ", "armor_20"},
        {"armour 31", GenerateArmor, 30, 0, 31, -1, "Old iron armor ", "armor_30"},
        {"armour 40", GenerateArmor, 30, 0, 40, -1, "Old iron armor ", "armor_30"},
        {"armour 41", GenerateArmor, 30, 0, 41, -1, "Kevlar suit ", "armor_40"},
        {"armour 50", GenerateArmor, 30, 0, 50, -1, "Kevlar suit ", "armor_40"},
        {"armour 51", GenerateArmor, 30, 0, 51, -1, "Quilted iron armor ", "armor_50"},
        {"armour 60", GenerateArmor, 30, 0, 60, -1, "Quilted iron armor ", "armor_50"},
        {"armour 61", GenerateArmor, 30, 0, 61, -1, "Titan armor ", "armor_60"},
        {"armour 90 is no rare one", GenerateArmor, 40, 20, 90, -1, "Titan armor ", "armor_60"},
        {"rare armour 0", GenerateArmor, 40, 20, 91, 0, "Saint rags ", "armor_6"},
        {"rare armour 1", GenerateArmor, 40, 20, 91, 1, "Heavy jacket ", "armor_12"},
        {"rare armour 2", GenerateArmor, 40, 20, 91, 2, "Bull skin armor ", "armor_20"},
        {"rare armour 3", GenerateArmor, 40, 20, 91, 3, "Old kevlar armor ", "armor_30"},
        {"rare armour 4", GenerateArmor, 40, 20, 91, 4, "Hi-tech kevlar suit ", "armor_40"},
        {"rare armour 5", GenerateArmor, 40, 20, 91, 5, "40mm titanium armor ", "armor_50"},
        {"rare armour 6", GenerateArmor, 40, 20, 91, 6, "Alien armor ", "armor_60"},
        {"helm 1", GenerateHelm, 40, 0, 1, -1, "Old helm ", "helm_5"},
        {"helm 10", GenerateHelm, 40, 0, 10, -1, "Old helm ", "helm_5"},
        {"helm 11", GenerateHelm, 40, 0, 11, -1, "Full old helm ", "helm_10"},
        {"helm 15", GenerateHelm, 40, 0, 15, -1, "Full old helm ", "helm_10"},
        {"helm 16", GenerateHelm, 40, 0, 16, -1, "Helm of winds ", "helm_15"},
        {"helm 20", GenerateHelm, 40, 0, 20, -1, "Helm of winds ", "helm_15"},
        {"helm 21", GenerateHelm, 40, 0, 21, -1, "Black iron helm ", "helm_20"},
        {"helm 25", GenerateHelm, 40, 0, 25, -1, "Black iron helm ", "helm_20"},
        {"helm 26", GenerateHelm, 40, 0, 26, -1, "Face of horror ", "helm_25"},
        {"helm 35 is no rare one", GenerateHelm, 40, 0, 35, -1, "Face of horror ", "helm_25"},
        {"rare helm 0", GenerateHelm, 40, 0, 36, 0, "Helm of druids ", "helm_5"},
        {"rare helm 1", GenerateHelm, 40, 0, 36, 1, "Full aztec helm ", "helm_10"},
        {"rare helm 2", GenerateHelm, 40, 0, 36, 2, "Barbarian wings ", "helm_15"},
        {"rare helm 3", GenerateHelm, 40, 0, 36, 3, "Ancient helm ", "helm_20"},
        {"rare helm 4", GenerateHelm, 40, 0, 36, 4, "Hi-tech face of death ", "helm_25"},
    };
    for (const TLook& c : cases) {
        SCOPED_TRACE(c.Label);
        const bool armour = c.Generator == GenerateArmor;
        std::uint32_t seed = 1;
        for (;; ++seed) {
            std::uint32_t s = seed;
            const int v = armour ? zentest::HandRandom(s, 2 * c.Level + c.Quality) + c.Level / 3 + 1
                                 : zentest::HandRandom(s, c.Level) + 1;
            if (v == c.Value && (c.Rare < 0 || zentest::HandRandom(s, armour ? 7 : 5) == c.Rare)) break;
        }
        const TItemRec& item = Generate(c.Generator, seed, c.Level, c.Quality);
        EXPECT_EQ(item.Armor, c.Value);
        EXPECT_EQ(std::string(item.Name).substr(0, std::string(c.Base).size()), c.Base);
        EXPECT_EQ(std::string(item.Picture), c.Picture);
        EXPECT_EQ(item.Image, Picture(c.Picture));
    }
}

// An armour's every draw run by hand for a character of the fixture: the value, the rare name,
// the five attributes, the skill roll and its skills, the five bonuses.
struct THandArmour {
    int Value = 0;
    std::array<int, 5> Stats{}; // in the roll order: strength, vitality, dexterity, accuracy, intelligence
    bool Several = false;
    int CountDrawn = 0; // the several-skills count as drawn, before its cap
    std::map<int, int> Skills;
    std::array<int, 5> Bonus{}; // health, energy, stamina, experience, credits
    std::uint32_t SeedAfter = 0;
};

THandArmour HandArmour(std::uint32_t seed, int level, int quality) {
    using zentest::HandRandom;
    THandArmour h;
    int r = static_cast<int>(std::nearbyint(quality / 1.5));
    if (r > 10) r = 8;
    h.Value = HandRandom(seed, 2 * level + quality) + level / 3 + 1;
    if (h.Value > 90) HandRandom(seed, 7);
    for (int& stat : h.Stats)
        stat = HandRandom(seed, 12 - r) == 0 ? HandRandom(seed, level / 3 + quality) : 0;
    if (HandRandom(seed, 12 - r) == 0) {
        if (HandRandom(seed, 5) == 2) {
            h.Several = true;
            h.CountDrawn = HandRandom(seed, level / 3) + 1;
            for (int n = 0; n < std::min(h.CountDrawn, 20); ++n) {
                const int k = HandRandom(seed, 19) + 1;
                h.Skills[k] = HandRandom(seed, level / 3) + 1;
            }
        } else {
            const int k = HandRandom(seed, 19) + 1;
            h.Skills[k] = HandRandom(seed, level / 3 + quality / 2) + 1;
        }
    }
    const int maxima[5] = {MaxHealth() / 2, MaxEnergy() / 2, MaxStamina() / 2, 8 * level, 10 * level};
    for (int i = 0; i < 5; ++i)
        h.Bonus[static_cast<std::size_t>(i)] =
            HandRandom(seed, 12 - r) == 0 ? HandRandom(seed, maxima[i]) + 1 : 0;
    h.SeedAfter = seed;
    return h;
}

// Several skills are at most twenty: a count drawn above it makes exactly twenty pairs of draws.
TEST_F(ItemGenTest, SeveralSkillsAreCutToTwentyDrawsAndEveryDrawComesInItsOrder) {
    struct Case {
        const char* Label;
        int CountDrawn; // 0: the one-skill branch
    };
    const Case cases[] = {
        {"one skill", 0},        {"19 skills", 19},       {"20 skills", 20},
        {"21 is cut to 20", 21}, {"30 is cut to 20", 30},
    };
    constexpr int kLevel = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        PlayerLevel = kLevel;
        std::uint32_t seed = 1;
        THandArmour want;
        for (;; ++seed) {
            want = HandArmour(seed, kLevel, 0);
            if (want.Skills.empty()) continue;
            if (c.CountDrawn == 0 ? !want.Several : want.CountDrawn == c.CountDrawn) break;
        }
        const TItemRec& item = Generate(GenerateArmor, seed, kLevel, 0);
        EXPECT_EQ(plat::RandSeed, want.SeedAfter) << "the number of draws";
        EXPECT_EQ(item.Armor, want.Value);
        EXPECT_EQ(
            (std::array<int, 5>{item.StrBonus, item.VitBonus, item.DexBonus, item.AccBonus, item.IntBonus}),
            want.Stats);
        for (int k = 1; k <= 20; ++k) {
            const auto found = want.Skills.find(k);
            EXPECT_EQ(item.SkillBonus[static_cast<std::size_t>(k)],
                      found == want.Skills.end() ? 0 : found->second)
                << "skill " << k;
        }
        EXPECT_EQ((std::array<int, 5>{item.Bonus.Health, item.Bonus.Energy, item.Bonus.Stamina,
                                      item.Bonus.ExpPercent, item.Bonus.CreditsPercent}),
                  want.Bonus);
    }
}

} // namespace
} // namespace zen::test

namespace zen::test {
namespace {

// The weapon types' base names, pictures and base damage; four types need four more levels.
struct TWeaponRow {
    const char* Name;
    const char* Picture;
    int Base;
    bool Heavy;
};
constexpr TWeaponRow kWeaponRows[17] = {
    {"", "", 0, false},
    {"Ak47 ", "gun_1", 25, false},
    {"Auto rifle ", "gun_2", 19, false},
    {"MP37 ", "gun_3", 16, false},
    {"Shotgun ", "gun_4", 20, true},
    {"Sniper rifle ", "gun_5", 80, false},
    {"Automated shotgun ", "gun_6", 17, true},
    {"IRW3000 ", "gun_7", 30, true},
    {"Jack hummer ", "gun_8", 8, true},
    {"Minigun ", "gun_9", 50, false},
    {"Heavy plasma rifle ", "energy_1", 55, false},
    {"Plasma minigun ", "energy_2", 70, false},
    {"Plasma machinegun ", "energy_3", 28, false},
    {"Plasma sniper rifle ", "energy_4", 120, false},
    {"Plasma cannon ", "energy_5", 75, false},
    {"Light plasma rifle ", "energy_6", 22, false},
    {"Alien blaster ", "energy_7", 150, false},
};

// A weapon's draws run by hand at a level that lets every type through PickWeaponType's test:
// the type, the damage bonus, the five attribute chances, the skill roll, then the ten bonus
// rolls. Only seeds whose attribute and skill rolls all fail are of use here (Plain).
struct THandWeapon {
    bool Plain = false;
    int Type = 0;
    int Damage = 0;
    std::array<int, 10> Bonus{}; // in the roll order; 0 for a failed roll
    std::uint32_t SeedAfter = 0;
};

// Health, energy, stamina, experience, credits, reload, shooting, poison, bullets, ammo.
constexpr std::array<int, 10> kWeaponRollOdds{12, 12, 12, 12, 12, 16, 18, 12, 12, 12};

THandWeapon HandWeapon(std::uint32_t seed, int quality, const std::array<int, 10>& ranges) {
    using zentest::HandRandom;
    THandWeapon h;
    int r = static_cast<int>(std::nearbyint(quality / 1.5));
    if (r > 10) r = 8;
    h.Type = HandRandom(seed, 16) + 1;
    h.Damage = HandRandom(seed, kWeaponRows[h.Type].Base / 3);
    for (int stat = 0; stat < 5; ++stat)
        if (HandRandom(seed, 12 - r) == 0) return h;
    if (HandRandom(seed, 12 - r) == 0) return h;
    for (std::size_t i = 0; i < kWeaponRollOdds.size(); ++i)
        if (HandRandom(seed, kWeaponRollOdds[i] - r) == 0) h.Bonus[i] = HandRandom(seed, ranges[i]) + 1;
    h.Plain = true;
    h.SeedAfter = seed;
    return h;
}

int RolledBonuses(const THandWeapon& h) {
    return static_cast<int>(std::count_if(h.Bonus.begin(), h.Bonus.end(), [](int v) { return v != 0; }));
}

// Level 40: every type passes the level test at the first draw, and a fresh character's
// maxima 100, 42 and 26, his magazine of 30 and the level give the bonus ranges.
constexpr int kWeaponLevel = 40;
constexpr std::array<int, 10> kWeaponRanges{50, 21, 13, 320, 400, 20, 2, 0, 0, 15};

// The record a plain weapon of the hand run must be, with the name's suffix and its bonuses.
TExpected PlainWeapon(const THandWeapon& h, const std::string& suffix, const TItemBonuses& bonus) {
    const TWeaponRow& row = kWeaponRows[h.Type];
    return {"weapon",
            std::string(row.Name) + suffix,
            row.Picture,
            h.Type,
            0,
            h.Damage,
            0,
            {},
            bonus,
            {},
            row.Base + 1 + 3 * h.Damage + kWeaponLevel,
            (row.Base + h.Damage) / 6 + 3 + (row.Heavy ? 4 : 0)};
}

// Every type's base name and picture with nothing rolled: the name is the base name and its
// blank. The requirements pin the base damage and the heavy types' four more levels.
TEST_F(ItemGenTest, EveryWeaponTypeHasItsNameAndPicture) {
    for (int type = 1; type <= 16; ++type) {
        SCOPED_TRACE(kWeaponRows[type].Name);
        std::uint32_t seed = 1;
        THandWeapon want;
        for (;; ++seed) {
            want = HandWeapon(seed, 0, kWeaponRanges);
            if (want.Plain && want.Type == type && RolledBonuses(want) == 0) break;
        }
        ExpectRecord(Generate(GenerateWeapon, seed, kWeaponLevel, 0), PlainWeapon(want, "", {}));
        EXPECT_EQ(plat::RandSeed, want.SeedAfter);
    }
}

// Each bonus roll alone on a weapon: its phrase's first form, its field and its value's range.
TEST_F(ItemGenTest, EachBonusPhraseAloneTakesItsFirstForm) {
    struct Case {
        const char* Phrase;
        std::int32_t TItemBonuses::*Field;
        int Quality; // 9 gives rarity 6, and the poison and bullet values Random(9) + 1
    };
    const Case cases[] = {
        {"of Health", &TItemBonuses::Health, 0},
        {"of Energy", &TItemBonuses::Energy, 0},
        {"of Stamina", &TItemBonuses::Stamina, 0},
        {"of Experience", &TItemBonuses::ExpPercent, 0},
        {"of Credits", &TItemBonuses::CreditsPercent, 0},
        {"of fast reload", &TItemBonuses::ReloadSpeed, 0},
        {"of fast shooting", &TItemBonuses::ShootSpeed, 0},
        {"of poisoning", &TItemBonuses::Poison, 9},
        {"of fast bullets", &TItemBonuses::BulletSpeed, 9},
        {"of more ammo", &TItemBonuses::Ammo, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Phrase);
        std::array<int, 10> ranges = kWeaponRanges;
        ranges[7] = ranges[8] = c.Quality;
        std::uint32_t seed = 1;
        THandWeapon want;
        for (;; ++seed) {
            want = HandWeapon(seed, c.Quality, ranges);
            if (want.Plain && RolledBonuses(want) == 1 && want.Bonus[i] != 0) break;
        }
        TItemBonuses bonus;
        bonus.*c.Field = want.Bonus[i];
        ExpectRecord(Generate(GenerateWeapon, seed, kWeaponLevel, c.Quality),
                     PlainWeapon(want, c.Phrase, bonus));
        EXPECT_EQ(plat::RandSeed, want.SeedAfter);
    }
}

// PickWeaponType run by hand: up to twenty draws, each taken when base damage div 4 + 4 is at
// most the level + 6, else the Ak47. The levels are those at which a type just passes or just
// fails: the MP37 (16) opens at level 2, the plasma sniper rifle (120) at 28, the alien
// blaster (150) at 35.
TEST_F(ItemGenTest, PickWeaponTypeTakesATypeAtExactlyItsLevel) {
    const auto pick = [](std::uint32_t& seed, int level) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int t = zentest::HandRandom(seed, 16) + 1;
            if (kWeaponRows[t].Base / 4 + 4 <= level + 6) return t;
        }
        return 1;
    };
    for (int level : {1, 2, 27, 28, 34, 35}) {
        SCOPED_TRACE(level);
        PlayerLevel = level;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            std::uint32_t hand = seed;
            const int want = pick(hand, level);
            plat::RandSeed = seed;
            ASSERT_EQ(PickWeaponType(), want) << seed;
            ASSERT_EQ(plat::RandSeed, hand) << seed;
        }
    }
}

// An amulet's own ranges at level 4, quality 0 (rarity 0): reload Random(Round(4 / 1.5)) + 1,
// Round(2.67) = 3, so it reaches 3 where a cut 2 could not; shooting Random(3) + 1; and with
// nothing rolled the forced skill Random(4 div 2 + 0) + 1. Each row wants the range's top
// value. The hand run: the frame, the five attribute chances (Random(1) each on success), the
// skill roll, the ten bonus rolls, then the forced skill's index and value.
TEST_F(ItemGenTest, AnAmuletsOwnRangesReachTheirTopValues) {
    using zentest::HandRandom;
    constexpr int kLevel = 4;
    constexpr std::array<int, 10> kRanges{50, 21, 13, 32, 40, 3, 3, 4, 0, 15};
    struct Case {
        const char* Suffix;
        std::array<int, 10> Bonus; // in the roll order
        int ForcedSkillValue;      // 0: no forced skill
        int LevelRequired;         // the suffix's length div 2
    };
    const Case cases[] = {
        {"of fast reload", {0, 0, 0, 0, 0, 3, 0, 0, 0, 0}, 0, 7},
        {"of fast shooting", {0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, 0, 8},
        {nullptr, {}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Suffix ? c.Suffix : "the forced skill");
        std::uint32_t seed = 1, after = 0;
        int frame = 0, skill = 0;
        for (;; ++seed) {
            std::uint32_t s = seed;
            frame = HandRandom(s, 6);
            for (int stat = 0; stat < 5; ++stat)
                if (HandRandom(s, 12) == 0) HandRandom(s, kLevel / 3);
            if (HandRandom(s, 12) == 0) continue;
            std::array<int, 10> bonus{};
            for (std::size_t i = 0; i < kWeaponRollOdds.size(); ++i)
                if (HandRandom(s, kWeaponRollOdds[i]) == 0) bonus[i] = HandRandom(s, kRanges[i]) + 1;
            if (bonus != c.Bonus) continue;
            if (c.ForcedSkillValue == 0) {
                after = s;
                break;
            }
            skill = HandRandom(s, 19) + 1;
            if (HandRandom(s, kLevel / 2) + 1 == c.ForcedSkillValue) {
                after = s;
                break;
            }
        }
        TItemBonuses bonus;
        bonus.ReloadSpeed = c.Bonus[5];
        bonus.ShootSpeed = c.Bonus[6];
        std::map<int, int> skills;
        if (c.ForcedSkillValue) skills[skill] = c.ForcedSkillValue;
        const std::string suffix = c.Suffix ? c.Suffix : "of " + SkillCode(skill);
        ExpectRecord(
            Generate(GenerateAmulet, seed, kLevel, 0),
            {"amul", "Amulet " + suffix, "artifacts", 0, 0, 0, frame, {}, bonus, skills, 0, c.LevelRequired});
        EXPECT_EQ(plat::RandSeed, after);
    }
}

} // namespace
} // namespace zen::test
