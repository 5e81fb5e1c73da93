/*
 * Items are moved between the global Inventory and Equipment arrays, and the character's values
 * are checked after the move. One group of tests calls EquipOrUseItem directly; the panel tests
 * set the mouse, the buttons and UIClickDelay, then draw one frame, because DrawInventoryPanel
 * handles the clicks while it draws. What was drawn is read back from the frame's pixels. The last
 * test joins the steps: a gun is picked up from the ground, worn through the character screen and
 * fired. All of this state is global, so table rows that wear or use something begin with
 * ResetPlayer.
 */
#include "character/Inventory.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "character/Trader.h"
#include "engine/Settings.h"
#include "game/PlayerControl.h"
#include "game/PlayerFire.h"
#include "shell/Screens.h"
#include "tests/character/CodeFont.h"
#include "tests/character/InventoryFixture.h"
#include "tests/support/HandRandom.h"
#include "world/GroundItems.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zen::test {
namespace {

using Inventory_ = InventoryFixture;

// An armor piece with one value of each sort that wearing it changes: armor, an attribute, a skill
// and a bonus. The swap tests can then see whether one of them is left behind or taken off twice.
TItemRec Armour(int armor, int str, int skill1, int health) {
    TItemRec item = Item(kKindArmor, "armor_6");
    item.Armor = armor;
    item.StrBonus = str;
    item.SkillBonus[1] = skill1;
    item.Bonus.Health = health;
    return item;
}

TEST_F(Inventory_, EachKindGoesToItsSlotAndFreesTheClickedOne) {
    struct Case {
        const char* Name;
        const char* Kind;
        int Target;
        int ArmorAdded;
    };
    const Case cases[] = {{"armor", kKindArmor, kSlotArmor, 7},
                          {"helm", kKindHelm, kSlotHelm, 7},
                          {"a weapon's armor field is never counted", kKindWeapon, kSlotWeapon, 0},
                          {"the first amulet is worn as A", kKindAmulet, kSlotAmuletA, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        // Clearing the kind is enough to make the slot free. Otherwise the fresh character's MP37
        // would come back into the clicked slot, and the check for a free slot would fail in the
        // weapon row.
        Equipment[kSlotWeapon].Kind.clear(); // every target starts empty
        TItemRec item = Item(c.Kind);
        item.Armor = 7;
        item.WeaponType = 9;
        item.DexBonus = 3;
        item.SkillBonus[4] = 2;
        item.Bonus.Stamina = 5;
        Inventory[2] = item;
        const int armorBefore = Armor;
        // The item is passed together with the index of its backpack slot, which is where a piece
        // taken off goes. The last argument says whether its attributes and skills are already
        // counted; false adds them.
        EquipOrUseItem(Inventory[2], 2, false);
        EXPECT_TRUE(IsFreeSlot(Inventory[2]));
        EXPECT_EQ(Equipment[static_cast<std::size_t>(c.Target)].Name, item.Name);
        EXPECT_EQ(Armor, armorBefore + c.ArmorAdded);
        EXPECT_EQ(Dexterity, 8);
        EXPECT_EQ(SkillLevels[4], 2);
        EXPECT_EQ(ItemBonuses.Stamina, 5);
        // Type 3 is the starting gun's. It stays in force when something other than a weapon is
        // put on, although the item's WeaponType field holds 9.
        EXPECT_EQ(WeaponType, c.Target == kSlotWeapon ? 9 : 3);
    }
}

// A weapon's Armor field never counts, neither when it is put on nor when it comes off.
TEST_F(Inventory_, AWeaponsArmorFieldNeverCounts) {
    TItemRec armoured = Item(kKindWeapon, "gun_2");
    armoured.WeaponType = 2;
    armoured.Armor = 7;
    Inventory[0] = armoured;
    EquipOrUseItem(Inventory[0], 0, false);
    // The fresh character's armor is 2. Counting the gun's field would give 9 here, and taking off
    // 7 that was not added would give −5 after the second swap.
    EXPECT_EQ(Armor, 2);
    Inventory[1] = Item(kKindWeapon, "gun_1");
    Inventory[1].WeaponType = 1;
    EquipOrUseItem(Inventory[1], 1, false);
    EXPECT_EQ(Armor, 2) << "the armoured gun came off without taking 7 away";
    EXPECT_EQ(Inventory[1].Armor, 7);
}

// Old values go off before the new ones count: strength runs 5 + 4 = 9, then 9 − 4 + 1 = 6, and
// skill 1 goes from 2 back to 0. The health bonus ends at −5 rather than 15, so the maximum is 100
// − 5 = 95.
TEST_F(Inventory_, ASwapLeavesOnlyTheNewItemsValues) {
    const int armorBefore = Armor;
    const int ratingBefore = ArmorRating();
    Inventory[0] = Armour(10, 4, 2, 20);
    EquipOrUseItem(Inventory[0], 0, false);
    EXPECT_GT(ArmorRating(), ratingBefore);
    Inventory[5] = Armour(3, 1, 0, -5);
    EquipOrUseItem(Inventory[5], 5, false);
    EXPECT_EQ(Inventory[5].Armor, 10) << "the old armor comes back into the clicked slot";
    EXPECT_EQ(Equipment[kSlotArmor].Armor, 3);
    EXPECT_EQ(Armor, armorBefore + 3);
    EXPECT_EQ(Strength, 6);
    EXPECT_EQ(SkillLevels[1], 0);
    EXPECT_EQ(ItemBonuses.Health, -5);
    EXPECT_EQ(MaxHealth(), 95);
}

// Amulets 1 and 2 fill A and B; the third replaces the first in A and the fourth the second in B.
// Frame serves as the amulet's mark, so that the piece which comes back can be told from the one
// just put on.
TEST_F(Inventory_, AmuletsRotateABAB) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        TItemRec amulet = Item(kKindAmulet, "artifacts");
        amulet.Frame = n;
        amulet.VitBonus = n;
        // From the fourth round on this overwrites the amulet that came back. Its vitality was
        // already taken off in the swap, so the final sum holds the last two only.
        Inventory[1] = amulet;
        EquipOrUseItem(Inventory[1], 1, false);
        const int target = n % 2 == 1 ? kSlotAmuletA : kSlotAmuletB;
        EXPECT_EQ(Equipment[static_cast<std::size_t>(target)].Frame, n);
        if (n <= 2)
            EXPECT_TRUE(IsFreeSlot(Inventory[1]));
        else
            EXPECT_EQ(Inventory[1].Frame, n - 2) << "the amulet worn longer comes back";
    }
    EXPECT_EQ(Vitality, 5 + 3 + 4);
}

