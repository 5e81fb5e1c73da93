#include "tests/world/PlayerFixture.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/Weather.h"
#include "platform/system/Rtl.h"
#include "shell/Hud.h"
#include "world/MapObjects.h"
#include "world/Player.h"
#include "world/World.h"

namespace zen::test {
namespace {

class PlayerSprite : public PlayerFixture {
protected:
    // Armour 95 and Strength 0 give an ArmorRating of 100; 105 gives 110, 119 gives 125, 952 gives 1000.
    void SetArmorRating(int armor) {
        Strength = 0;
        Armor = armor;
    }
    void PlaceBullet(int slot, int damage, const char* owner) {
        Bullets[slot].Active = true;
        Bullets[slot].Damage = damage;
        Bullets[slot].Rect = OnThePlayer();
        BulletOwner[slot] = owner;
    }
    void PlacePlasma(int slot, int damage, const char* owner) {
        Plasma[slot].Active = true;
        Plasma[slot].Damage = damage;
        Plasma[slot].Rect = OnThePlayer();
        PlasmaOwner[slot] = owner;
    }
    void PlaceEnemy(int slot, int damage) {
        Enemies[slot].Active = true;
        Enemies[slot].Damage = damage;
        Enemies[slot].Rect = OnThePlayer();
    }
    // The player stepped 5 to the right this tick, and the world moved 5 to the left.
    void StepRight() {
        Player.LastX = 0;
        Player.X = 5;
        ScrollDX = -5;
    }
};

TEST_F(PlayerSprite, WalkCyclesAllButTheLastPattern) {
    plat::TAGFImage* image = new plat::TAGFImage(MakeImage(4, 4, std::vector<plat::TColor>(10, 0x00FF00)));
    listModels.Add(image);
    ImageNamesModels[0] = "Player";
    Player.Active = false;
    InitPlayer();
    ASSERT_EQ(Player.LastPattern, 10);
    EXPECT_EQ(Player.Rect, plat::Bounds(370, 270, 62, 60));
    Player.Flag2 = 1;
    std::vector<int> shown;
    for (int tick = 0; tick < 40; ++tick) {
        AnimatePlayer();
        shown.push_back(Player.Pattern);
    }
    // One step every second tick, the first on the third; 1..8 and round again.
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 6), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 8);
    EXPECT_EQ(shown[18], 1) << "after 8 comes 1 again";
    Player.Flag2 = 0;
    AnimatePlayer();
    EXPECT_EQ(Player.Pattern, 0);
}

