/*
 * Checks the trader's pricing, selling and buying, and the screen that offers them. The price
 * tests call ItemPrice on bare records, while the other tests drive the trader through a fixture.
 * Its Frame puts the mouse in place, clears the picture and runs DrawShop, which both handles the
 * click and draws, so a test sets stock, credits and UIClickDelay before it calls Frame and reads
 * globals or pixels afterwards. State carries over from one Frame to the next within a test, above
 * all the click delay, which several tests rely on or put back by hand.
 */
#include "character/Trader.h"

#include "character/Inventory.h"
#include "platform/system/Int32.h"
#include "tests/character/CodeFont.h"
#include "tests/character/ItemFixture.h"

#include <algorithm>

#include <climits>
#include <string>
#include <vector>

namespace zen::test {
namespace {

constexpr plat::TColor kScreen = 0x406080; // the frame before the window is drawn
// At 200 × 150 these pictures end at x 199 and y 149, so the EXIT button from x 262 and the stock
// cells from y 184 stand on bare kScreen, and pixels there can be compared with it directly.
constexpr plat::TColor kWindow = 0x101010; // the window's pictures, 200 × 150 at the top left
constexpr plat::TColor kHoverInk = 0xFFFFFF;

// An item with no value of its own, so it prices at the minimum of 100 until a test sets a field.
// Only the picture's name is given; tests that look at a particular icon also set Image.
TItemRec Equipment(const char* kind) {
    TItemRec item;
    item.Kind = kind;
    item.Name = "Test item";
    item.Picture = "armor_6";
    return item;
}

// A potion keeps its percentage in Armor, the field that holds protection on equipment. ItemPrice
// charges 3 credits for each percent of it instead of armor's 150, so 25 costs 75.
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
    // Starts from a fresh bare item each time and returns it by value, so a case holds just the
    // fields its own setter touched.
    const auto with = [](const char* kind, auto set) {
        TItemRec item = Equipment(kind);
        set(item);
        return item;
    };
    // The sum is value times weight: armor 10 with strength 2 is 10 × 150 + 2 × 250 = 2000, and
    // one point in a skill adds 1000. In the negative case 300 − 5000 falls below zero and becomes
    // 100. In the wrapping case 14316558 × 150 = 2147483700 passes the 32-bit limit, turns
    // negative and so ends at 100 as well.
    const Case cases[] = {
        {"armor 10", with("armor", [](TItemRec& i) { i.Armor = 10; }), 1500},
        {"armor 10, strength 2", with("armor", [](TItemRec& i) { i.Armor = 10, i.StrBonus = 2; }), 2000},
        {"damage 3", with("weapon", [](TItemRec& i) { i.DamageBonus = 3; }), 600},
        {"nothing at all", Equipment("weapon"), 100},
        {"a negative sum", with("helm", [](TItemRec& i) { i.Armor = 2, i.Bonus.Health = -50; }), 100},
        {"skills 1 and 20", with("amul", [](TItemRec& i) { i.SkillBonus[1] = 1, i.SkillBonus[20] = 1; }),
         2000},
        {"credits percent 1 is 60: only a sum of 0 or less is raised to 100",
         with("amul", [](TItemRec& i) { i.Bonus.CreditsPercent = 1; }), 60},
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

// Each weight alone, three units of its field, so that no weight hides behind another.
TEST(ItemPrice, EachFieldHasItsOwnWeight) {
    struct Case {
        const char* Name;
        // A function that returns the field's address, because a pointer to member could not reach
        // the fields nested inside Bonus. The address is good only as long as the item passed in.
        std::int32_t* (*Field)(TItemRec&);
        int Price;
    };
    // Each price is three times the weight, for example 450 = 3 × 150 for Armor and 180 = 3 × 60
    // for CreditsPercent. All are above 0, so the minimum price never hides a wrong weight.
    const Case cases[] = {
        {"Armor", [](TItemRec& i) { return &i.Armor; }, 450},
        {"DamageBonus", [](TItemRec& i) { return &i.DamageBonus; }, 600},
        {"StrBonus", [](TItemRec& i) { return &i.StrBonus; }, 750},
        {"DexBonus", [](TItemRec& i) { return &i.DexBonus; }, 750},
        {"AccBonus", [](TItemRec& i) { return &i.AccBonus; }, 750},
        {"IntBonus", [](TItemRec& i) { return &i.IntBonus; }, 750},
        {"VitBonus", [](TItemRec& i) { return &i.VitBonus; }, 750},
        {"Health", [](TItemRec& i) { return &i.Bonus.Health; }, 300},
        {"Energy", [](TItemRec& i) { return &i.Bonus.Energy; }, 270},
        {"Stamina", [](TItemRec& i) { return &i.Bonus.Stamina; }, 210},
        {"Poison", [](TItemRec& i) { return &i.Bonus.Poison; }, 900},
        {"ReloadSpeed", [](TItemRec& i) { return &i.Bonus.ReloadSpeed; }, 330},
        {"ShootSpeed", [](TItemRec& i) { return &i.Bonus.ShootSpeed; }, 1350},
        {"BulletSpeed", [](TItemRec& i) { return &i.Bonus.BulletSpeed; }, 600},
        {"Ammo", [](TItemRec& i) { return &i.Bonus.Ammo; }, 1050},
        {"ExpPercent", [](TItemRec& i) { return &i.Bonus.ExpPercent; }, 225},
        {"CreditsPercent", [](TItemRec& i) { return &i.Bonus.CreditsPercent; }, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new item for each case, or the weights of the earlier fields would add up in the later
        // prices.
        TItemRec item = Equipment("amul");
        *c.Field(item) = 3;
        EXPECT_EQ(ItemPrice(item), c.Price);
    }
}

// Opens the trader with an empty backpack and empty stock, so a test fills just the slots it is
// about.
class Trader : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        AddClickWave();
        // The window's own pictures after the items'.
        std::size_t index = ItemPictureNames().size();
        // Add appends a picture while its name is stored by index, so the two must advance
        // together; the index starts just past the item pictures that the base SetUp has to load
        // first.
        for (const char* name : {"gamemenu", "trading", "MessageBlend"}) {
            listMain.Add(new plat::TAGFImage(MakeImage(200, 150, {kWindow})));
            ImageNamesMain[index++] = name;
        }
        // An odd-sized picture of two patterns, to show which pattern an icon draws.
        listMain.Add(new plat::TAGFImage(MakeImage(21, 11, {0x111111, 0x222222})));
        ImageNamesMain[index++] = "twopatterns";
        // An empty Kind is what makes a slot free, in the backpack and in the stock alike; the
        // other fields may keep old values.
        for (TItemRec& item : Inventory) item.Kind.clear();
        for (TItemRec& item : ShopStock) item.Kind.clear();
        TradeOpen = true;
        // A click buys only once the delay is above 10, so 50 lets the first click of a test
        // count.
        UIClickDelay = 50;
    }

    // One tick of the open shop. The mouse and button must be set before DrawShop, which reads
    // them as it draws, and the clear removes what the last frame left, so a pixel still at
    // kScreen was not drawn on in this one. The button keeps its state until the next call.
    void Frame(plat::TPoint mouse, bool down) {
        MousePos = mouse;
        input.MouseButtons[0] = down ? 1 : 0;
        draw.Clear(kScreen);
        draw.BeginScene();
        DrawShop();
        draw.EndScene();
    }

    // Gives both fonts glyphs that can be read back from the picture as text. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void UseCodeFonts() {
        WriteCodeFont(folder.Path() + "code.fnt");
        ASSERT_EQ(fontSmall.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
        ASSERT_EQ(fontBig.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
    }
    // The colour ItemFixture gives the named item picture.
    static plat::TColor PictureColour(const std::string& name) {
        const std::vector<std::string> names = ItemPictureNames();
        const auto i = static_cast<plat::TColor>(std::find(names.begin(), names.end(), name) - names.begin());
        // Each picture has its own shade by its place in the list: the first is 0x000100, the
        // third 0x000300. The + 1 keeps the first one from being black.
        return 0x000100u * (i + 1);
    }
    // A point well inside stock cell k. The cells run three to a row from (37, 184), 95 apart
    // across and 106 down, so cell 4 gives (37 + 95 + 40, 184 + 106 + 30) = (172, 320).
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
    TItemRec experience = Equipment("helm");
    experience.Bonus.ExpPercent = 1;
    // Health −5 makes the sum −500; the price is raised to 100 before it is halved, so even a
    // cursed item brings 50.
    TItemRec cursed = Equipment("amul");
    cursed.Bonus.Health = -5;
    const Case cases[] = {{"armor 10", armor, 750},
                          {"with strength 2", stronger, 1000},
                          {"health potion 25: 37.5 is cut, not rounded", Potion("life", 25), 37},
                          {"experience 1 costs 75 and brings 37", experience, 37},
                          {"a negative sum costs 100 and brings 50", cursed, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting from 5 rather than 0 shows that the payment is added to the credits and does
        // not replace them.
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
    // Each refused case fails on one condition alone, with credits, room or delay otherwise ample,
    // so it shows that this condition by itself stops the buy. The limit of the delay lies between
    // 10, refused, and 11, accepted.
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
        // The record of sounds grows from case to case, so without this the click count would
        // include earlier purchases.
        plat::AudioRecord.Calls.clear();
        Frame(Cell(7), true);
        if (c.Bought) {
            EXPECT_EQ(Credits, c.Credits - 75);
            // Slots 0 to Filled − 1 are taken, so Filled is the index of the first free one. It is
            // in range here because the full backpack, with Filled at 8, never counts as bought.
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

// The last of the nine stock cells sells into the last free backpack slot, for exactly its
// price; with that slot taken too nothing is sold.
TEST_F(Trader, TheLastStockItemGoesIntoTheLastFreeBackpackSlot) {
    for (const bool lastSlotFree : {true, false}) {
        SCOPED_TRACE(lastSlotFree ? "slot 7 free" : "slot 7 taken");
        // Slots 0 to 6 are filled in both passes; slot 7 is filled only in the pass where it
        // should block the sale.
        for (int j = 0; j < kInventorySlots; ++j)
            Inventory[static_cast<std::size_t>(j)] =
                j < kInventorySlots - 1 || !lastSlotFree ? Equipment("helm") : TItemRec();
        ShopStock[8] = Potion("life", 25);
        ShopStock[8].Image = Picture("HEALTH_25");
        Credits = 75;
        UIClickDelay = 50;
        Frame(Cell(8), true);
        EXPECT_EQ(Credits, lastSlotFree ? 0 : 75);
        EXPECT_EQ(Inventory[7].Kind, lastSlotFree ? "life" : "helm");
        EXPECT_EQ(IsFreeSlot(ShopStock[8]), lastSlotFree);
    }
}

// The health potion bought: slot 7 shows nothing to buy until the next restock.
TEST_F(Trader, ABoughtSlotStaysEmptyUntilTheNextRestock) {
    ShopStock[7] = Potion("life", 25);
    Credits = 1000;
    Frame(Cell(7), true);
    ASSERT_TRUE(IsFreeSlot(ShopStock[7]));
    // The purchase reset the delay, so it is raised again; otherwise the second click would be
    // refused as too early and prove nothing about the empty slot.
    UIClickDelay = 50;
    Frame(Cell(7), true);
    EXPECT_EQ(FilledBackpack(), 1) << "nothing more to buy there";
    EXPECT_EQ(Credits, 1000 - 75);
    // Called directly, without the checks a click goes through, to show that the move itself
    // ignores an empty stock slot.
    TakeShopItem(7);
    EXPECT_EQ(FilledBackpack(), 1) << "an empty stock slot moves nothing";
}

TEST_F(Trader, ExitClosesAtOnceAndTheMouseOnItCountsTwice) {
    UIClickDelay = 0;
    // Five ticks on EXIT at two steps each bring the delay from 0 to 10.
    for (int tick = 0; tick < 5; ++tick) Frame({280, 90}, false);
    EXPECT_EQ(UIClickDelay, 10);
    EXPECT_TRUE(TradeOpen);
    Frame({600, 500}, false);
    EXPECT_EQ(UIClickDelay, 11) << "elsewhere, once a tick";
    // Right after a purchase EXIT still closes: it does not wait for the debounce.
    ShopStock[0] = Equipment("weapon");
    // Exactly the minimum price of the bare weapon. The delay stands at 11 from the frames above,
    // the lowest value at which a click buys.
    Credits = 100;
    Frame(Cell(0), true);
    ASSERT_EQ(Credits, 0);
    // The purchase left the delay at 1, far too low for another buy, yet EXIT accepts the click.
    Frame({262, 77}, true);
    EXPECT_FALSE(TradeOpen);
    EXPECT_EQ(CallsOf("Play", "click"), 2);
}

// The EXIT rectangle is 53 × 26 at (262, 77), its far edges inside: there the debounce counts
// twice a tick and a held button closes the screen.
TEST_F(Trader, TheExitButtonIsItsRectangleEdgesIncluded) {
    struct Case {
        const char* Name;
        plat::TPoint Mouse;
        bool OnExit;
    };
    // The far corner is (262 + 53, 77 + 26) = (315, 103), and the four outside points each miss by
    // a single pixel on one side.
    const Case cases[] = {
        {"top left corner", {262, 77}, true}, {"bottom right corner", {315, 103}, true},
        {"one left", {261, 90}, false},       {"one right", {316, 90}, false},
        {"one above", {280, 76}, false},      {"one below", {280, 104}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case that hits EXIT closes the shop, so it is opened again, and the delay goes back to
        // 0 so that one tick shows plainly as 1 or 2.
        TradeOpen = true;
        UIClickDelay = 0;
        Frame(c.Mouse, false);
        EXPECT_EQ(UIClickDelay, c.OnExit ? 2 : 1);
        Frame(c.Mouse, true);
        EXPECT_EQ(TradeOpen, !c.OnExit);
    }
}

// Every text of the screen read back at its place and colour, the mouse resting on stock cell 4
// (172, 320): the hover box opens there, 17 characters wide, its lines centred at 172 + 3 × 17.
TEST_F(Trader, EveryTextOfTheScreenStandsAtItsPlace) {
    UseCodeFonts();
    Credits = 1234;
    TItemRec armor = Equipment("armor");
    armor.Armor = 10;
    armor.Image = Picture("armor_6");
    ShopStock[4] = armor;
    UIClickDelay = 0; // nothing is bought
    Frame(Cell(4), true);
    struct Case {
        const char* Text;
        int X, Y;
        bool Centred;
        plat::TColor Ink;
    };
    // For centred texts X is the middle of the line, otherwise its left end. The longest line,
    // "Left click to buy", has the 17 characters that set the box's width, and the box's lines are
    // 15 apart.
    const Case cases[] = {
        {"EXIT", 287, 81, true, 0},
        {"$ 1234", 724, 458, true, 0},
        {"I will sell it only for", 34, 39, false, 0},
        {"1500 credits!", 34, 65, false, 0},
        {"Test item", 223, 324, true, kHoverInk},
        {"Armor 10", 223, 339, true, kHoverInk},
        {"========", 223, 354, true, kHoverInk},
        {"Left click to buy", 223, 369, true, kHoverInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The reader returns what it finds, or "(nothing)", so a failure shows the text that was
        // really there.
        EXPECT_EQ(CodeTextAt(draw, c.Text, c.X, c.Y, c.Centred, c.Ink), c.Text);
    }
    EXPECT_EQ(Credits, 1234);
    // The hovered cell's frame, added onto the frame: 0x406080 + 0x40FF00 saturates to 0x80FF80.
    EXPECT_EQ(Pixel(132, 300), 0x80FF80u);
    // Cell 4 begins at x = 37 + 95 = 132, so this is the first pixel outside its frame.
    EXPECT_EQ(Pixel(131, 300), kScreen);

    // An empty cell under the mouse says nothing and frames nothing.
    Frame(Cell(5), false);
    EXPECT_EQ(CodeTextAt(draw, "I will sell it only for", 34, 39, false, 0), "(nothing)");
    EXPECT_TRUE(CodeTextsOnRow(draw, 65, 0).empty());
    // The left edge of cell 5, at 37 + 2 × 95, where a hover frame would show.
    EXPECT_EQ(Pixel(227, 300), kScreen);
    EXPECT_EQ(CodeTextAt(draw, "$ 1234", 724, 458, true, 0), "$ 1234");
}

// Each stock icon is centred in its cell, (84 − width) div 2 and (75 − height) div 2 in, with
// the pattern its Frame names.
TEST_F(Trader, StockIconsAreCentredInTheirCellsWithTheirPattern) {
    const char* pictures[kShopSlots] = {"gun_1", "gun_2", "gun_3",     "gun_4",  "gun_5",
                                        "gun_6", "gun_7", "HEALTH_25", "mana_75"};
    for (int k = 0; k < kShopSlots; ++k) {
        TItemRec item = Equipment("helm");
        item.Picture = pictures[k];
        item.Image = Picture(pictures[k]);
        ShopStock[static_cast<std::size_t>(k)] = item;
    }
    // The mouse stays clear of the cells and EXIT, so no hover frame or text box covers an icon.
    Frame({0, 0}, false);
    for (int k = 0; k < kShopSlots; ++k) {
        SCOPED_TRACE(pictures[k]);
        // The icons are 20 × 10, so they start (84 − 20) / 2 = 32 in and (75 − 10) / 2 = 32.5
        // down, cut to 32.
        const int left = 37 + 95 * (k % 3) + 32, top = 184 + 106 * (k / 3) + 32; // 20 × 10
        const plat::TColor colour = PictureColour(pictures[k]);
        // Two opposite corners in the icon's colour, with the pixels just beyond them untouched,
        // fix both its place and its size.
        EXPECT_EQ(Pixel(left, top), colour);
        EXPECT_EQ(Pixel(left + 19, top + 9), colour);
        EXPECT_EQ(Pixel(left - 1, top), kScreen);
        EXPECT_EQ(Pixel(left, top - 1), kScreen);
        EXPECT_EQ(Pixel(left + 20, top + 9), kScreen);
        EXPECT_EQ(Pixel(left + 19, top + 10), kScreen);
    }
    // 21 × 11 in cell 4 (132, 290): 31.5 and 32 in, the half cut; pattern 1 of two.
    ShopStock[4].Image = Picture("twopatterns");
    // Patterns count from 0, so 1 draws the second, 0x222222.
    ShopStock[4].Frame = 1;
    ShopStock[5].Kind.clear(); // a free slot draws nothing, whatever its record holds
    Frame({0, 0}, false);
    EXPECT_EQ(Pixel(132 + 31, 290 + 32), 0x222222u);
    EXPECT_EQ(Pixel(132 + 30, 290 + 32), kScreen);
    // The last pixel of the icon: 31 + 21 − 1 = 51 across and 32 + 11 − 1 = 42 down.
    EXPECT_EQ(Pixel(132 + 51, 290 + 42), 0x222222u);
    EXPECT_EQ(Pixel(132 + 52, 290 + 42), kScreen);
    EXPECT_EQ(Pixel(227 + 32, 290 + 32), kScreen);
}

// The mouse on EXIT lays "MessageBlend" over the button at alpha 50, from (262, 77).
TEST_F(Trader, ExitLightsUpUnderTheMouse) {
    // 0x10 at 50/255 over each channel of the frame.
    const auto blended = [](int frame) { return (0x10 * 50 + frame * 205) / 255; };
    // From the low byte up, 0x80, 0x60 and 0x40 become 106, 80 and 54; the first is (16 × 50 + 128
    // × 205) / 255 = 106.04, cut.
    const plat::TColor lit =
        static_cast<plat::TColor>(blended(0x80) | blended(0x60) << 8 | blended(0x40) << 16);
    Frame({280, 90}, false);
    const plat::TColor corner = Pixel(262, 77);
    // Channels are compared one at a time because rounding may differ by one in each: the third
    // comes to 54.58, which is 54 cut and 55 rounded.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>(corner >> shift & 0xFF), static_cast<int>(lit >> shift & 0xFF), 1);
    EXPECT_EQ(Pixel(261, 77), kScreen);
    EXPECT_EQ(Pixel(262, 76), kScreen);
    Frame({600, 500}, false);
    EXPECT_EQ(Pixel(262, 77), kScreen);
}

} // namespace
} // namespace zen::test
