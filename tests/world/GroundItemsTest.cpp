#include "world/GroundItems.h"

#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/ItemGen.h"
#include "character/Items.h"
#include "character/Uniques.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "tests/character/ItemFixture.h"
#include "tests/support/HandRandom.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace zen::test {
namespace {

// The loot roll is the first draw of a drop: this seed makes it give roll.
std::uint32_t SeedForRoll(int roll) {
    // The multiplier's inverse modulo 2^32 takes a wanted next seed back to the one before it.
    std::uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) inverse *= 2 - 134775813u * inverse;
    const std::uint32_t next =
        static_cast<std::uint32_t>(((static_cast<std::uint64_t>(roll) << 32) + 149) / 150) + 7;
    return (next - 1) * inverse;
}

class GroundItemsTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        PlayerLevel = 4;
        Clock(2024);
    }
    int Drop(std::uint32_t seed, int level = 3, int slot = -1, const std::string& name = "") {
        plat::RandSeed = seed;
        return DropItem(120, 80, level, name, slot);
    }
    static int ActiveCount() {
        int n = 0;
        for (int i = 1; i <= kMaxGroundItems; ++i) n += GroundItems[static_cast<std::size_t>(i)].Active;
        return n;
    }
    // Fills every ground slot with a potion whose restore percentage is its slot.
    static void FillGround() {
        for (int i = 1; i <= kMaxGroundItems; ++i) {
            GroundItems[static_cast<std::size_t>(i)].Active = true;
            GroundItemRecs[static_cast<std::size_t>(i)].Kind = "life";
            GroundItemRecs[static_cast<std::size_t>(i)].Armor = i;
        }
    }
    void DrawHighlight() {
        draw.Clear(0);
        draw.BeginScene();
        DrawGroundItemHighlight();
        draw.EndScene();
    }
};

TEST_F(GroundItemsTest, TheRollDropsEachKindAtItsRate) {
    std::map<std::string, int> drops;
    const std::map<std::string, const char*> pictures = {
        {"gold", "gold"},         {"armor", "groundarmor"}, {"helm", "groundhelm"},    {"amul", "groundamul"},
        {"life", "groundhealth"}, {"mana", "groundmana"},   {"weapon", "groundweapon"}};
    for (int roll = 0; roll < 150; ++roll) {
        SCOPED_TRACE(roll);
        ResetWorld();
        GroundItemRecs[1].Kind.clear();
        Drop(SeedForRoll(roll));
        if (ActiveCount() == 0) {
            ++drops["nothing"];
            continue;
        }
        ASSERT_EQ(ActiveCount(), 1);
        const TSprite& sprite = GroundItems[1];
        const std::string kind = GroundItemRecs[1].Kind;
        EXPECT_EQ(sprite.Image, Picture(pictures.at(kind)));
        EXPECT_EQ(sprite.X, 120);
        EXPECT_EQ(sprite.Y, 80);
        EXPECT_EQ(sprite.Rect, plat::Bounds(120, 80, 48, 48));
        ++drops[roll == 26 ? "unique" : kind];
        if (roll == 26) {
            EXPECT_EQ(std::string(GroundItemRecs[1].Name)[0], ' ');
        }
    }
    const std::map<std::string, int> want = {{"gold", 11},  {"armor", 3},  {"helm", 3},
                                             {"amul", 2},   {"life", 2},   {"mana", 2},
                                             {"weapon", 3}, {"unique", 1}, {"nothing", 123}};
    EXPECT_EQ(drops, want);
}

TEST_F(GroundItemsTest, GoldGrowsWithTheCreditsBonusRoundedToEven) {
    struct Case {
        int Credits;
        int Rolled; // v, of Random(4 × 15 + 2 × 25 + 100) + 25
        int Amount;
    };
    // In extended reals 30 / 100 lies just above 0.3, so 30 / 100 × 95 lies just above 28.5 and
    // rounds up, where 30 × 95 / 100 would be the tie 28.5 and round to 28; 35 / 100 × 90 is the
    // tie 31.5 there and goes to the even 32, where doubles fall just below it.
    const Case cases[] = {{10, 150, 165}, {10, 25, 27}, {0, 234, 234},
                          {-50, 100, 50}, {95, 30, 59}, {90, 35, 67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rolled);
        ItemBonuses.CreditsPercent = c.Credits;
        const std::uint32_t seed =
            zentest::SeedWhere([&] { return plat::Random(150) <= 10 && plat::Random(210) + 25 == c.Rolled; });
        ResetWorld();
        Drop(seed, 2);
        EXPECT_EQ(std::string(GroundItemRecs[1].Kind), "gold");
        EXPECT_EQ(GroundItemRecs[1].Frame, c.Amount);
    }
}

