/*
 * Checks what RestockShop puts into ShopStock: generated items in slots 0 to 6, a health potion in
 * 7 and an energy potion in 8. The restock seeds the random numbers from the clock, which the
 * tests set through Clock, so it can be repeated draw for draw. The expected items come from the
 * same generators called in the same order, so a draw added, dropped or moved in the shop shows up
 * as a different item.
 */
#include "character/Shop.h"

#include "character/ItemGen.h"
#include "tests/character/ItemFixture.h"

#include <set>
#include <string>

namespace zen::test {
namespace {

class Shop : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        Difficulty = 1;
    }
};

// The image is compared beside the record's bytes, so two items alike in their bytes still differ
// when their images do.
bool SameItem(const TItemRec& a, const TItemRec& b) {
    return ItemBytes(a) == ItemBytes(b) && a.Image == b.Image;
}

// The shop's items are the generators' for half the character's level, drawn one after the
// other: each kind draw follows the previous item's generation.
TEST_F(Shop, SevenItemsOfHalfThePlayersLevelThenTheTwoPotions) {
    struct Case {
        const char* Name;
        int Level;
        int Quality;
    };
    // Quality is half the level with the fraction dropped: 1 gives 0, 9 gives 4 and 32 gives 16.
    const Case cases[] = {{"level 1", 1, 0}, {"level 9", 9, 4}, {"level 32", 32, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayerLevel = c.Level;
        Clock(4242);
        RestockShop();
        // The same draws by hand, into a record of the test's own.
        Clock(4242);
        plat::Randomize();
        // One record serves all seven rounds and only its Kind is emptied between them, so a field
        // a generator leaves unset carries over from the item before.
        TItemRec work;
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            const int kind = plat::Random(4);
            if (kind == 0) GenerateArmorInto(work, c.Quality);
            if (kind == 1) GenerateWeaponInto(work, c.Quality);
            if (kind == 2) GenerateHelmInto(work, c.Quality);
            if (kind == 3) GenerateAmuletInto(work, c.Quality);
            TItemRec expected = work;
            EXPECT_TRUE(SameItem(ShopStock[static_cast<std::size_t>(k)], expected))
                << ShopStock[static_cast<std::size_t>(k)].Name.str() << " / " << expected.Name.str();
            work.Kind.clear();
        }
        // Random(n) gives 0 to n - 1, so health runs from 25 to 100 and energy from 50 to 99. Both
        // draws follow the seven items, health first.
        const int health = plat::Random(76) + 25;
        const int energy = plat::Random(50) + 50;
        EXPECT_EQ(ShopStock[7].Kind, "life");
        EXPECT_EQ(ShopStock[7].Armor, health);
        EXPECT_EQ(ShopStock[8].Kind, "mana");
        EXPECT_EQ(ShopStock[8].Armor, energy);
    }
}

TEST_F(Shop, PotionsTakeTheirNameAndPictureFromTheirStrength) {
    std::set<std::string> seen;
    for (std::uint32_t clock = 1; clock <= 400; ++clock) {
        Clock(clock * 7919);
        RestockShop();
        for (int slot : {7, 8}) {
            const TItemRec& potion = ShopStock[static_cast<std::size_t>(slot)];
            const int p = potion.Armor;
            std::string expected;
            if (slot == 7) {
                ASSERT_TRUE(p >= 25 && p <= 100) << p;
                // The limits belong to the upper band: 49 is a Stimpack, 50 a Big stimpack, 75 a
                // First aid kit.
                expected = p < 50   ? "Stimpack/HEALTH_25"
                           : p < 75 ? "Big stimpack/health_75"
                                    : "First aid kit/health_100";
            } else {
                ASSERT_TRUE(p >= 50 && p <= 99) << p;
                expected = p < 75 ? "Doping/mana_75" : "Heavy doping/mana_50";
            }
            EXPECT_EQ(potion.Name.str() + "/" + potion.Picture.str(), expected) << p;
            EXPECT_EQ(potion.Image, Picture(potion.Picture.str()));
            EXPECT_EQ(potion.Frame + potion.StrRequired + potion.LevelRequired + potion.WeaponType, 0);
            seen.insert(expected);
        }
    }
    EXPECT_EQ(seen.size(), 5u) << "every band came up";
}

TEST_F(Shop, ARestockReplacesEverySlotAndLeavesTheGroundItemsAsTheyLie) {
    TItemRec lying;
    lying.Kind = "armor";
    lying.Name = "Armor on the ground";
    lying.Armor = 7;
    GroundItemRecs[20] = lying;
    GroundItemRecs[1] = lying;
    for (TItemRec& item : ShopStock) item.Name = "old";
    ShopStock[3].Kind.clear(); // sold
    Clock(99);
    RestockShop();
    for (const TItemRec& item : ShopStock) {
        EXPECT_FALSE(item.Kind.empty());
        EXPECT_NE(item.Name.str(), "old");
    }
    EXPECT_TRUE(SameItem(GroundItemRecs[20], lying)) << "the last ground slot keeps its item";
    EXPECT_TRUE(SameItem(GroundItemRecs[1], lying));
    EXPECT_TRUE(ShopWorkRec.Kind.empty()) << "the shop's own work record is left free";
    // A copy, since the next restock writes over the slot.
    const TItemRec first = ShopStock[0];
    Clock(100);
    RestockShop();
    EXPECT_FALSE(SameItem(ShopStock[0], first)) << "unsold items are replaced too";
}

} // namespace
} // namespace zen::test