TEST_F(PlayerSprite, DamageThroughArmourAndShield) {
    struct Case {
        const char* Name;
        const char* Kind;
        int Damage;
        int Armor;
        bool Shield;
        int EnergyBefore;
        int LifeLost;
        int EnergyAfter;
        bool ShieldAfter;
    };
    const Case cases[] = {
        {"bullet, rating 100", "bullet", 20, 95, false, 0, 26, 0, false},
        {"bullet capped at 60", "bullet", 100, 952, false, 0, 160, 0, false},
        {"contact, rating 125", "enemy", 50, 119, false, 0, 70, 0, false},
        {"plasma capped at 70", "plasma", 50, 952, false, 0, 120, 0, false},
        {"contact capped at 85", "enemy", 100, 952, false, 0, 185, 0, false},
        {"shield takes D + A div 2", "bullet", 20, 105, true, 100, 0, 77, true},
        {"shield runs dry", "bullet", 20, 105, true, 10, 0, 0, false},
        {"shield under plasma", "plasma", 50, 952, true, 200, 0, 115, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        Player.Life = 1000;
        SetArmorRating(c.Armor);
        EnergyShieldOn = c.Shield;
        Energy = c.EnergyBefore;
        HitCooldown = 20;
        PlaceBullet(1, c.Damage, "brut");
        PlacePlasma(1, c.Damage, "slith");
        PlaceEnemy(1, c.Damage);
        PlayerCollide(c.Kind, 1);
        EXPECT_EQ(1000 - Player.Life, c.LifeLost);
        EXPECT_EQ(Energy, c.EnergyAfter);
        EXPECT_EQ(EnergyShieldOn, c.ShieldAfter);
    }
}

// The roll is drawn on every hit, with or without Blocking; a dodged bullet is freed all
// the same, a plasma shot never is, and a dodged plasma or contact hit restarts the cooldown.
TEST_F(PlayerSprite, DodgeRollAndCooldowns) {
    struct Case {
        const char* Name;
        const char* Kind;
        int Blocking;
        int Cooldown;
        bool Hurt;
        bool RollDrawn;
        int CooldownAfter;
    };
    const Case cases[] = {
        {"bullet, no blocking", "bullet", 0, 0, true, true, 0},
        {"bullet, blocking 20", "bullet", 20, 0, false, true, 0},
        {"plasma, blocking 20", "plasma", 20, 5, false, true, 0},
        {"plasma too soon", "plasma", 0, 1, false, false, 1},
        {"contact too soon", "enemy", 0, 19, false, false, 19},
        {"contact, blocking 20", "enemy", 20, 20, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        SkillLevels[kSkillBlocking] = c.Blocking;
        HitCooldown = c.Cooldown;
        PlaceBullet(1, 10, "brut");
        PlacePlasma(1, 10, "slith");
        PlaceEnemy(1, 10);
        plat::RandSeed = 1234;
        PlayerCollide(c.Kind, 1);
        EXPECT_EQ(Player.Life < 100, c.Hurt);
        EXPECT_EQ(plat::RandSeed != 1234, c.RollDrawn);
        EXPECT_EQ(HitCooldown, c.CooldownAfter);
        EXPECT_EQ(Bullets[1].Active, std::string(c.Kind) != "bullet");
        EXPECT_TRUE(Plasma[1].Active);
    }
}

// Blocking at level 1 dodges the rolls 0..9: replay the generator to know the roll.
TEST_F(PlayerSprite, BlockingOneDodgesTenRollsInAHundredAndOne) {
    SkillLevels[kSkillBlocking] = 1;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        ResetGame();
        SkillLevels[kSkillBlocking] = 1;
        plat::RandSeed = seed;
        const bool dodges = plat::Random(101) < 10;
        plat::RandSeed = seed;
        PlaceBullet(1, 10, "brut");
        PlayerCollide("Bullet", 1);
        EXPECT_EQ(Player.Life == 100, dodges) << seed;
    }
}

TEST_F(PlayerSprite, OnlyHostileShotsHitThePlayer) {
    PlaceBullet(1, 10, "player");
    PlaceBullet(2, 10, "npc");
    PlacePlasma(1, 10, "player");
    HitCooldown = 5;
    CheckPlayerCollisions();
    EXPECT_EQ(Player.Life, 100);
    PlaceBullet(3, 10, "brut");
    CheckPlayerCollisions();
    EXPECT_LT(Player.Life, 100);
    EXPECT_FALSE(Bullets[3].Active);
    EXPECT_TRUE(Bullets[1].Active);
}

TEST_F(PlayerSprite, ObstaclesBlockTheMove) {
    struct Case {
        const char* Name;
        int Kind; // 0 wall, 1 solid object, 2 open object, 3 NPC, 4 ally
        bool Blocked;
        int CooldownAfter;
    };
    // Walls and solid objects end the test and the tick does not count; friends block but it does.
    const Case cases[] = {{"wall", 0, true, 7},
                          {"solid object", 1, true, 7},
                          {"object without its solid flag", 2, false, 8},
                          {"NPC", 3, true, 8},
                          {"ally", 4, true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        HitCooldown = 7;
        switch (c.Kind) {
        case 0:
            Walls[1] = {1, 380, 280, 20, 20};
            break;
        case 1:
        case 2:
            MapObjectCount = 1;
            MapObjects[1].Active = true;
            MapObjects[1].Flag = c.Kind == 1 ? 1 : 0;
            MapObjects[1].Rect = OnThePlayer();
            break;
        case 3:
            NPCs[1].Active = true;
            NPCs[1].Rect = OnThePlayer();
            break;
        default:
            Allies[1].Active = true;
            Allies[1].Rect = OnThePlayer();
        }
        StepRight();
        CheckPlayerCollisions();
        EXPECT_EQ(Player.X, c.Blocked ? 0.0 : 5.0);
        EXPECT_EQ(ScrollDX, c.Blocked ? 0 : -5);
        EXPECT_EQ(HitCooldown, c.CooldownAfter);
    }
}

TEST_F(PlayerSprite, DeathLeavesTheCorpseAndPlaysOnce) {
    Player.Life = 10;
    StepRight();
    PlaceBullet(1, 20, "brut");
    PlaceBullet(2, 20, "brut");
    CheckPlayerCollisions();
    EXPECT_FALSE(Player.Active);
    EXPECT_EQ(ScrollDX, 0);
    EXPECT_EQ(CallsOf("Play", "Player_death"), 1);
    EXPECT_TRUE(Bullets[2].Active) << "the dead are not hit again";
    // While dead, nothing touches the player but the cooldown keeps counting.
    const int cooldown = HitCooldown;
    CheckPlayerCollisions();
    EXPECT_EQ(HitCooldown, cooldown + 1);
}

TEST_F(PlayerSprite, ImmortalLivesOnBelowZero) {
    Immortal = true;
    Player.Life = 5;
    PlaceBullet(1, 20, "brut");
    PlayerCollide("bullet", 1);
    EXPECT_TRUE(Player.Active);
    EXPECT_LT(Player.Life, 0);
    int pains = 0;
    for (const char* pain : {"Pain0", "Pain1", "Pain2", "Pain3"}) pains += CallsOf("Play", pain);
    EXPECT_EQ(pains, 1);
}

// The laser of the sniper rifles is hidden under a dialog, the trader, the pause menu and a
// message box, but not under the character screen; the cursor's light under all five.
TEST_F(PlayerSprite, LaserAndLightsGiveWayToTheWindows) {
    listEffects.Add(new plat::TAGFImage(MakeImage(4, 4, {0xFFFFFF})));
    struct Case {
        const char* Name;
        bool* Window;
        int Lasers, Lights;
    };
    const Case cases[] = {
        {"nothing open", nullptr, 1, 2},        {"dialog", &DialogOpen, 0, 1},
        {"trader", &TradeOpen, 0, 1},           {"pause menu", &PauseMenuOpen, 0, 1},
        {"message box", &MessageBoxOpen, 0, 1}, {"character screen", &GameMenuOpen, 1, 1},
    };
    auto primitives = [&] {
        draw.BeginScene();
        const int before = draw.PrimitiveCount();
        DrawPlayer();
        const int count = draw.PrimitiveCount() - before;
        draw.EndScene();
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        ImageNamesEffects[0] = "lightbig";
        Player.Image = nullptr; // the sprite itself stays out of the count
        if (c.Window) *c.Window = true;
        AlphaEffects = false;
        WeaponType = 13;
        EXPECT_EQ(primitives(), c.Lasers);
        WeaponType = 3;
        AlphaEffects = true;
        LightPhase = 0;
        EXPECT_EQ(primitives(), c.Lights);
        LightPhase = 3;
        EXPECT_EQ(primitives(), 0) << "no lights in full daylight";
    }
}

TEST_F(PlayerSprite, GunFireShowsForThreeTicks) {
    StartGunFire(0x123456, 0x654321);
    EXPECT_EQ(GunFire.Life, 0x123456);
    EXPECT_EQ(GunFire.Extra, 0x654321);
    std::vector<bool> shown;
    for (int tick = 0; tick < 5; ++tick) {
        UpdateGunFire();
        shown.push_back(GunFire.Active);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
}

} // namespace
} // namespace zen::test