TEST_F(GroundItemsTest, PotionsAreNamedByHowMuchTheyRestore) {
    struct Case {
        int RollFrom, RollTo; // the loot rolls of the potion
        int Restore;
        const char* Kind;
        const char* Name;
        const char* Picture;
    };
    const Case cases[] = {
        {19, 20, 25, "life", "Stimpack", "HEALTH_25"},
        {19, 20, 49, "life", "Stimpack", "HEALTH_25"},
        {19, 20, 50, "life", "Big stimpack", "health_75"},
        {19, 20, 75, "life", "First aid kit", "health_100"},
        {19, 20, 100, "life", "First aid kit", "health_100"},
        {21, 22, 50, "mana", "Doping", "mana_75"},
        {21, 22, 74, "mana", "Doping", "mana_75"},
        {21, 22, 75, "mana", "Heavy doping", "mana_50"},
        {21, 22, 99, "mana", "Heavy doping", "mana_50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Restore);
        const int base = std::string(c.Kind) == "life" ? 25 : 50;
        const int range = std::string(c.Kind) == "life" ? 76 : 50;
        const std::uint32_t seed = zentest::SeedWhere([&] {
            const int roll = plat::Random(150);
            return roll >= c.RollFrom && roll <= c.RollTo && plat::Random(range) + base == c.Restore;
        });
        ResetWorld();
        GroundItemRecs[1].DexBonus = 33; // the slot's last item
        GroundItemRecs[1].StrRequired = 8;
        Drop(seed);
        const TItemRec& potion = GroundItemRecs[1];
        EXPECT_EQ(std::string(potion.Kind), c.Kind);
        EXPECT_EQ(potion.Armor, c.Restore);
        EXPECT_EQ(std::string(potion.Name), c.Name);
        EXPECT_EQ(std::string(potion.Picture), c.Picture);
        EXPECT_EQ(potion.Image, Picture(c.Picture));
        EXPECT_EQ(potion.StrRequired, 0);
        EXPECT_EQ(potion.DexBonus, 33) << "only the potion's own fields are written";
    }
}

TEST_F(GroundItemsTest, ABackpackItemAlwaysLandsAsItIs) {
    Clock(55);
    GenerateWeapon(9, 12);
    Inventory[3] = GroundItemRecs[9];
    for (int roll : {0, 26, 27, 149}) {
        SCOPED_TRACE(roll);
        ResetWorld();
        Drop(SeedForRoll(roll), 3, 3);
        ASSERT_TRUE(GroundItems[1].Active);
        EXPECT_EQ(ItemBytes(GroundItemRecs[1]), ItemBytes(Inventory[3]));
        EXPECT_EQ(GroundItems[1].Image, Picture("groundweapon"));
    }
    // A quest item pushed out of the backpack lies there with its own picture.
    Inventory[7] = TItemRec();
    Inventory[7].Kind = "$";
    Inventory[7].Name = "Black box";
    Inventory[7].Image = Picture("a_3");
    ResetWorld();
    Drop(SeedForRoll(100), 0, 7);
    EXPECT_EQ(GroundItems[1].Image, Picture("a_3"));
    EXPECT_EQ(GroundItems[1].Rect, plat::Bounds(120, 80, 20, 10));
}

// Onto a full ground the item goes down in a second run after the ring's slot is freed, and
// that run draws its roll too: one roll with room, two without.
TEST_F(GroundItemsTest, ABackpackItemOnAFullGroundTakesTheRingSlotAfterASecondRoll) {
    Inventory[2] = TItemRec();
    Inventory[2].Kind = "helm";
    auto seedAfterRolls = [](std::uint32_t seed, int rolls) {
        plat::RandSeed = seed;
        for (int n = 0; n < rolls; ++n) plat::Random(150);
        return plat::RandSeed;
    };
    const std::uint32_t afterOne = seedAfterRolls(77, 1);
    const std::uint32_t afterTwo = seedAfterRolls(77, 2);
    ASSERT_NE(afterOne, afterTwo);
    Drop(77, 3, 2);
    EXPECT_EQ(plat::RandSeed, afterOne);
    FillGround();
    GroundItemRing = 5;
    Drop(77, 3, 2);
    EXPECT_EQ(plat::RandSeed, afterTwo);
    EXPECT_EQ(std::string(GroundItemRecs[5].Kind), "helm");
    EXPECT_EQ(GroundItemRing, 6);
}

// Onto a full ground a backpack item lands wherever the ring stands: at its last slot 19, and
// from a place outside 1..19 (left by a lowered detail level or a fresh start), where it starts
// again at 1.
TEST_F(GroundItemsTest, ABackpackItemOnAFullGroundLandsWhereverTheRingStands) {
    Inventory[2] = TItemRec();
    Inventory[2].Kind = "helm";
    struct Case {
        const char* Name;
        int Ring;
        int Slot;
        int RingAfter;
    };
    const Case cases[] = {
        {"the ring at 0", 0, 1, 2},   {"the ring at 1", 1, 1, 2},     {"the ring at 19", 19, 19, 1},
        {"the ring at 20", 20, 1, 2}, {"the ring past 20", 25, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FillGround();
        GroundItemRing = c.Ring;
        EXPECT_EQ(Drop(77, 3, 2), c.Slot);
        EXPECT_EQ(std::string(GroundItemRecs[static_cast<std::size_t>(c.Slot)].Kind), "helm");
        EXPECT_EQ(GroundItemRing, c.RingAfter);
        EXPECT_FALSE(GroundItems[0].Active) << "the spare slot stays empty";
    }
}

TEST_F(GroundItemsTest, OnlyTheBackpackAndTheLootRollPutItemsDown) {
    Drop(SeedForRoll(0), 3, -1, "named");
    Drop(SeedForRoll(0), 3, 8);
    Drop(SeedForRoll(0), 3, -2);
    EXPECT_EQ(ActiveCount(), 0);
}

// A full ground gives up its oldest item only for a roll that drops something, and the ring
// runs over slots 1..19, never taking slot 20 from its item.
TEST_F(GroundItemsTest, AFullGroundRecyclesOnlyForARealDrop) {
    FillGround();
    GroundItemRing = 1;
    const std::uint32_t failing = SeedForRoll(27);
    for (int n = 0; n < 50; ++n) Drop(failing);
    EXPECT_EQ(ActiveCount(), 20);
    EXPECT_EQ(GroundItemRing, 1);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(GroundItemRecs[static_cast<std::size_t>(i)].Armor, i);

    for (int n = 1; n <= 19; ++n) {
        Drop(SeedForRoll(0)); // gold
        EXPECT_EQ(ActiveCount(), 20);
        EXPECT_EQ(std::string(GroundItemRecs[static_cast<std::size_t>(n)].Kind), "gold") << n;
    }
    EXPECT_EQ(GroundItemRing, 1);
    Drop(SeedForRoll(0));
    EXPECT_EQ(GroundItemRecs[20].Armor, 20) << "slot 20 keeps its item";
    EXPECT_EQ(GroundItemRing, 2);
}

// The drop answers where it put the item, so its callers need not guess: the first free slot,
// on a full ground the ring's, and 0 when nothing went down.
TEST_F(GroundItemsTest, TheDropSaysWhereItPutTheItem) {
    Inventory[2] = TItemRec();
    Inventory[2].Kind = "helm";
    struct Case {
        const char* Name;
        int Taken; // ground slots 1..Taken hold items; 20 is a full ground
        int Roll;
        int BackpackSlot;
        int Slot;
    };
    const Case cases[] = {
        {"gold onto an empty ground", 0, 0, -1, 1},
        {"gold beside three items", 3, 0, -1, 4},
        {"gold onto a full ground takes the ring's slot", 20, 0, -1, 7},
        {"a failed roll onto a full ground", 20, 27, -1, 0},
        {"a failed roll onto an empty ground", 0, 149, -1, 0},
        {"a backpack helm onto a full ground", 20, 149, 2, 7},
        {"a backpack helm beside three items", 3, 149, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        FillGround();
        for (int i = c.Taken + 1; i <= kMaxGroundItems; ++i)
            GroundItems[static_cast<std::size_t>(i)].Active = false;
        GroundItemRing = 7;
        const int slot = Drop(SeedForRoll(c.Roll), 3, c.BackpackSlot);
        EXPECT_EQ(slot, c.Slot);
        if (slot != 0) {
            EXPECT_TRUE(GroundItems[static_cast<std::size_t>(slot)].Active);
            EXPECT_EQ(std::string(GroundItemRecs[static_cast<std::size_t>(slot)].Kind),
                      c.BackpackSlot < 0 ? "gold" : "helm");
        }
    }
    EXPECT_EQ(Drop(SeedForRoll(0), 3, -1, "named"), 0);
}

TEST_F(GroundItemsTest, ANegativeLevelDropsItemsOfLevelOne) {
    Clock(4711);
    GenerateArmor(2, 1);
    const plat::TBytes levelOne = ItemBytes(GroundItemRecs[2]);
    Drop(SeedForRoll(11), -30);
    EXPECT_EQ(ItemBytes(GroundItemRecs[1]), levelOne);

    Clock(4711);
    MakeUniqueItem(2, 1);
    const plat::TBytes uniqueAtOne = ItemBytes(GroundItemRecs[2]);
    ResetWorld();
    Drop(SeedForRoll(26), -500);
    EXPECT_EQ(ItemBytes(GroundItemRecs[1]), uniqueAtOne);

    const std::uint32_t goldSeed = zentest::SeedWhere([] { return plat::Random(150) == 0; });
    ResetWorld();
    Drop(goldSeed, -2000000000);
    EXPECT_GE(GroundItemRecs[1].Frame, 25);
    EXPECT_LT(GroundItemRecs[1].Frame, 25 + 4 * 15 + 25 + 100);
}

TEST_F(GroundItemsTest, TheLowestSlotUnderTheCursorIsHoveredAndDescribed) {
    for (int slot : {3, 5, 9}) {
        TSprite& s = GroundItems[static_cast<std::size_t>(slot)];
        s.Active = true;
        s.X = 200;
        s.Y = 100;
        s.PatternWidth = s.PatternHeight = 48;
    }
    GroundItems[9].X = 600;
    GroundItemRecs[3].Kind = "gold";
    GroundItemRecs[3].Frame = 165;
    GroundItemRecs[5].Kind = "life";
    GroundItemRecs[5].Name = "Stimpack";
    GroundItemRecs[5].Armor = 30;
    ScrollDX = 5;
    ScrollDY = -2;
    MousePos = {210, 110};
    MoveGroundItems();
    EXPECT_EQ(GroundItems[3].Rect, plat::Bounds(205, 98, 48, 48));
    EXPECT_TRUE(GroundItemHovered);
    EXPECT_EQ(HoveredGroundItem, 3);
    EXPECT_EQ(Hover(), (std::vector<std::string>{"$ 165"}));

    ScrollDX = ScrollDY = 0;
    HoverInfo->Clear();
    GroundItems[3].Active = false;
    MoveGroundItems();
    EXPECT_EQ(HoveredGroundItem, 5);
    EXPECT_EQ(Hover(), (std::vector<std::string>{"Stimpack", "Restore health 30%"}));

    HoverInfo->Clear();
    GroundItemRecs[5].Kind = "$"; // a kind that has no text on the ground
    MoveGroundItems();
    EXPECT_EQ(HoveredGroundItem, 5);
    EXPECT_TRUE(Hover().empty());

    MousePos = {10, 10};
    MoveGroundItems();
    EXPECT_FALSE(GroundItemHovered);
    EXPECT_EQ(HoveredGroundItem, 0);
}

TEST_F(GroundItemsTest, TheHighlightIsGreenWithinReachAndRedBeyond) {
    struct Case {
        const char* Label;
        plat::TRect Box;
        plat::TColor Colour;
    };
    // The reach box is (300, 200) to (505, 405).
    const Case cases[] = {
        {"inside", plat::Bounds(380, 280, 48, 48), 0x40FF00},
        {"overlapping its left edge by a pixel", plat::Bounds(253, 250, 48, 48), 0x40FF00},
        {"touching its left edge", plat::Bounds(252, 250, 48, 48), 0xFF},
        {"touching its bottom edge", plat::Bounds(350, 405, 48, 48), 0xFF},
        {"far away", plat::Bounds(20, 20, 48, 48), 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        GroundItems[4].Active = true;
        GroundItems[4].Rect = c.Box;
        GroundItemHovered = true;
        HoveredGroundItem = 4;
        HoverInfo->Add("line");
        DrawHighlight();
        EXPECT_EQ(Pixel(c.Box.Left, c.Box.Top), c.Colour);
        EXPECT_EQ(Pixel(c.Box.Left + 10, c.Box.Top + 10), 0u) << "an outline only";
        EXPECT_TRUE(Hover().empty()) << "the hover box takes its lines";
    }
    GroundItemHovered = false;
    DrawHighlight();
    EXPECT_EQ(Pixel(20, 20), 0u);
}

TEST_F(GroundItemsTest, ItemsOnScreenAreDrawnWithTheirGroundPicture) {
    Drop(SeedForRoll(0));
    draw.Clear(0);
    draw.BeginScene();
    DrawGroundItems();
    draw.EndScene();
    EXPECT_EQ(Pixel(130, 90), Picture("gold")->PatternTexels(0)[0] & 0xFFFFFFu);
    EXPECT_EQ(Pixel(110, 90), 0u);
}

} // namespace
} // namespace zen::test