// The clip is filled after the old gun's bonus is off and before the new one's is on. At the
// second swap, 37 would mean that the old 7 still counted, and 35 that the new 5 already did; 30
// fits only the order between them. The magazine size read afterwards does include the bonus.
TEST_F(Inventory_, TheNewClipIsCountedWithoutTheNewGunsAmmoBonus) {
    TItemRec first = Item(kKindWeapon);
    first.WeaponType = 1;
    first.Bonus.Ammo = 7;
    Inventory[0] = first;
    EquipOrUseItem(Inventory[0], 0, false);
    EXPECT_EQ(Ammo, 30) << "type 1's clip of 29 plus 1, before its own 7";
    EXPECT_EQ(WeaponMagazineSize(), 37);
    TItemRec second = Item(kKindWeapon, "gun_2");
    second.WeaponType = 2;
    second.Bonus.Ammo = 5;
    Inventory[3] = second;
    EquipOrUseItem(Inventory[3], 3, false);
    EXPECT_EQ(WeaponType, 2);
    EXPECT_EQ(Ammo, 30) << "the old gun's 7 are gone, the new gun's 5 not yet there";
    EXPECT_EQ(WeaponMagazineSize(), 35);
    EXPECT_EQ(Inventory[3].WeaponType, 1);
}

// With true, the attributes and skills are taken as already holding the item's share, while armor
// and bonuses are still added. Strength 9 and skill 4 are set beforehand as totals that contain
// the item's 4 and 2. The second call shows the other half of the rule: removing the piece takes 4
// and 2 away, which leaves 5 and 2.
TEST_F(Inventory_, ReequippingCountedItemsRebuildsArmorAndBonusesOnly) {
    Strength = 9;
    SkillLevels[1] = 4;
    const int armorBefore = Armor;
    // The item need not lie in the backpack; a temporary is passed here. No armor is worn yet, so
    // nothing is taken off by this call.
    EquipOrUseItem(Armour(10, 4, 2, 20), 0, true);
    EXPECT_EQ(Strength, 9);
    EXPECT_EQ(SkillLevels[1], 4);
    EXPECT_EQ(Armor, armorBefore + 10);
    EXPECT_EQ(ItemBonuses.Health, 20);
    // What comes off is always taken off, counted or not.
    EquipOrUseItem(Armour(1, 0, 0, 0), 0, true);
    EXPECT_EQ(Strength, 5);
    EXPECT_EQ(SkillLevels[1], 2);
    EXPECT_EQ(ItemBonuses.Health, 0);
}

