#include "tests/world/PlayerFixture.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/Weather.h"
#include "platform/system/Rtl.h"
#include "shell/Hud.h"
#include "tests/support/HandRandom.h"
#include "tests/world/Frames.h"
#include "world/Effects.h"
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
    // The pictures the player's drawing uses, named after ResetGame has cleared the names: a
    // player of two 60 × 100 patterns, a flash of two 80 × 120 patterns, white lights.
    void NamePictures() {
        ImageNamesModels[0] = "Player";
        ImageNamesMain[0] = "GunFire";
        ImageNamesEffects[0] = "lightbig";
        ImageNamesEffects[1] = "light";
    }
    void AddPictures() {
        listModels.Add(new plat::TAGFImage(MakeImage(60, 100, {0xFFFFFF, 0x80C0E0})));
        // The flash is clear but for a block that turns onto part of its light.
        auto* flash = new plat::TAGFImage();
        std::vector<plat::TColor> texels(80 * 120 * 2, 0);
        for (int p = 0; p < 2; ++p)
            for (int y = 60; y < 80; ++y)
                for (int x = 11; x < 31; ++x)
                    texels[static_cast<std::size_t>((p * 120 + y) * 80 + x)] =
                        p == 0 ? 0xFF303030 : 0xFFC0C0C0;
        flash->Assign(80, 120, 2, std::move(texels));
        listMain.Add(flash);
        listEffects.Add(new plat::TAGFImage(MakeImage(128, 128, {0xFFFFFF})));
        listEffects.Add(new plat::TAGFImage(MakeImage(64, 64, {0xFFFFFF})));
    }
    plat::TAGFImage* Picture(const char* name) {
        return FindImage(std::string(name) == "Player"    ? kTableModels
                         : std::string(name) == "GunFire" ? kTableMain
                                                          : kTableEffects,
                         name);
    }
    // A picture turned by angle256 with its pivot (px, py), inside a w × h box, on the centre.
    void AtCentre(const char* picture, int pattern, int w, int h, int px, int py, int angle256,
                  plat::TColor tint) {
        draw.TextureMap(Picture(picture), plat::RotatedQuad(w, h, px, py, 400, 300, angle256),
                        plat::Color4(tint), pattern, kEffectBlend);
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
        {"shield drained to exactly 0", "bullet", 20, 105, true, 23, 0, 0, false},
        {"shield left with 1", "bullet", 20, 105, true, 24, 0, 1, true},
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

// A hit the shield takes flashes the shield at (368, 268), over the player; plasma that gets
// through sparks where the shot is, cut to whole pixels.
TEST_F(PlayerSprite, TheShieldFlashesOverThePlayerAndPlasmaSparksWhereItHit) {
    struct Case {
        const char* Name;
        const char* Kind;
        bool Shield;
        const char* Effect;
        int X, Y;
    };
    const Case cases[] = {
        {"bullet on the shield", "bullet", true, "shield", 368, 268},
        {"plasma on the shield", "plasma", true, "shield", 368, 268},
        {"contact on the shield", "enemy", true, "shield", 368, 268},
        {"plasma through", "plasma", false, "electro", 381, 283},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        EnergyShieldOn = c.Shield;
        Energy = 500;
        HitCooldown = 20;
        PlaceBullet(1, 10, "brut");
        PlacePlasma(1, 10, "slith");
        Plasma[1].X = 381.75;
        Plasma[1].Y = 283.5;
        PlaceEnemy(1, 10);
        PlayerCollide(c.Kind, 1);
        EXPECT_EQ(EffectKind[1], c.Effect);
        EXPECT_EQ(Effects[1].X, c.X);
        EXPECT_EQ(Effects[1].Y, c.Y);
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
        {"plasma just in time", "plasma", 0, 2, true, true, 0},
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

// The light round the player at (272, 172) zoomed, the cursor's light 128 up and left of the
// cursor unzoomed, then the sprite: its point (51, 90), zoomed and cut, on the centre, turned
// by the heading, tinted white, red under Rage or Weapon PowerUp, blue under the shield.
TEST_F(PlayerSprite, TheSpriteTurnsAboutItsPivotOnTheCentreUnderItsLights) {
    AddPictures();
    struct Case {
        const char* Name;
        bool Rage, PowerUp, Shield;
        long double Zoom;
        plat::TColor Tint;
        int W, H, PivotX, PivotY;
    };
    const Case cases[] = {
        {"white at zoom 1", false, false, false, 1.0L, 0x0FFFFFFF, 60, 100, 51, 90},
        {"red under Rage", true, false, false, 1.0L, 0xC1, 60, 100, 51, 90},
        {"red under Weapon PowerUp", false, true, false, 1.0L, 0xC1, 60, 100, 51, 90},
        {"blue under the shield, over the red", true, false, true, 1.0L, 0xF94306, 60, 100, 51, 90},
        // 60 × 0.82 = 49.2, 100 × 0.82 = 82, 51 × 0.82 = 41.82, 90 × 0.82 = 73.8.
        {"zoom 0.82", false, false, false, 0.82L, 0x0FFFFFFF, 49, 82, 41, 73},
        {"zoom 0.5", false, false, false, 0.5L, 0x0FFFFFFF, 30, 50, 25, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        NamePictures();
        Player.Image = Picture("Player");
        Player.PatternWidth = 60;
        Player.PatternHeight = 100;
        Player.Pattern = 1;
        Player.Angle = 90;
        RageOn = c.Rage;
        WeaponPowerUpOn = c.PowerUp;
        EnergyShieldOn = c.Shield;
        Zoom = c.Zoom;
        AlphaEffects = true;
        LightPhase = 0;
        MousePos = {600, 150};
        const auto drawn = FrameOf(draw, DrawPlayer);
        const auto expected = FrameOf(draw, [&] {
            DrawImageAdd(Picture("lightbig"), 272, 172, 0xB0FFFF, c.Zoom);
            DrawImageAdd(Picture("lightbig"), 472, 22, 0x75FFFF, 1.0L);
            AtCentre("Player", 1, c.W, c.H, c.PivotX, c.PivotY, 64, c.Tint);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

// Heading 90: the laser starts 65 pixels out at 112 degrees, (400 + Trunc(60.64), 300 +
// Trunc(23.39)), and ends 490 pixels out at 94 degrees, (400 + Trunc(489.41), 300 +
// Trunc(24.04)), from $F0 to $5B5BFF, added to the frame.
TEST_F(PlayerSprite, TheLaserRunsFrom65To490PixelsOutInItsTwoColours) {
    Player.Image = nullptr;
    Player.Angle = 90;
    WeaponType = 5;
    AlphaEffects = false;
    const auto drawn = FrameOf(draw, DrawPlayer);
    const auto expected = FrameOf(draw, [&] { draw.Line(460, 323, 889, 324, 0xF0, 0x5B5BFF, kEffectAdd); });
    EXPECT_TRUE(SameFrame(drawn, expected));
}

// Heading 90: the flash's light lies 78 pixels out at 108 degrees from (330, 230), (330 +
// Trunc(74.64), 230 + Trunc(22.64)), in the shot's light colour, orange from weapon type 10 on;
// the flash itself is the player's sprite with the flash picture's own size and the player's
// pattern, tinted by the flash colour.
TEST_F(PlayerSprite, TheFlashsLightLiesAheadOfTheBarrelAndTheFlashOnThePlayersPivot) {
    AddPictures();
    struct Case {
        int Weapon;
        plat::TColor Light;
    };
    const Case cases[] = {{9, 0x72CDFE}, {10, 0xFF8000}, {16, 0xFF8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Weapon);
        ResetGame();
        NamePictures();
        WeaponType = c.Weapon;
        Player.Angle = 90;
        Player.Pattern = 1;
        AlphaEffects = true;
        StartGunFire(0xE87400, 0x72CDFE);
        const auto drawn = FrameOf(draw, DrawGunFire);
        const auto expected = FrameOf(draw, [&] {
            DrawImageAdd(Picture("light"), 404, 252, c.Light, 1.0L);
            AtCentre("GunFire", 1, 80, 120, 51, 90, 64, 0xE87400);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

// The overlay outlines the player's box in red and, while they run, the reach of Monsters
// Fallback and Mind Storm: circles of Round((30 × level + 50) × Zoom). At zoom 0.75 level 2
// gives the tie 82.5, which goes to the even 82, and level 0 gives 37.5, which goes to 38.
TEST_F(PlayerSprite, TheOverlayOutlinesTheBoxAndTheReachOfTheAreaSkills) {
    Player.Image = nullptr;
    Zoom = 0.75L;
    AnimatePlayer(); // the box at this zoom: (377, 277), 46 × 45
    DevCollisions = true;
    AlphaEffects = false;
    MonstersFallbackOn = true;
    SkillLevels[kSkillMonstersFallback] = 2;
    MindStormOn = true;
    SkillLevels[kSkillMindStorm] = 0;
    const auto drawn = FrameOf(draw, DrawPlayer);
    const auto expected = FrameOf(draw, [&] {
        draw.WireRect(plat::Bounds(377, 277, 46, 45), 0xFF, kEffectCopy);
        draw.Circle(400, 300, 82, 0x5E7847, kEffectAdd);
        draw.Circle(400, 300, 38, 0xC08000, kEffectAdd);
    });
    EXPECT_TRUE(SameFrame(drawn, expected));
}

// Each of the 51 spurts of a hurt player draws its row before its column: (Random(128) + 336,
// Random(140) + 230) with the 140 drawn first; then the decal at (Random(40) + 356, Random(40)
// + 250), row first again, then its kind, its variant, and the pain sound's digit; all run
// here by hand.
TEST_F(PlayerSprite, AHurtPlayersSpurtsDrawTheirRowFirst) {
    plat::RandSeed = 2024;
    PlaceBullet(1, 10, "brut");
    PlayerCollide("bullet", 1);
    std::uint32_t hand = 2024;
    zentest::HandRandom(hand, 101); // the dodge roll
    for (int n = 1; n <= 51; ++n) {
        SCOPED_TRACE(n);
        const int y = zentest::HandRandom(hand, 140) + 230;
        const int x = zentest::HandRandom(hand, 128) + 336;
        EXPECT_EQ(EffectKind[n], "blood");
        EXPECT_EQ(Effects[n].X, x);
        EXPECT_EQ(Effects[n].Y, y);
    }
    const int y = zentest::HandRandom(hand, 40) + 250;
    const int x = zentest::HandRandom(hand, 40) + 356;
    EXPECT_EQ(BloodLabels[1].X, x);
    EXPECT_EQ(BloodLabels[1].Y, y);
    const int kind = zentest::HandRandom(hand, 2);
    EXPECT_EQ(BloodLabels[1].Pattern, zentest::HandRandom(hand, kind == 1 ? 2 : 4));
    const int pain = zentest::HandRandom(hand, 4);
    EXPECT_EQ(CallsOf("Play", "Pain" + std::to_string(pain)), 1);
    EXPECT_EQ(plat::RandSeed, hand);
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
