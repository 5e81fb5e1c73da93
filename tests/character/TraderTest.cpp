#include "character/Trader.h"

#include "character/Inventory.h"
#include "platform/system/Int32.h"
#include "tests/character/ItemFixture.h"

#include <climits>
#include <string>

namespace zen::test {
namespace {

TItemRec Equipment(const char* kind) {
    TItemRec item;
    item.Kind = kind;
    item.Name = "Test item";
    item.Picture = "armor_6";
    return item;
}

TItemRec Potion(const char* kind, int percent) {
    TItemRec item;
    item.Kind = kind;
    item.Armor = percent;
    item.Picture = "HEALTH_25";
    return item;
}

TEST(ItemPrice, WeightedSumOfEveryValueWithItsFloorOfOneHundred) {
    struct Case {
        const char* Name;
        TItemRec Item;
        int Price;
    };
    const auto with = [](const char* kind, auto set) {
        TItemRec item = Equipment(kind);
        set(item);
        return item;
    };
    const Case cases[] = {
        {"armor 10", with("armor", [](TItemRec& i) { i.Armor = 10; }), 1500},
        {"armor 10, strength 2", with("armor", [](TItemRec& i) { i.Armor = 10, i.StrBonus = 2; }), 2000},
        {"damage 3", with("weapon", [](TItemRec& i) { i.DamageBonus = 3; }), 600},
        {"nothing at all", Equipment("weapon"), 100},
        {"a negative sum", with("helm", [](TItemRec& i) { i.Armor = 2, i.Bonus.Health = -50; }), 100},
        {"skills 1 and 20", with("amul", [](TItemRec& i) { i.SkillBonus[1] = 1, i.SkillBonus[20] = 1; }),
         2000},
        {"every attribute",
         with("amul", [](TItemRec& i) { i.DexBonus = 1, i.AccBonus = 1, i.IntBonus = 1, i.VitBonus = 1; }),
         1000},
        {"every bonus once",
         with("amul",
              [](TItemRec& i) {
                  TItemBonuses& b = i.Bonus;
                  b.Health = b.Energy = b.Stamina = b.Poison = b.ReloadSpeed = b.ShootSpeed = 1;
                  b.BulletSpeed = b.Ammo = b.ExpPercent = b.CreditsPercent = 1;
              }),
         100 + 90 + 70 + 300 + 110 + 450 + 200 + 350 + 75 + 60},
        {"requirements, frame and type do not count",
         with("weapon",
              [](TItemRec& i) {
                  i.WeaponType = 9, i.Frame = 3, i.StrRequired = 40, i.LevelRequired = 12, i.DamageBonus = 1;
              }),
         200},
        {"the sum wraps at 32 bits", with("armor", [](TItemRec& i) { i.Armor = INT_MAX / 150 + 1; }),
         plat::MulWrap(INT_MAX / 150 + 1, 150) <= 0 ? 100 : plat::MulWrap(INT_MAX / 150 + 1, 150)},
        {"health potion 25", Potion("life", 25), 75},
        {"energy potion 99", Potion("mana", 99), 297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ItemPrice(c.Item), c.Price);
    }
}

class Trader : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        AddClickWave();
        // The window's own pictures after the items'.
        std::size_t index = ItemPictureNames().size();
        for (const char* name : {"gamemenu", "trading", "MessageBlend"}) {
            listMain.Add(new plat::TAGFImage(MakeImage(200, 150, {0x101010})));
            ImageNamesMain[index++] = name;
        }
        for (TItemRec& item : Inventory) item.Kind.clear();
        for (TItemRec& item : ShopStock) item.Kind.clear();
        TradeOpen = true;
        UIClickDelay = 50;
    }

    void Frame(plat::TPoint mouse, bool down) {
        MousePos = mouse;
        input.MouseButtons[0] = down ? 1 : 0;
        draw.BeginScene();
        DrawShop();
        draw.EndScene();
    }

    static plat::TPoint Cell(int k) { return {37 + 95 * (k % 3) + 40, 184 + 106 * (k / 3) + 30}; }

    int FilledBackpack() const {
        int n = 0;
        for (const TItemRec& item : Inventory) n += IsFreeSlot(item) ? 0 : 1;
        return n;
    }
};