// A potion's Armor field is the percentage of the maximum that it restores. The amount is rounded
// first, then added and cut: 75 % of 42 gives 31, and 12 + 31 = 43 is cut to 42. The maximum is
// the base of 100 or 42 plus the item bonus, which is how the rows reach values such as 101 and
// 109.
TEST_F(Inventory_, PotionsRoundTiesToEvenInExtendedPrecisionAndStopAtTheMaximum) {
    struct Case {
        const char* Name;
        const char* Kind;
        int MaxBonus;
        int Start;
        int Percent;
        int After;
    };
    const Case cases[] = {
        {"101 at 50 %: 50.5 to 50", kKindLifePotion, 1, 0, 50, 50},
        {"103 at 50 %: 51.5 to 52", kKindLifePotion, 3, 0, 50, 52},
        {"109 at 50 %: 54 in 80 bits (doubles give 55)", kKindLifePotion, 9, 0, 50, 54},
        {"115 at 50 %: 58 in 80 bits (doubles give 57)", kKindLifePotion, 15, 0, 50, 58},
        {"never above the maximum", kKindLifePotion, 0, 90, 50, 100},
        {"exactly the maximum stays", kKindLifePotion, 0, 50, 50, 100},
        {"one above the maximum is cut", kKindLifePotion, 0, 51, 50, 100},
        {"energy: one above its maximum is cut", kKindManaPotion, 0, 12, 75, 42},
        {"energy: 42 / 100 × 75 falls just short of 31.5 and gives 31", kKindManaPotion, 0, 0, 75, 31},
        {"energy never above its maximum", kKindManaPotion, 0, 40, 99, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        // Through string_view the kinds are compared as text and not as addresses. The result
        // picks the maximum, the value to fill and the value to check in the lines below.
        const bool life = std::string_view(c.Kind) == kKindLifePotion;
        (life ? ItemBonuses.Health : ItemBonuses.Energy) = c.MaxBonus;
        (life ? Player.Life : Energy) = c.Start;
        TItemRec potion = Item(c.Kind, "HEALTH_25");
        potion.Armor = c.Percent;
        Inventory[4] = potion;
        EquipOrUseItem(Inventory[4], 4, false);
        EXPECT_EQ(life ? Player.Life : Energy, c.After);
        EXPECT_TRUE(IsFreeSlot(Inventory[4]));
    }
}

TEST_F(Inventory_, OtherKindsDoNothing) {
    // The last two differ from the armor kind only by a capital and by a trailing blank, so kinds
    // must match exactly. The Armor field of 50 would show up at once if one of them were worn.
    for (const char* kind : {"$", "gold", "Armor", "armor "}) {
        SCOPED_TRACE(kind);
        Inventory[0] = Item(kind);
        Inventory[0].Armor = 50;
        EquipOrUseItem(Inventory[0], 0, false);
        EXPECT_EQ(Inventory[0].Kind, kind);
        EXPECT_EQ(Armor, 2);
    }
}

TEST_F(Inventory_, AFreeSlotIsOneWithAnEmptyKind) {
    FillBackpack();
    EXPECT_FALSE(HasFreeInventorySlot());
    // Only Kind is cleared; the potion's name, picture and Armor stay in the record and do not
    // keep the slot occupied.
    Inventory[6].Kind.clear();
    EXPECT_TRUE(HasFreeInventorySlot());
}

// One Tick is one frame, and with it one chance to handle a click. The mouse starts on backpack
// cell 0, so a test that puts its item into Inventory[0] needs to set only the buttons and
// UIClickDelay.
class InventoryPanel : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MousePos = {400, 310}; // backpack cell 0
    }
    void Tick() {
        draw.Clear(0);
        draw.BeginScene();
        DrawItemIcons();
        DrawInventoryPanel();
        draw.EndScene();
    }
};

