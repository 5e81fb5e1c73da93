#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/Services.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "platform/render/PowerDraw.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScanCodes.h"
#include "world/MapObjects.h"
#include "world/Shots.h"
#include "world/World.h"

#include <cmath>
#include <set>
#include <vector>

namespace zen::test {
namespace {

using namespace zentest::scancodes;

// The real program on the content builder's game folder, in the campaign's first map.
class FirstMap : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System"});
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
    }
    // The map's own walls and solid scenery out of the way, so a test's wall is the only one.
    static void ClearTheWay() {
        for (TWallRec& wall : Walls) wall.Active = 0;
        for (int i = 1; i <= MapObjectCount; ++i) MapObjects[i].Flag = 0;
    }
    // A key or button held for the ticks the game needs to see it, then let go.
    void Press(int key, int ticks = 2) {
        backend.SetKey(key, true);
        Tick(ticks);
        backend.SetKey(key, false);
        Tick();
    }
    // A mouse button held until the condition holds, at most 30 ticks.
    template <typename Done> bool HoldButtonUntil(int button, Done done) {
        backend.SetMouseButton(button, true);
        for (int tick = 0; tick < 30 && !done(); ++tick) Tick();
        backend.SetMouseButton(button, false);
        Tick();
        return done();
    }
    // Grey and white points of the last frame around the player, where Mind Storm's grid turns.
    static int GreyPoints() {
        int n = 0;
        for (int y = 150; y < 350; ++y)
            for (int x = 250; x < 550; ++x) {
                const plat::TColor c = PowerDraw->FrontBuffer().At(x, y);
                if (plat::RedOf(c) == plat::GreenOf(c) && plat::GreenOf(c) == plat::BlueOf(c) &&
                    plat::RedOf(c) >= 100)
                    ++n;
            }
        return n;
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

// The first fight waits in the clearing: within a few seconds' walk (700 pixels) of the start
// only the light kinds, all at the map's level 1, some of them in view; the heavy kinds lie
// more than 1,500 pixels away, and the allied soldier stands out of view, leaving the first
// kills to the player.
TEST_F(FirstMap, TheFirstFightIsOfTheLightKindsAndTheHeavyOnesLieFar) {
    const std::set<std::string> heavy = {"brut", "bull", "lyagush", "skardg", "slith"};
    std::set<std::string> near;
    bool inView = false;
    for (int i = 1; i <= kMaxEnemies; ++i) {
        const TSprite& e = Enemies[i];
        if (!e.Active) continue;
        EXPECT_GT(e.Life, 0) << EnemyKind[i];
        const double dx = e.X + e.PatternWidth / 2.0 - 400;
        const double dy = e.Y + e.PatternHeight / 2.0 - 300;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance <= 700) {
            near.insert(EnemyKind[i]);
            EXPECT_EQ(e.Level, 1) << EnemyKind[i];
        }
        if (heavy.contains(EnemyKind[i])) {
            EXPECT_GT(distance, 1500) << EnemyKind[i];
        }
        inView = inView || RectOnScreen(e.Rect);
    }
    EXPECT_EQ(near, (std::set<std::string>{"bug", "fly", "nightfly"}));
    EXPECT_TRUE(inView);
    for (int i = 1; i <= kMaxAllies; ++i) {
        if (Allies[i].Active && AllyKind[i] == "swat") {
            EXPECT_FALSE(RectOnScreen(Allies[i].Rect));
        }
    }
}

// The map load stocks the trader and sets the map's two allies where the map places them.
TEST_F(FirstMap, TheTraderIsStockedAndTheAlliesStandAtTheirPlaces) {
    for (const TItemRec& item : ShopStock) {
        EXPECT_FALSE(item.Kind.empty());
        EXPECT_NE(item.Image, nullptr) << item.Name.str();
    }
    EXPECT_EQ(ShopStock[7].Kind, "life");
    EXPECT_EQ(ShopStock[8].Kind, "mana");
    std::set<std::string> kinds;
    for (int i = 1; i <= kMaxAllies; ++i)
        if (Allies[i].Active) {
            kinds.insert(AllyKind[i]);
            EXPECT_NE(Allies[i].Image, nullptr) << AllyKind[i];
        }
    EXPECT_EQ(kinds, (std::set<std::string>{"swat", "turrel"}));
}

// The trader's window, open as talking to him leaves it, runs in the game's tick: the held
// button buys the potion under the cursor into the first free backpack slot, and EXIT closes.
TEST_F(FirstMap, TheTradersWindowBuysAndClosesInTheGameTick) {
    int free = -1;
    for (int j = kInventorySlots - 1; j >= 0; --j)
        if (IsFreeSlot(Inventory[static_cast<std::size_t>(j)])) free = j;
    ASSERT_GE(free, 0);
    const int price = ItemPrice(ShopStock[7]);
    TradeOpen = true;
    Credits = price + 5;
    UIClickDelay = 50;
    MousePos = {132 + 42, 396 + 37};
    backend.SetMouseButton(0, true);
    Tick();
    EXPECT_EQ(Inventory[static_cast<std::size_t>(free)].Kind, "life");
    EXPECT_TRUE(IsFreeSlot(ShopStock[7]));
    EXPECT_EQ(Credits, 5);
    MousePos = {280, 90};
    Tick();
    EXPECT_FALSE(TradeOpen);
    backend.SetMouseButton(0, false);
}

std::vector<std::string> SeenEffects;

void WatchEffect(const std::string& kind, int, int) {
    SeenEffects.push_back(kind);
}

// The MP37 of a new character, aimed east at the fence by the start.
class FirstMapFiring : public FirstMap {
protected:
    void SetUp() override {
        FirstMap::SetUp();
        if (IsSkipped()) return;
        SeenEffects.clear();
        ShotEffect = WatchEffect;
        WeaponType = 3;
        Ammo = WeaponMagazineSize();
        MousePos = {700, 300};
    }
    void TearDown() override {
        ResetShots();
        FirstMap::TearDown();
    }
    void Click(plat::TPoint at) {
        MousePos = at;
        backend.SetMouseButton(0, true);
        Tick();
        backend.SetMouseButton(0, false);
        Tick();
    }
};

TEST_F(FirstMapFiring, HoldingTheButtonFiresAndTheFenceStopsTheShots) {
    backend.SetMouseButton(0, true);
    int seenFlying = 0;
    int through = 0; // beyond the wall within its height
    for (int tick = 0; tick < 80; ++tick) {
        Tick();
        for (int i = 1; i <= kMaxBullets; ++i) {
            // The allied gunners fire at the enemies coming near; only the player's shots count.
            if (!Bullets[i].Active || BulletOwner[i] != "player") continue;
            ++seenFlying;
            if (Bullets[i].Y > 125 && Bullets[i].Y < 370 && Bullets[i].X >= 704) ++through;
        }
    }
    backend.SetMouseButton(0, false);
    EXPECT_LT(Ammo, WeaponMagazineSize() - 2) << "the burst fires on while the button is held";
    EXPECT_EQ(Player.Angle, 90);
    EXPECT_GT(seenFlying, 0);
    EXPECT_EQ(through, 0) << "no bullet gets through the wall behind the fence";
    EXPECT_NE(std::find(SeenEffects.begin(), SeenEffects.end(), "iskry"), SeenEffects.end())
        << "sparks where the bullets hit";
}

TEST_F(FirstMapFiring, AnEmptyClipReloads) {
    Ammo = 1;
    backend.SetMouseButton(0, true);
    for (int tick = 0; tick < 60 && Ammo > 0; ++tick) Tick();
    backend.SetMouseButton(0, false);
    EXPECT_EQ(Ammo, 0);
    EXPECT_TRUE(Reloading) << "the last round starts the reload";
    Tick(WeaponReloadTime() + 1);
    EXPECT_FALSE(Reloading);
    EXPECT_EQ(Ammo, WeaponMagazineSize());
}

TEST_F(FirstMapFiring, EscapeOpensThePauseMenuAndReturnClosesIt) {
    Tick(12);
    backend.QueueKeyDown(kVirtualKeyEscape);
    Tick();
    ASSERT_TRUE(PauseMenuOpen);
    const int ammo = Ammo;
    const double x = Bullets[1].X;
    backend.SetMouseButton(0, true);
    Tick(5);
    backend.SetMouseButton(0, false);
    Tick();
    EXPECT_EQ(Ammo, ammo) << "no shot while paused";
    EXPECT_EQ(Bullets[1].X, x) << "the world stands still";
    EXPECT_TRUE(PauseMenuOpen) << "a click beside the words";
    Tick(12);
    Click({400, 296});
    EXPECT_FALSE(PauseMenuOpen) << "RETURN";
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenGame);
    backend.QueueKeyDown(kVirtualKeyEscape);
    Tick(12);
    Click({400, 318});
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu) << "QUIT";
}