TEST_F(Trader, SellingPaysHalfThePriceAndEmptiesTheSlot) {
    struct Case {
        const char* Name;
        TItemRec Item;
        int Paid;
    };
    TItemRec armor = Equipment("armor");
    armor.Armor = 10;
    TItemRec stronger = armor;
    stronger.StrBonus = 2;
    const Case cases[] = {{"armor 10", armor, 750},
                          {"with strength 2", stronger, 1000},
                          {"health potion 25", Potion("life", 25), 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Credits = 5;
        Inventory[3] = c.Item;
        SellInventoryItem(3);
        EXPECT_EQ(Credits, 5 + c.Paid);
        EXPECT_TRUE(IsFreeSlot(Inventory[3]));
    }
}

TEST_F(Trader, BuyingTakesThePriceAndPutsTheItemInTheFirstFreeBackpackSlot) {
    struct Case {
        const char* Name;
        int Credits;
        int Filled; // backpack slots taken before the buy
        int Delay;
        bool Bought;
    };
    const Case cases[] = {
        {"exactly the price", 75, 2, 50, true},
        {"one credit short", 74, 2, 50, false},
        {"a full backpack", 100000, 8, 50, false},
        {"too soon after the last click", 100000, 0, 10, false},
        {"just after the debounce", 100000, 0, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int j = 0; j < kInventorySlots; ++j)
            Inventory[static_cast<std::size_t>(j)] = j < c.Filled ? Equipment("helm") : TItemRec();
        ShopStock[7] = Potion("life", 25);
        ShopStock[7].Image = Picture("HEALTH_25");
        Credits = c.Credits;
        UIClickDelay = c.Delay;
        plat::AudioRecord.Calls.clear();
        Frame(Cell(7), true);
        if (c.Bought) {
            EXPECT_EQ(Credits, c.Credits - 75);
            EXPECT_EQ(Inventory[static_cast<std::size_t>(c.Filled)].Kind, "life");
            EXPECT_EQ(Inventory[static_cast<std::size_t>(c.Filled)].Armor, 25);
            EXPECT_TRUE(IsFreeSlot(ShopStock[7]));
            EXPECT_EQ(UIClickDelay, 1) << "reset by the buy, then the tick's own step";
            EXPECT_EQ(CallsOf("Play", "click"), 1);
        } else {
            EXPECT_EQ(Credits, c.Credits);
            EXPECT_FALSE(IsFreeSlot(ShopStock[7]));
            EXPECT_EQ(FilledBackpack(), c.Filled);
            EXPECT_EQ(UIClickDelay, c.Delay + 1) << "the debounce goes on counting";
            EXPECT_EQ(CallsOf("Play", "click"), 0);
        }
    }
}

// The health potion bought: slot 7 shows nothing to buy until the next restock.
TEST_F(Trader, ABoughtSlotStaysEmptyUntilTheNextRestock) {
    ShopStock[7] = Potion("life", 25);
    Credits = 1000;
    Frame(Cell(7), true);
    ASSERT_TRUE(IsFreeSlot(ShopStock[7]));
    UIClickDelay = 50;
    Frame(Cell(7), true);
    EXPECT_EQ(FilledBackpack(), 1) << "nothing more to buy there";
    EXPECT_EQ(Credits, 1000 - 75);
    TakeShopItem(7);
    EXPECT_EQ(FilledBackpack(), 1) << "an empty stock slot moves nothing";
}

TEST_F(Trader, ExitClosesAtOnceAndTheMouseOnItCountsTwice) {
    UIClickDelay = 0;
    for (int tick = 0; tick < 5; ++tick) Frame({280, 90}, false);
    EXPECT_EQ(UIClickDelay, 10);
    EXPECT_TRUE(TradeOpen);
    Frame({600, 500}, false);
    EXPECT_EQ(UIClickDelay, 11) << "elsewhere, once a tick";
    // Right after a purchase EXIT still closes: it does not wait for the debounce.
    ShopStock[0] = Equipment("weapon");
    Credits = 100;
    Frame(Cell(0), true);
    ASSERT_EQ(Credits, 0);
    Frame({262, 77}, true);
    EXPECT_FALSE(TradeOpen);
    EXPECT_EQ(CallsOf("Play", "click"), 2);
}

} // namespace
} // namespace zen::test