// A click counts only when UIClickDelay is above 10. Once taken it plays its sound and sets the
// delay to 0, even if the item is then refused for level or strength, so a refused click has to
// wait just as long before the next one. A fresh character has level 1 and strength 5, and a
// requirement is met by an equal value.
TEST_F(InventoryPanel, ALeftClickUsesOnlyAboveTheDebounceAndWhenTheRequirementsAreMet) {
    struct Case {
        const char* Name;
        int Delay;
        int LevelRequired;
        int StrRequired;
        bool Worn;
        int Errors;
        int DelayAfter;
    };
    const Case cases[] = {
        {"10 is too soon", 10, 0, 0, false, 0, 10},
        {"11 is taken", 11, 0, 0, true, 0, 0},
        {"a requirement equal to the value is met", 11, 1, 5, true, 0, 0},
        {"a level too low is refused, the click still taken", 11, 2, 0, false, 1, 0},
        {"too little strength is refused", 11, 0, 6, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        plat::AudioRecord.Calls.clear();
        TItemRec helm = Item(kKindHelm, "helm_5");
        helm.LevelRequired = c.LevelRequired;
        helm.StrRequired = c.StrRequired;
        Inventory[0] = helm;
        UIClickDelay = c.Delay;
        Buttons(true, false);
        Tick();
        EXPECT_EQ(!IsFreeSlot(Equipment[kSlotHelm]), c.Worn);
        EXPECT_EQ(CallsOf("Play", "error"), c.Errors);
        EXPECT_EQ(CallsOf("Play", "click"), c.DelayAfter == 0 ? 1 : 0);
        EXPECT_EQ(UIClickDelay, c.DelayAfter);
    }
}

TEST_F(InventoryPanel, ARightClickDropsTheItemNearThePlayer) {
    TItemRec gun = Item(kKindWeapon, "gun_4");
    gun.WeaponType = 4;
    gun.DamageBonus = 12;
    Inventory[0] = gun;
    // The record's bytes are kept so that the comparison after the drop covers the item as a
    // whole, not just the fields set above.
    const plat::TBytes bytes = ItemBytes(gun);
    UIClickDelay = 10;
    Buttons(false, true);
    Tick();
    EXPECT_FALSE(GroundItems[1].Active) << "10 is too soon";
    EXPECT_EQ(UIClickDelay, 10);
    ASSERT_EQ(ItemBytes(Inventory[0]), bytes);
    UIClickDelay = 11;
    // The column is drawn first, then the row.
    plat::RandSeed = 909;
    // The expected place comes from a separate seed with the same start, advanced by the same two
    // draws. They must stand in the game's order, because the second result depends on the first
    // draw.
    std::uint32_t seed = 909;
    const int x = 350 + zentest::HandRandom(seed, 100);
    const int y = 250 + zentest::HandRandom(seed, 100);
    // If both draws were equal, swapped coordinates would go unnoticed, so this guards the test
    // itself against a poor seed.
    ASSERT_NE(x - 350, y - 250);
    Tick();
    EXPECT_TRUE(IsFreeSlot(Inventory[0]));
    ASSERT_TRUE(GroundItems[1].Active);
    EXPECT_EQ(ItemBytes(GroundItemRecs[1]), bytes);
    EXPECT_EQ(GroundItems[1].X, x);
    EXPECT_EQ(GroundItems[1].Y, y);
    // On the ground a weapon shows this common picture, while its own, gun_4, stays in the record.
    EXPECT_EQ(GroundItems[1].Image, Picture("groundweapon"));
    EXPECT_EQ(UIClickDelay, 0);
}

// The left button is handled first and sets UIClickDelay to 0, so the right button's test in the
// same frame falls short of 11.
TEST_F(InventoryPanel, BothButtonsDoOnlyTheLeftAction) {
    Inventory[0] = Item(kKindHelm, "helm_5");
    UIClickDelay = 11;
    Buttons(true, true);
    Tick();
    EXPECT_FALSE(IsFreeSlot(Equipment[kSlotHelm]));
    EXPECT_FALSE(GroundItems[1].Active) << "the left click reset the debounce";
}

// A delay of 30 is well past the threshold, so only the item's kind can stop the click. That it is
// still 30 afterwards shows that the click was not even taken, unlike a refusal for level or
// strength.
TEST_F(InventoryPanel, QuestItemsIgnoreClicksAndKeepTheDebounce) {
    Inventory[0] = Item("$", "quest_1");
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        UIClickDelay = 30;
        Buttons(left, !left);
        Tick();
        EXPECT_EQ(Inventory[0].Kind, "$");
        EXPECT_FALSE(GroundItems[1].Active);
        EXPECT_EQ(UIClickDelay, 30);
    }
}