// The Game Menu key opens the skills panel; with every skill open (as the console's cheat
// opens them) a held left button learns Mind Storm and Rage, a held right button chooses each
// into a quick slot, Q switches between them, and "Use skill" casts Mind Storm on the map.
TEST_F(FirstMap, TheSkillsPanelLearnsChoosesAndCastsMindStorm) {
    AllSkills = true;
    Tick(20);
    Press(kScanSpace);
    ASSERT_TRUE(GameMenuOpen);
    MousePos = {226, 290}; // Mind Storm's cell
    ASSERT_TRUE(HoldButtonUntil(0, [] { return SkillLevels[kSkillMindStorm] == 1; }));
    EXPECT_EQ(FreePoints, 14);
    ASSERT_TRUE(HoldButtonUntil(1, [] { return ActiveSkill == kSkillMindStorm; }));
    MousePos = {70, 290}; // Rage's cell
    Tick(12);
    ASSERT_TRUE(HoldButtonUntil(0, [] { return SkillLevels[kSkillRage] == 1; }));
    ASSERT_TRUE(HoldButtonUntil(1, [] { return ActiveSkill == kSkillRage; }));
    EXPECT_EQ(QuickSkillB, kSkillMindStorm);
    EXPECT_EQ(QuickSkillA, kSkillRage);
    Tick(16);
    Press(kScanSpace);
    ASSERT_FALSE(GameMenuOpen);
    Tick(16);
    Press(kScanQ);
    EXPECT_EQ(ActiveSkill, kSkillMindStorm);
    MousePos = {500, 300};
    Tick();
    const int before = GreyPoints();
    const int energy = Energy;
    ASSERT_TRUE(HoldButtonUntil(1, [] { return MindStormOn; }));
    EXPECT_EQ(Energy, energy - 30);
    EXPECT_GT(GreyPoints(), before + 100) << "the grid shows on the map";
    Tick(70);
    EXPECT_FALSE(MindStormOn);
}

} // namespace
} // namespace zen::test
