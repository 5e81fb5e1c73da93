/*
 * Follows a quest item through its life: put into the backpack, pushed out to the ground by
 * another one, picked up again, and given its picture back after a load. Its picture comes from a
 * bitmap in the map's Items folder, found through a path stem kept in QuestItemPaths at the item's
 * own slot number, or else from a named fallback picture. The tests share the game's globals for
 * the backpack, the ground and the loaded bitmaps, so loops over several cases reset these at the
 * start of each pass. Ordinary items are used to check pick-up, sounds and reach.
 */
#include "character/QuestItems.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "platform/system/Bitmap.h"
#include "shell/Screens.h"
#include "tests/character/InventoryFixture.h"
#include "tests/support/HandRandom.h"
#include "world/GroundItems.h"
#include "world/Player.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace zen::test {
namespace {

class QuestItems : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Supplies the middle of each stem: with this map the item "key" gets
        // Maps\Campaign\test\Items\key, without an extension.
        CurrentMap = "Campaign\\test";
    }
    // A 12 × 8 bitmap of one colour in the map's Items folder.
    void WriteItemBitmap(const std::string& name) {
        folder.MakeFolder("Maps/Campaign/test/Items");
        // Width and height differ, so a picture read with the two swapped is noticed.
        const std::vector<plat::TColor> pixels(12 * 8, 0x3366CC);
        zentest::WriteAll(folder / ("Maps/Campaign/test/Items/" + name + ".bmp"),
                          plat::EncodeBitmap(pixels.data(), 12, 8));
    }
    // The ground item k under the cursor, as the ground update leaves it.
    static void Hover(int k) {
        HoveredGroundItem = k;
        GroundItemHovered = true;
    }
    // Puts a record on the ground and marks its slot active. Position, size and image stay as they
    // were, so a test that needs them sets them itself. Ground slots are counted from 1.
    static void Lay(int k, const TItemRec& item) {
        GroundItemRecs[static_cast<std::size_t>(k)] = item;
        GroundItems[static_cast<std::size_t>(k)].Active = true;
    }
};

TEST_F(QuestItems, AQuestItemTakesTheFirstFreeSlot) {
    for (int i = 0; i < 3; ++i) Inventory[static_cast<std::size_t>(i)] = Item(kKindHelm, "helm_5");
    // The number selects the fallback picture: 2 stands for "quest_2". Slots 0 to 2 are taken, so
    // the item and its path both land at index 3.
    PutQuestItem(2, "key");
    EXPECT_EQ(Inventory[3].Kind, "$");
    EXPECT_EQ(Inventory[3].Name, "key");
    EXPECT_EQ(QuestItemPaths[3], "Maps\\Campaign\\test\\Items\\key");
    EXPECT_EQ(Inventory[3].Image, Picture("quest_2")) << "no bitmap: the fallback picture";
    EXPECT_EQ(Inventory[3].Picture, "quest_2") << "the item keeps the fallback's name";
}

TEST_F(QuestItems, TheMapsBitmapIsTheItemsPicture) {
    WriteItemBitmap("key");
    PutQuestItem(1, "key");
    ASSERT_NE(Inventory[0].Image, nullptr);
    EXPECT_EQ(Inventory[0].Image->PatternWidth(), 12);
    EXPECT_EQ(Inventory[0].Image->PatternHeight(), 8);
    // The second item goes to slot 1. Comparing the image pointers, not the sizes, is what shows
    // that the bitmap was shared.
    PutQuestItem(1, "key");
    EXPECT_EQ(Inventory[1].Image, Inventory[0].Image) << "the same file is read once";
}

TEST_F(QuestItems, NamesThatAreNotPlainGetNoPath) {
    WriteItemBitmap("key");
    // A backslash, a slash, a colon and a bare ".." each make a name unfit for a path. The item is
    // still given under its full name; only the path and the map's own picture are withheld.
    for (const char* name : {"..\\..\\Items\\key", "Items/key", "c:key", ".."}) {
        SCOPED_TRACE(name);
        // Empties the backpack, so that each name is judged in slot 0 again.
        ResetPlayer();
        PutQuestItem(1, name);
        EXPECT_EQ(Inventory[0].Kind, "$");
        EXPECT_EQ(Inventory[0].Name, name);
        EXPECT_TRUE(QuestItemPaths[0].empty());
        EXPECT_EQ(Inventory[0].Image, Picture("quest_1"));
    }
}