// While trading, a left click sells (the requirements play no part) and the trader's offer is
// written at the top left: one line for a quest item, two for anything he buys.
TEST_F(InventoryPanel, TradingSellsAndShowsTheTradersOffer) {
    LoadFonts(6, 8);
    struct Case {
        const char* Name;
        const char* Kind;
        bool PriceLine;
    };
    const Case cases[] = {{"a helm he buys", kKindHelm, true}, {"a quest item he never buys", "$", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        TradeOpen = true;
        plat::AudioRecord.Calls.clear();
        TItemRec item = Item(c.Kind, "helm_5");
        // A level this high would refuse the helm and play the error sound if the click went the
        // way of wearing, so the silence below shows that selling skips the requirements.
        item.LevelRequired = 50;
        Inventory[0] = item;
        UIClickDelay = 11;
        Buttons(true, false);
        // The offer is written in black, so the panel is drawn over white here.
        draw.Clear(0xFFFFFFFF);
        draw.BeginScene();
        DrawInventoryPanel();
        draw.EndScene();
        // Both lines of the offer start at x = 34, with their tops at 39 and 65. A row three
        // pixels below the top is searched, and one pixel that is not white is enough; what the
        // text says is left to the next test.
        auto inked = [this](int y) {
            for (int x = 34; x < 120; ++x)
                if (Pixel(x, y + 3) != 0xFFFFFFu) return true;
            return false;
        };
        EXPECT_TRUE(inked(39));
        EXPECT_EQ(inked(65), c.PriceLine);
        EXPECT_TRUE(IsFreeSlot(Equipment[kSlotHelm])) << "a sale never wears the item";
        EXPECT_EQ(CallsOf("Play", "error"), 0);
        EXPECT_EQ(CallsOf("Play", "click"), c.PriceLine ? 1 : 0);
    }
    TradeOpen = false;
}

// The hover box and the trader's answer read back from the frame. The box opens at the mouse,
// its lines centred at X + 3 × the longest line's length, from Y + 4 on, 15 apart: backpack
// cell 0 under (400, 310), the worn weapon under (500, 150).
TEST_F(InventoryPanel, TheHintLinesAndTheTradersAnswerSayWhatAClickDoes) {
    // The same readable font goes into both sizes, so the texts can be read whichever of the two
    // fonts draws them.
    WriteCodeFont(folder.Path() + "code.fnt");
    ASSERT_EQ(fontSmall.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
    ASSERT_EQ(fontBig.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
    // The background must differ from both inks. On a black frame the search for black text would
    // find glyphs everywhere, since a glyph is recognised by four pixels of the ink in a row.
    constexpr plat::TColor kScreen = 0x406080;
    constexpr plat::TColor kHoverInk = 0xFFFFFF;
    using Lines = std::vector<std::string>;
    struct Case {
        const char* Name;
        const char* Kind; // of the item in backpack slot 0; none: the mouse on the worn MP37
        bool Trading;
        Lines Hover;
        const char* Answer;
        const char* Price;
    };
    const Case cases[] = {
        {"a helm worn from the backpack", kKindHelm, false,
         Lines{"a helm", "Expirience +1%", "========", "Left click to use", "Right click to drop"}, "", ""},
        // Experience 1 is worth 75: half of it, 37.5, is cut to 37.
        {"a helm sold", kKindHelm, true,
         Lines{"a helm", "Expirience +1%", "========", "Left click to sell", "Right click to drop"},
         "I will buy it only for", "37 credits!"},
        {"a quest item", "$", false, Lines{"a helm", "========", "Quest item"}, "", ""},
        {"a quest item offered", "$", true, Lines{"a helm", "========", "Quest item"},
         "I will never buy this item!", ""},
        {"a worn item: its description only, even while trading", nullptr, true,
         Lines{"MP37", "Damage 16", "-------------", "Level requers 1", "Strength requers 5"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TradeOpen = c.Trading;
        Inventory[0] = TItemRec();
        // The mouse rests on the worn weapon unless the row names a kind, and backpack slot 0 is
        // emptied so that the last row does not meet the item of the row before.
        MousePos = {500, 150};
        if (c.Kind) {
            TItemRec item = Item(c.Kind, "helm_5");
            item.Name = "a helm";
            item.Bonus.ExpPercent = 1;
            Inventory[0] = item;
            MousePos = {400, 310};
        }
        // With no button down the hints appear but nothing is sold or dropped, so the item is
        // still there to be described.
        Buttons(false, false);
        draw.Clear(kScreen);
        draw.BeginScene();
        DrawInventoryPanel();
        draw.EndScene();
        int width = 0;
        // The centre depends on the longest line, not on the one being read. In the first row that
        // is "Right click to drop" with 19 characters, so the centre is 400 + 57 = 457, and "a
        // helm", 6 × 5 = 30 pixels wide, must start at 442.
        for (const std::string& line : c.Hover) width = std::max(width, static_cast<int>(line.size()));
        Lines shown;
        for (std::size_t e = 0; e < c.Hover.size(); ++e)
            shown.push_back(CodeTextAt(draw, c.Hover[e], MousePos.X + 3 * width,
                                       MousePos.Y + 4 + 15 * static_cast<int>(e), true, kHoverInk));
        EXPECT_EQ(shown, c.Hover);
        // The row where one more line would begin: after five lines at the backpack cell it is 310
        // + 4 + 75 = 389.
        const int after = MousePos.Y + 4 + 15 * static_cast<int>(c.Hover.size());
        EXPECT_TRUE(CodeTextsOnRow(draw, after, kHoverInk).empty()) << "no line more";
        using Texts = std::map<int, std::string>;
        // The whole map is compared, so the row must hold this text at x = 34 and no other in
        // black. An empty string in the table stands for a row without text.
        const Texts answer = *c.Answer ? Texts{{34, c.Answer}} : Texts{};
        const Texts price = *c.Price ? Texts{{34, c.Price}} : Texts{};
        EXPECT_EQ(CodeTextsOnRow(draw, 39, 0), answer);
        EXPECT_EQ(CodeTextsOnRow(draw, 65, 0), price);
    }
    TradeOpen = false;
}

// Both buttons and a long delay would wear or drop a backpack item. Over a worn one the delay is
// not even reset.
TEST_F(InventoryPanel, WornItemsAreNeverClicked) {
    MousePos = {500, 150}; // the weapon cell
    UIClickDelay = 30;
    Buttons(true, true);
    Tick();
    EXPECT_EQ(Equipment[kSlotWeapon].Name, "MP37");
    EXPECT_EQ(UIClickDelay, 30);
    EXPECT_FALSE(GroundItems[1].Active);
}

// Every cell's icon, a 20 × 10 picture of two patterns with Frame 1, centred in its cell: the
// backpack and the amulets draw pattern Frame, the armour, helm and weapon pattern 0.
TEST_F(InventoryPanel, EachCellDrawsItsIconAtItsPlaceWithItsPattern) {
    // A picture's place in listMain and its name's place in ImageNamesMain must agree, so the
    // index counts what the fixtures have added before. This has to be done before icon looks the
    // picture up by name.
    const std::size_t index = ItemPictureNames().size() + 2; // after the two quest pictures
    listMain.Add(new plat::TAGFImage(MakeImage(20, 10, {0x111111, 0x222222})));
    ImageNamesMain[index] = "twopatterns";
    const auto icon = [this](const char* kind) {
        TItemRec item = Item(kind, "twopatterns");
        item.Frame = 1;
        return item;
    };
    struct Case {
        const char* Name;
        TItemRec* Slot;
        const char* Kind;
        plat::TPoint Corner; // the cell's corner plus (width − 20) div 2, (height − 10) div 2
        plat::TColor Colour;
    };
    // In a cell of 84 × 75 the margins are (84 − 20) / 2 = 32 and (75 − 10) / 2 = 32, cut from
    // 32.5. The helm's smaller cell gives 18 and 22.
    const Case cases[] = {
        {"backpack 0", &Inventory[0], kKindHelm, {368 + 32, 281 + 32}, 0x222222},
        {"backpack 1", &Inventory[1], kKindHelm, {464 + 32, 281 + 32}, 0x222222},
        {"backpack 2", &Inventory[2], kKindHelm, {559 + 32, 281 + 32}, 0x222222},
        {"backpack 3", &Inventory[3], kKindHelm, {654 + 32, 281 + 32}, 0x222222},
        {"backpack 4", &Inventory[4], kKindHelm, {368 + 32, 370 + 32}, 0x222222},
        {"backpack 5", &Inventory[5], kKindHelm, {464 + 32, 370 + 32}, 0x222222},
        {"backpack 6", &Inventory[6], kKindHelm, {559 + 32, 370 + 32}, 0x222222},
        {"backpack 7", &Inventory[7], kKindHelm, {654 + 32, 370 + 32}, 0x222222},
        {"armour", &Equipment[kSlotArmor], kKindArmor, {367 + 32, 155 + 32}, 0x111111},
        {"helm, 56 × 55", &Equipment[kSlotHelm], kKindHelm, {380 + 18, 91 + 22}, 0x111111},
        {"weapon", &Equipment[kSlotWeapon], kKindWeapon, {469 + 32, 123 + 32}, 0x111111},
        {"amulet A", &Equipment[kSlotAmuletA], kKindAmulet, {576 + 32, 123 + 32}, 0x222222},
        {"amulet B", &Equipment[kSlotAmuletB], kKindAmulet, {676 + 32, 123 + 32}, 0x222222},
    };
    // All cells are filled before the single Tick, so an icon drawn in a neighbour's cell cannot
    // pass for the right one.
    for (const Case& c : cases) *c.Slot = icon(c.Kind);
    // Away from the cells, so that no edge or hover box changes the pixels checked below.
    MousePos = {0, 0};
    Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The colour tells the pattern and the two opposite corners the extent; the pixels just
        // left of and above the icon show that it does not start earlier.
        EXPECT_EQ(Pixel(c.Corner.X, c.Corner.Y), c.Colour);
        EXPECT_EQ(Pixel(c.Corner.X + 19, c.Corner.Y + 9), c.Colour);
        EXPECT_EQ(Pixel(c.Corner.X - 1, c.Corner.Y), 0u);
        EXPECT_EQ(Pixel(c.Corner.X, c.Corner.Y - 1), 0u);
    }
    // The cell under the mouse is edged in 0x40FF00, added: 0x406080 becomes 0x80FF80.
    MousePos = {400, 310};
    // Only the panel is drawn this time, without the icons. In the edge colour the middle byte,
    // 0x60 + 0xFF, saturates at 0xFF.
    draw.Clear(0x406080);
    draw.BeginScene();
    DrawInventoryPanel();
    draw.EndScene();
    EXPECT_EQ(Pixel(368, 300), 0x80FF80u);
    EXPECT_EQ(Pixel(367, 300), 0x406080u);
}

TEST_F(InventoryPanel, IconsAreCentredInTheirCellsAndAbsentOnesDrawNothing) {
    MousePos = {0, 0};
    Inventory[5] = Item(kKindHelm, "helm_10"); // 20 × 10 in (464, 370, 84, 75)
    Tick();
    const plat::TColor helm = Pixel(464 + 32, 370 + 32);
    EXPECT_NE(helm, 0u);
    EXPECT_EQ(Pixel(464 + 31, 370 + 32), 0u);
    // The icon covers columns 32 to 51 of the cell, so 31 and 52 are the first ones outside it.
    EXPECT_EQ(Pixel(464 + 52, 370 + 32), 0u);
    EXPECT_NE(Pixel(469 + 32, 123 + 32), 0u) << "the MP37 in the weapon cell";
    // Offsets 42 and 37 are the middle of an 84 × 75 cell, which an icon centred there would
    // cover.
    EXPECT_EQ(Pixel(367 + 42, 155 + 37), 0u) << "no armor worn";
    EXPECT_EQ(Pixel(368 + 42, 281 + 37), 0u) << "backpack slot 0 is free";
}

TEST_F(Inventory_, RestoredImagesComeFromThePictures) {
    TSavedWornItems worn;
    worn[0] = Item(kKindArmor, "armor_12");
    worn[2] = Item(kKindWeapon, "gun_5");
    TSavedBackpack backpack;
    backpack[3] = Item(kKindLifePotion, "health_75");
    // Item has already filled in the images, so they are cleared before the records are copied
    // into the live arrays. A picture found afterwards can only come from RestoreItemImages, which
    // has to look it up by name.
    for (TItemRec& item : worn) item.Image = nullptr;
    for (TItemRec& item : backpack) item.Image = nullptr;
    Equipment[kSlotArmor] = worn[0];
    Equipment[kSlotWeapon] = worn[2];
    Inventory[3] = backpack[3];
    RestoreItemImages(worn, backpack);
    EXPECT_EQ(Equipment[kSlotArmor].Image, Picture("armor_12"));
    EXPECT_EQ(Equipment[kSlotWeapon].Image, Picture("gun_5"));
    // Slots without an item keep a null image.
    EXPECT_EQ(Equipment[kSlotHelm].Image, nullptr);
    EXPECT_EQ(Inventory[3].Image, Picture("health_75"));
    EXPECT_EQ(Inventory[2].Image, nullptr);
}

} // namespace
} // namespace zen::test

namespace zen::test {
namespace {

// The road of a found gun: the action button picks it up, the character screen's panel wears
// it with a left click, and the next shot is the new gun's.
class FoundGun : public InventoryFixture {
protected:
    // The pictures and sounds that a shot and the menu use are added behind the two quest
    // pictures. The counter n moves on with listMain, so that names and pictures stay paired.
    void SetUp() override {
        InventoryFixture::SetUp();
        const std::size_t first = ItemPictureNames().size() + 2;
        int n = 0;
        for (const char* name : {"Bullet", "Plasma", "GunFire", "Gilsa", "gamemenu"}) {
            ImageNamesMain[first + static_cast<std::size_t>(n++)] = name;
            listMain.Add(new plat::TAGFImage(MakeImage(4, 4, {0x00FFFF})));
        }
        for (const char* name : {"mp5", "shotgun"}) {
            plat::TSoundPackEntry wave;
            wave.Name = name;
            wave.Samples.assign(16, 0);
            waves.Items.Add(wave);
        }
        Player.Active = true;
        Player.Life = 100;
        Player.Angle = 0;
    }
    // One shot of the worn gun; gives the bullets it put in the air.
    int Fire() {
        // Clearing the world first removes the bullets of an earlier shot, so the count is this
        // shot's alone. The player is made active again after it, and FireTicks is set to the full
        // delay so that the gun is ready at once.
        ResetWorld();
        Player.Active = true;
        FireTicks = WeaponFireDelay();
        PlayerFire();
        int n = 0;
        for (const TSprite& b : Bullets) n += b.Active;
        return n;
    }
    // The left press goes to whichever button the ActionButton setting names, since picking up
    // follows that setting.
    void Press(bool left, bool right) {
        input.MouseButtons = {};
        input.MouseButtons[static_cast<std::size_t>(ActionButton)] = left ? 1 : 0;
        input.MouseButtons[1] = right ? 1 : 0;
        input.MouseDelta = {};
    }
};

// The gun passes through three stores, GroundItemRecs, Inventory and Equipment, and the name is
// checked at each move. The shot before it gives the comparison: one bullet from the MP37, more
// than one from the shotgun.
TEST_F(FoundGun, APickedUpShotgunWornFromTheBackpackFiresItsPellets) {
    EXPECT_EQ(Fire(), 1) << "the MP37 fires one bullet";
    EXPECT_EQ(CallsOf("Play", "mp5"), 1);

    TItemRec shotgun = Item(kKindWeapon, "gun_4");
    shotgun.Name = "Shotgun";
    shotgun.WeaponType = 4;
    ResetWorld();
    Player.Active = true;
    // The record and the sprite at the same index belong together: one holds the item, the other
    // its place and size on the ground.
    GroundItemRecs[1] = shotgun;
    GroundItems[1] = TSprite();
    GroundItems[1].Active = true;
    GroundItems[1].X = 420;
    GroundItems[1].Y = 280;
    GroundItems[1].PatternWidth = GroundItems[1].PatternHeight = 48;
    // Ten pixels right of and below the item's X and Y, well within its 48.
    MousePos = {430, 290};
    MoveGroundItems();
    Press(true, false);
    // The world's clicks have a counter of their own; the panel's UIClickDelay is set separately
    // further down.
    ClickDelay = 11;
    UpdatePlayerControl();
    ASSERT_EQ(Inventory[0].Name, "Shotgun") << "picked up into the first free slot";

    GameMenuOpen = true;
    MousePos = {400, 310}; // backpack cell 0
    // The button is still down from the pick-up, so with this delay the same press serves as the
    // panel's left click.
    UIClickDelay = 11;
    DrawCharacterScreen();
    GameMenuOpen = false;
    EXPECT_EQ(Equipment[kSlotWeapon].Name, "Shotgun");
    EXPECT_EQ(Inventory[0].Name, "MP37") << "the old gun comes back into the clicked slot";
    EXPECT_EQ(WeaponType, 4);
    // The two agree because this shotgun has no ammo bonus; with one, the new clip would fall
    // short of the magazine by that amount.
    EXPECT_EQ(Ammo, WeaponMagazineSize());

    Press(false, false);
    EXPECT_GT(Fire(), 1) << "the shotgun fires its pellets";
    // The sound is played once for the shot, however many pellets it releases.
    EXPECT_EQ(CallsOf("Play", "shotgun"), 1);
}

} // namespace
} // namespace zen::test
