// Loot on the campaign's first map, in the real program on the content builder's game folder:
// what a dying enemy's drop puts down is drawn with its ground picture, the cursor over it
// frames it green within reach and red beyond, and it describes itself.
#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/ItemGen.h"
#include "character/Items.h"
#include "character/Uniques.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "platform/system/Rtl.h"
#include "tests/shell/ShellFixture.h"
#include "world/GroundItems.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace zen::test {
namespace {

class LootScene : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System"});
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
        DynamicControls = false;
    }
    plat::TColor Pixel(int x, int y) const { return form->PowerDraw.BackBuffer().At(x, y) & 0x00FFFFFFu; }
    static int Green(plat::TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
    static int Red(plat::TColor c) { return static_cast<int>(c & 0xFF); }

    // The drop of an enemy dying at (x, y) whose loot roll is roll.
    static int DropLoot(int x, int y, int roll) {
        for (std::uint32_t seed = 1;; ++seed) {
            plat::RandSeed = seed;
            if (plat::Random(150) == roll) {
                plat::RandSeed = seed;
                break;
            }
        }
        DropItem(x, y, 6, "", -1);
        for (int i = kMaxGroundItems; i >= 1; --i)
            if (GroundItems[static_cast<std::size_t>(i)].Active) return i;
        return 0;
    }
    static plat::TPoint Centre(const plat::TRect& r) {
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

TEST_F(LootScene, DroppedLootLiesThereAndAnswersTheCursor) {
    const plat::TColor floorNear = Pixel(460, 330);
    const int near = DropLoot(440, 310, 12); // armour, within reach
    const int far = DropLoot(80, 60, 24);    // a weapon, beyond it
    ASSERT_EQ(near, 1);
    ASSERT_EQ(far, 2);
    EXPECT_EQ(std::string(GroundItemRecs[1].Kind), "armor");
    EXPECT_EQ(std::string(GroundItemRecs[2].Kind), "weapon");
    MousePos = {700, 500};
    Tick();
    EXPECT_FALSE(GroundItemHovered);
    EXPECT_NE(Pixel(460, 330), floorNear) << "the armour's ground picture is drawn";

    const plat::TRect nearBox = GroundItems[1].Rect;
    MousePos = Centre(nearBox);
    Tick();
    EXPECT_TRUE(GroundItemHovered);
    EXPECT_EQ(HoveredGroundItem, 1);
    EXPECT_EQ(Green(Pixel(nearBox.Left, nearBox.Top + 1)), 255) << "framed green: within reach";

    // The world's hover step writes the description for the box.
    HoverInfo->Clear();
    MoveGroundItems();
    ASSERT_GT(HoverInfo->Count(), 2);
    EXPECT_EQ((*HoverInfo)[0], std::string(GroundItemRecs[1].Name));
    EXPECT_EQ((*HoverInfo)[1], "Armor " + std::to_string(GroundItemRecs[1].Armor));
    HoverInfo->Clear();

    const plat::TRect farBox = GroundItems[2].Rect;
    MousePos = Centre(farBox);
    Tick();
    EXPECT_EQ(HoveredGroundItem, 2);
    const plat::TColor edge = Pixel(farBox.Left, farBox.Top + 1);
    EXPECT_EQ(Red(edge), 255) << "framed red: out of reach";
    EXPECT_LT(Green(edge), 255);
}

// Every picture the generators and the unique table can name is in the built main archive: a
// missing one would end the program.
TEST_F(LootScene, EveryItemPictureIsInTheGame) {
    for (int row = 0; row < kUniqueItemCount; ++row) {
        TItemRec item;
        WriteUniqueItem(item, row, 20);
        EXPECT_NE(item.Image, nullptr) << std::string(item.Name);
    }
    for (int level : {1, 20, 40, 90}) {
        PlayerLevel = level;
        for (int n = 0; n < 400; ++n) {
            backend.CounterValue = static_cast<std::uint64_t>(n) * 2654435761u;
            for (void (*generate)(int, int) : {GenerateArmor, GenerateHelm, GenerateAmulet, GenerateWeapon}) {
                generate(3, level);
                EXPECT_NE(GroundItemRecs[3].Image, nullptr) << std::string(GroundItemRecs[3].Picture);
            }
        }
    }
    for (int roll = 0; roll < 27; ++roll) {
        ResetWorld();
        DropLoot(100, 100, roll);
        EXPECT_NE(GroundItems[1].Image, nullptr) << roll;
    }
    for (const std::string& line : Log())
        EXPECT_EQ(line.find("not found in image table"), std::string::npos) << line;
}

} // namespace
} // namespace zen::test