TEST_F(QuestItems, ALongNameIsCutWhileItsPathKeepsWhatFits) {
    const std::string name(160, 'k');
    PutQuestItem(1, name);
    EXPECT_EQ(Inventory[0].Name, name.substr(0, 150));
    const std::string stem = "Maps\\Campaign\\test\\Items\\" + name;
    // The name and the path are cut separately. The folders take 25 characters, so 75 of the 160
    // letters fit into the path's 100, while the name keeps 150.
    EXPECT_EQ(QuestItemPaths[0], stem.substr(0, 100));
}

TEST_F(QuestItems, AFullBackpackDropsSlotSevenNearThePlayer) {
    FillBackpack();
    TItemRec gun = Item(kKindWeapon, "gun_7");
    gun.WeaponType = 7;
    gun.DamageBonus = 9;
    Inventory[7] = gun;
    // Taken before the call, because the quest item is going to be written over this slot.
    const plat::TBytes dropped = ItemBytes(gun);
    // The column is drawn first, then the row: 350 + Random(100), 250 + Random(100).
    plat::RandSeed = 909;
    // A second copy of the seed is advanced by hand, which gives the expected position without
    // touching the game's generator.
    std::uint32_t seed = 909;
    const int x = 350 + zentest::HandRandom(seed, 100);
    const int y = 250 + zentest::HandRandom(seed, 100);
    // If both draws were equal, a drop that took the row before the column would pass unnoticed.
    ASSERT_NE(x - 350, y - 250);
    PutQuestItem(1, "key");
    ASSERT_TRUE(GroundItems[1].Active);
    EXPECT_EQ(ItemBytes(GroundItemRecs[1]), dropped);
    EXPECT_EQ(GroundItems[1].X, x);
    EXPECT_EQ(GroundItems[1].Y, y);
    EXPECT_EQ(Inventory[7].Kind, "$");
    // The new item replaces the texts and the picture but does not clear the numbers: the bonus of
    // 9 is still the gun's.
    EXPECT_EQ(Inventory[7].DamageBonus, 9) << "the other fields keep the dropped item's numbers";
    EXPECT_EQ(Inventory[6].Kind, kKindLifePotion);
}

// A quest item pushed out keeps its picture and its path on the ground and in the slot it is
// picked up into, even over a full ground whose ring gives up a slot for it.
TEST_F(QuestItems, APushedOutQuestItemIsPickedUpWhole) {
    for (bool fullGround : {false, true}) {
        SCOPED_TRACE(fullGround ? "full ground" : "free ground");
        ResetPlayer();
        ResetWorld();
        // Forgets the loaded bitmaps, so that each pass reads its picture from the file written
        // below.
        QuestItemBitmaps.clear();
        if (fullGround)
            for (int k = 1; k <= kMaxGroundItems; ++k) Lay(k, Item(kKindGold, "gold"));
        WriteItemBitmap("key");
        FillBackpack();
        // Leaves slot 7 as the one free place. The key goes there, and the next quest item finds
        // the backpack full and pushes the key out.
        Inventory[7].Kind.clear();
        PutQuestItem(1, "key");
        ASSERT_EQ(Inventory[7].Name, "key");
        // Remembered so that the same picture can be recognised by its pointer on the ground and
        // again in the backpack.
        plat::TAGFImage* keyImage = Inventory[7].Image;
        PutQuestItem(2, "map");
        EXPECT_EQ(Inventory[7].Name, "map");
        EXPECT_EQ(QuestItemPaths[7], "Maps\\Campaign\\test\\Items\\map");
        // The key's ground slot is found by name, since it depends on whether the ground was full.
        int ground = 0;
        for (int k = 1; k <= kMaxGroundItems; ++k)
            if (GroundItems[static_cast<std::size_t>(k)].Active &&
                GroundItemRecs[static_cast<std::size_t>(k)].Name == "key")
                ground = k;
        ASSERT_NE(ground, 0);
        EXPECT_EQ(GroundItems[static_cast<std::size_t>(ground)].Image, keyImage)
            << "its own picture on the ground";
        // A slot other than 7 is freed on purpose: the path has to travel with the item, because
        // slot 7 now holds the map's path.
        Inventory[2].Kind.clear();
        Hover(ground);
        PickUpGroundItem();
        EXPECT_FALSE(GroundItems[static_cast<std::size_t>(ground)].Active);
        EXPECT_EQ(Inventory[2].Name, "key");
        EXPECT_EQ(Inventory[2].Image, keyImage);
        EXPECT_EQ(Inventory[2].Picture, "quest_1");
        EXPECT_EQ(QuestItemPaths[2], "Maps\\Campaign\\test\\Items\\key");
    }
}

