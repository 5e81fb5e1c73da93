#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "shell/Screens.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScanCodes.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <set>

namespace zen::test {
namespace {

using namespace zentest::scancodes;

// The real program on the content builder's game folder, in the campaign's first map.
class FirstMap : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System", "Maps"});
        CampaignMode = true;
        SetScreen(kScreenGame);
        Tick();
        ASSERT_EQ(CurrentMap, "Campaign\\aircrash");
        ASSERT_TRUE(Player.Active);
        // The opening trigger's message and the player's first words read: the world moves again.
        ASSERT_TRUE(MessageBoxOpen && DialogOpen);
        MessageBoxOpen = false;
        DialogOpen = false;
    }
    // The map's own walls and solid scenery out of the way, so a test's wall is the only one.
    static void ClearTheWay() {
        for (TWallRec& wall : Walls) wall.Active = 0;
        for (int i = 1; i <= MapObjectCount; ++i) MapObjects[i].Flag = 0;
    }
    void HoldKeys(std::initializer_list<int> keys) {
        for (int key : {kScanW, kScanLeftShift}) backend.SetKey(key, false);
        for (int key : keys) backend.SetKey(key, true);
    }
};

TEST_F(FirstMap, WalksAndRunsAndTheWorldScrolls) {
    DynamicControls = false;
    ClearTheWay();
    const int start = WorldOffsetY;
    HoldKeys({kScanW});
    Tick(4);
    EXPECT_EQ(WorldOffsetY, start - 4 * MoveSpeed());
    Stamina = MaxStamina();
    HoldKeys({kScanW, kScanLeftShift});
    Tick(2);
    EXPECT_TRUE(Running);
    EXPECT_EQ(MoveSpeed(), 7);
    EXPECT_LT(Zoom, 1.0L) << "the dynamic camera widens the view while walking";
}

TEST_F(FirstMap, AWallAheadStopsThePlayer) {
    DynamicControls = false;
    ClearTheWay();
    Walls[1] = {1, 300, 150, 200, 20}; // across the way up, 100 pixels above the player's box
    HoldKeys({kScanW});
    Tick(60);
    const int stoppedAt = WorldOffsetY;
    Tick(10);
    EXPECT_EQ(WorldOffsetY, stoppedAt);
    const plat::TRect wall = ScaledBounds(Walls[1].X, Walls[1].Y, Walls[1].Width, Walls[1].Height, Zoom);
    EXPECT_FALSE(RectsOverlap(Player.Rect, wall));
    EXPECT_GT(wall.Bottom, Player.Rect.Top - 10) << "stopped right at the wall";
}

// Every kind of enemy waits within a few seconds' walk (at most 700 pixels) of the start,
// with the stats of its kind; one of them stands in view.
TEST_F(FirstMap, EveryEnemyKindSpawnsNearTheStart) {
    std::set<std::string> near;
    bool inView = false;
    for (int i = 1; i <= kMaxEnemies; ++i) {
        const TSprite& e = Enemies[i];
        if (!e.Active) continue;
        EXPECT_GT(e.Life, 0) << EnemyKind[i];
        const double dx = e.X + e.PatternWidth / 2.0 - 400;
        const double dy = e.Y + e.PatternHeight / 2.0 - 300;
        if (dx * dx + dy * dy <= 700.0 * 700.0) near.insert(EnemyKind[i]);
        inView = inView || RectOnScreen(e.Rect);
    }
    EXPECT_EQ(near, (std::set<std::string>{"brut", "bug", "bull", "fly", "krall", "lyagush", "nightfly",
                                           "skardg", "slith"}));
    EXPECT_TRUE(inView);
}

} // namespace
} // namespace zen::test