TEST_F(QuestItems, PickingUpFillsTheFirstFreeSlotOrRefusesWithInvfull) {
    struct Case {
        const char* Name;
        const char* Kind;
        bool FullBackpack;
        bool Taken;
        int Credits;
        // Null means that the case makes no claim about a sound.
        const char* Sound;
    };
    const Case cases[] = {
        {"a potion", kKindLifePotion, false, true, 0, "click"},
        {"a potion into a full backpack", kKindLifePotion, true, false, 0, "invfull"},
        {"an amulet", kKindAmulet, false, true, 0, "click"},
        {"gold needs no slot", kKindGold, true, true, 165, "click"},
        {"any other kind stays", "rock", false, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        ResetWorld();
        // The record of sound calls starts empty in each case, so that a count of 1 below belongs
        // to this pick-up.
        plat::AudioRecord.Calls.clear();
        if (c.FullBackpack) FillBackpack();
        // A stale path in the slot about to be filled. An ordinary item has to clear it, or it
        // would later be taken for that item's own picture.
        QuestItemPaths[1] = "Maps\\Campaign\\test\\Items\\old";
        TItemRec item = Item(c.Kind, "groundhealth");
        // For gold the frame is the amount: 165 here becomes 165 credits. The other kinds leave
        // the credits at 0.
        item.Frame = 165;
        item.Name = "found";
        Lay(4, item);
        Hover(4);
        // Keeps slot 0 occupied, so the first free slot is 1, or none when the backpack was
        // filled.
        Inventory[0].Kind = c.FullBackpack ? kKindLifePotion : kKindHelm;
        PickUpGroundItem();
        EXPECT_EQ(GroundItems[4].Active, !c.Taken);
        EXPECT_EQ(Credits, c.Credits);
        // Gold is taken from the ground but never shows up as an item, so being taken and being in
        // the backpack are two different things.
        const bool inBackpack = c.Taken && std::string_view(c.Kind) != kKindGold;
        EXPECT_EQ(Inventory[1].Name == "found", inBackpack);
        if (inBackpack) {
            EXPECT_TRUE(QuestItemPaths[1].empty()) << "an ordinary item takes no old path";
        }
        if (c.Sound) {
            EXPECT_EQ(CallsOf("Play", c.Sound), 1);
        }
    }
}

// The action button over a hovered item: the player control picks it up only when the item's
// box overlaps the reach box about the player.
TEST_F(QuestItems, TheActionButtonPicksUpOnlyWithinReach) {
    struct Case {
        const char* Name;
        int X;
        bool Taken;
    };
    // At 505 the item's left edge meets the reach box's right edge, which does not count as an
    // overlap. The row is 280 in each case, so X alone decides.
    const Case cases[] = {{"overlapping the reach box", 480, true},
                          {"touching its right edge only", 505, false},
                          {"far away", 650, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        ResetWorld();
        Player.Active = true;
        Player.Life = 100;
        Lay(1, Item(kKindHelm, "helm_5"));
        GroundItems[1].X = c.X;
        GroundItems[1].Y = 280;
        GroundItems[1].PatternWidth = 48;
        GroundItems[1].PatternHeight = 48;
        // 10 pixels into the 48-pixel box in both directions, so the cursor is over the item
        // wherever the case puts it.
        MousePos = {c.X + 10, 290};
        // Has to run before the player control, which acts on the hovered item that this call
        // finds.
        MoveGroundItems();
        // The item is hovered even when it is far away, so a refusal further down comes from the
        // reach and not from the cursor.
        ASSERT_EQ(HoveredGroundItem, 1);
        input.MouseButtons = {};
        input.MouseButtons[static_cast<std::size_t>(ActionButton)] = 1;
        input.MouseDelta = {};
        ClickDelay = 11;
        UpdatePlayerControl();
        EXPECT_EQ(GroundItems[1].Active, !c.Taken);
        EXPECT_EQ(Inventory[0].Kind == kKindHelm, c.Taken);
    }
}

TEST_F(QuestItems, AReloadFallsBackToTheItemsOwnPictureWhenTheBitmapIsGoneOrThePathIsBad) {
    struct Case {
        const char* Name;
        bool Bitmap;
        const char* Stem;
        bool FromBitmap;
        bool Kept;
    };
    // The third path leads back to the very bitmap that was written, so it is refused for its ".."
    // parts and not because no file is found. A well-formed path is kept even when its bitmap is
    // gone.
    const Case cases[] = {
        {"the bitmap is there", true, "Maps\\Campaign\\test\\Items\\key", true, true},
        {"the bitmap is gone", false, "Maps\\Campaign\\test\\Items\\key", false, true},
        {"a path that leaves the map", true, "Maps\\Campaign\\test\\Items\\..\\..\\test\\Items\\key", false,
         false},
        {"a path outside Maps", true, "Save\\Campaign\\test\\Items\\key", false, false},
        {"no path", true, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        // Without this, the bitmap of an earlier case could still be served from memory after its
        // file was removed.
        QuestItemBitmaps.clear();
        std::filesystem::remove_all(folder.Folder() / "Maps");
        if (c.Bitmap) WriteItemBitmap("key");
        TSavedBackpack backpack;
        backpack[5] = Item("$", "quest_2");
        // An item read from a save has no image yet; giving it one is the job of
        // RestoreItemImages.
        backpack[5].Image = nullptr;
        Inventory[5] = backpack[5];
        QuestItemPaths[5] = c.Stem;
        RestoreItemImages(TSavedWornItems(), backpack);
        ASSERT_NE(Inventory[5].Image, nullptr);
        // Any picture other than the fallback must have come from the file, and the width of 12
        // below confirms it.
        EXPECT_EQ(Inventory[5].Image != Picture("quest_2"), c.FromBitmap);
        if (c.FromBitmap) {
            EXPECT_EQ(Inventory[5].Image->PatternWidth(), 12);
        }
        EXPECT_EQ(QuestItemPaths[5] == c.Stem, c.Kept) << "a malformed path is dropped, so no text is read";
    }
}

TEST(QuestItemStem, IsBuiltOnlyFromPlainParts) {
    struct Case {
        const char* Map;
        const char* Name;
        const char* Stem;
    };
    // A blank inside a name is allowed. An empty part on either side, as after the trailing
    // backslash of "Campaign\", makes the whole stem empty, which is how callers learn that there
    // is no path.
    const Case cases[] = {{"Campaign\\aircrash", "key", "Maps\\Campaign\\aircrash\\Items\\key"},
                          {"Campaign\\aircrash", "old key", "Maps\\Campaign\\aircrash\\Items\\old key"},
                          {"Campaign\\..", "key", ""},
                          {"", "key", ""},
                          {"Campaign\\", "key", ""},
                          {"Campaign\\aircrash", "", ""},
                          {"Campaign\\aircrash", "a\\b", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Map) + " / " + c.Name);
        EXPECT_EQ(QuestItemStem(c.Map, c.Name), c.Stem);
    }
}

} // namespace
} // namespace zen::test
