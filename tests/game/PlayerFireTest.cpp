/*
 * Drives PlayerFire through a fixture that puts one weapon in the player's hands, ready to shoot,
 * and then reads back what the shot changed. Evidence comes from shared globals: Ammo, the Bullets
 * and Plasma families, the GunFire flash, the recorded audio calls and a list of thrown casings.
 * Arm resets that state and selects the weapon, so a test calls it first and makes its own changes
 * to skills, ticks or facing afterwards. One table covers weapon types 1 to 16; the smaller tests
 * take the muzzle position, a delay below zero, skill costs, a failing bullet and types outside
 * the table.
 */
#include "tests/world/PlayerFixture.h"

#include "character/RoleSystem.h"
#include "engine/ImageList.h"
#include "game/PlayerFire.h"
#include "platform/system/Rtl.h"
#include "world/Shots.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace zen::test {
namespace {

// The defaulted comparison lets a whole vector of casings be checked with one EXPECT_EQ.
struct TSeenCasing {
    int X, Y, Angle;
    friend bool operator==(const TSeenCasing&, const TSeenCasing&) = default;
};
// Kept outside the fixture because WatchCasing is a free function; Arm empties it, so entries date
// from the last arming.
std::vector<TSeenCasing> SeenCasings;

void WatchCasing(int x, int y, int angle) {
    SeenCasings.push_back({x, y, angle});
}

void FailingBullet(int, int, int, int, const std::string&, int, int) {
    throw std::runtime_error("no bullet today");
}

// The player facing up with a clip of 10, the weapons' sounds and the shots' pictures at hand,
// and the casings the bullet guns throw recorded.
class PlayerFireTest : public PlayerFixture {
protected:
    // The three pictures added here pair by index with the three names Arm writes into
    // ImageNamesMain: 0 Bullet, 1 Plasma, 2 GunFire.
    void SetUp() override {
        PlayerFixture::SetUp();
        for (const char* name : {"ak47", "m16", "mp5", "shotgun", "sniper", "autoshotgun", "fauto", "bgun",
                                 "blaster", "fastplasma"})
            AddWave(name);
        for (int i = 0; i < 3; ++i) listMain.Add(new plat::TAGFImage(MakeImage(4, 4, {0x00FFFF})));
        Arm(3);
    }
    void TearDown() override {
        ResetPlayerFire();
        PlayerFixture::TearDown();
    }
    void Arm(int type) {
        ResetGame();
        int index = 0;
        for (const char* name : {"Bullet", "Plasma", "GunFire"})
            ImageNamesMain[static_cast<std::size_t>(index++)] = name;
        ResetPlayerFire();
        SeenCasings.clear();
        BulletMakers.Casing = WatchCasing;
        plat::AudioRecord.Calls.clear();
        WeaponType = type;
        Player.Angle = 0;
        Ammo = 10;
        // Read after WeaponType is set, since the delay depends on the weapon; starting at the
        // full delay lets the next PlayerFire shoot at once.
        FireTicks = WeaponFireDelay();
    }
    static int Count(const auto& family) {
        return static_cast<int>(
            std::count_if(family.begin(), family.end(), [](const TSprite& s) { return s.Active; }));
    }
    // The control's rhythm: one more tick, then the trigger; the ticks on which a round went.
    static std::vector<int> FiringTicks(int ticks) {
        // A firing is recognised by the change in Ammo, so the caller must supply enough rounds
        // for the whole span.
        std::vector<int> fired;
        for (int tick = 0; tick < ticks; ++tick) {
            const int before = Ammo;
            ++FireTicks;
            PlayerFire();
            if (Ammo != before) fired.push_back(tick);
        }
        return fired;
    }
};

TEST_F(PlayerFireTest, EveryWeaponTypeFiresItsShotsWithItsSoundFlashAndRhythm) {
    constexpr plat::TColor kWhite = 0x0FFFFFFF;
    constexpr plat::TColor kOrange = 0xE87400;
    struct Case {
        int Type;
        const char* Sound;
        bool Plasma;
        std::vector<int> Offsets;
        std::vector<int> Consume; // plasma only
        int Incendiary;
        int Delay;
        std::vector<int> Rhythm; // the firing ticks of the first 60 with the trigger held
    };
    // For example, every(13) gives 0, 13, 26, 39 and 52.
    const auto every = [](int d) {
        std::vector<int> ticks;
        for (int t = 0; t < 60; t += d) ticks.push_back(t);
        return ticks;
    };
    // Types 3 and 15 do not fire evenly: their gaps repeat as 4, the delay, 1. With a delay of 20,
    // type 3 fires at 0, 4, 24, 25, 29, 49, 50 and 54.
    const Case cases[] = {
        {1, "ak47", false, {0}, {}, 0, 13, every(13)},
        {2, "m16", false, {0}, {}, 0, 7, every(7)},
        {3, "mp5", false, {0}, {}, 0, 20, {0, 4, 24, 25, 29, 49, 50, 54}},
        {4, "shotgun", false, {-10, -15, 0, 10, 15}, {}, 0, 25, every(25)},
        {5, "sniper", false, {0}, {}, 1, 29, every(29)},
        {6, "autoshotgun", false, {-10, -15, 0, 10, 15}, {}, 0, 16, every(16)},
        {7, "fauto", false, {0}, {}, 0, 7, every(7)},
        {8, "autoshotgun", false, {-10, -15, 0, 10, 15}, {}, 0, 10, every(10)},
        {9, "bgun", false, {0}, {}, 0, 6, every(6)},
        {10, "blaster", true, {0}, {0}, 0, 31, every(31)},
        {11, "fastplasma", true, {0}, {1}, 0, 6, every(6)},
        {12, "fastplasma", true, {0}, {1}, 0, 11, every(11)},
        {13, "blaster", true, {0}, {0}, 0, 34, every(34)},
        {14, "blaster", true, {-15, 0, 15}, {1, 0, 1}, 0, 26, every(26)},
        {15, "fastplasma", true, {0}, {1}, 0, 24, {0, 4, 28, 29, 33, 57, 58}},
        {16, "blaster", true, {0}, {0}, 0, 16, every(16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        Arm(c.Type);
        ASSERT_EQ(WeaponFireDelay(), c.Delay);
        FireTicks = c.Delay - 1;
        PlayerFire();
        EXPECT_EQ(Ammo, 10) << "below the delay nothing happens";
        EXPECT_EQ(plat::AudioRecord.Calls.size(), 0u);

        // Each shot draws its own spread, in the order the shots leave.
        plat::RandSeed = 777;
        std::vector<int> angles;
        for (int offset : c.Offsets) angles.push_back(WeaponSpread() + offset);
        // Rewinding the seed makes PlayerFire draw the same numbers as the loop above. This holds
        // only while no other random draw comes before or between the spreads.
        plat::RandSeed = 777;
        FireTicks = c.Delay;
        PlayerFire();
        EXPECT_EQ(Ammo, 9) << "one round per firing, however many shots";
        EXPECT_EQ(CallsOf("Play", c.Sound), 1);
        EXPECT_TRUE(GunFire.Active);
        EXPECT_EQ(static_cast<plat::TColor>(GunFire.Life), c.Plasma ? kOrange : kWhite);
        EXPECT_EQ(static_cast<plat::TColor>(GunFire.Extra), c.Plasma ? 0x0FFFFFu : 0x72CDFEu);
        const int shots = static_cast<int>(c.Offsets.size());
        EXPECT_EQ(Count(Bullets), c.Plasma ? 0 : shots);
        EXPECT_EQ(Count(Plasma), c.Plasma ? shots : 0);
        // Slots are filled from 1, so shot k sits at k + 1; this relies on Arm having left both
        // families empty.
        for (int k = 0; k < shots; ++k) {
            const TSprite& shot = c.Plasma ? Plasma[k + 1] : Bullets[k + 1];
            EXPECT_EQ(shot.Angle, angles[static_cast<std::size_t>(k)]) << "shot " << k;
            EXPECT_EQ(shot.Damage, 0);
            EXPECT_EQ(c.Plasma ? PlasmaOwner[k + 1] : BulletOwner[k + 1], "player");
            // The shots of a fan share one starting point and differ only in angle.
            EXPECT_EQ(shot.X, c.Plasma ? 416 : 424) << "shot " << k;
            EXPECT_EQ(shot.Y, c.Plasma ? 236 : 237) << "shot " << k;
            if (c.Plasma) {
                EXPECT_EQ(shot.Level, c.Consume[static_cast<std::size_t>(k)]) << "shot " << k;
            } else {
                EXPECT_EQ(shot.Level, c.Incendiary);
                EXPECT_EQ(shot.Speed, WeaponProjectileSpeed());
            }
        }
        // One casing per firing, even for the five pellets of a shotgun, and none for plasma.
        const std::vector<TSeenCasing> casings =
            c.Plasma ? std::vector<TSeenCasing>{} : std::vector<TSeenCasing>{{412, 273, 0}};
        EXPECT_EQ(SeenCasings, casings);

        Arm(c.Type);
        // FiringTicks adds a tick before pulling the trigger, so starting one short puts the first
        // round on tick 0.
        FireTicks = c.Delay - 1;
        // A delay of 6 spends ten rounds in 60 ticks, so a large stock keeps the ammunition from
        // shaping the rhythm.
        Ammo = 1000;
        const std::vector<int> fired = FiringTicks(60);
        EXPECT_EQ(fired, c.Rhythm);
    }
}

TEST_F(PlayerFireTest, TheMuzzleTurnsWithTheFacing) {
    struct Case {
        int Type, Angle;
        int X, Y;
    };
    // The places turn about (400, 300). Type 1 facing up is offset by (24, -63); a quarter turn
    // makes that (63, 24), hence 463, 324. Type 10 goes from (16, -64) to (-16, 64) on a half
    // turn.
    const Case cases[] = {
        {1, 0, 424, 237},  // 22° right of up, 68 out
        {1, 90, 463, 324}, // facing right: the muzzle below the line of fire
        {10, 0, 416, 236}, // X along 15°, Y along 20°
        {10, 180, 384, 364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + " at " + std::to_string(c.Angle));
        Arm(c.Type);
        // Set after Arm, which turns the player back to 0.
        Player.Angle = c.Angle;
        PlayerFire();
        const TSprite& shot = c.Type >= 10 ? Plasma[1] : Bullets[1];
        EXPECT_EQ(shot.X, c.X);
        EXPECT_EQ(shot.Y, c.Y);
    }
}

TEST_F(PlayerFireTest, ShotgunFiresFiveBulletsPerCallEvenWithoutADelay) {
    Arm(4);
    Dexterity = 2000; // 25 − 2000 div 40: the delay is far below 0
    ASSERT_LE(WeaponFireDelay(), 0);
    // The delay is 25 - 50 = -25, so zero ticks already satisfy it and the three calls fire
    // without any tick between them.
    FireTicks = 0;
    for (int call = 0; call < 3; ++call) PlayerFire();
    EXPECT_EQ(Count(Bullets), 15);
    EXPECT_EQ(SeenCasings.size(), 3u);
    EXPECT_EQ(Ammo, 7);
}

// The speed is asked once per bullet, so Power Gaiser charges every pellet of the fan.
TEST_F(PlayerFireTest, PowerGaiserChargesEveryBullet) {
    Arm(4);
    ActiveSkill = kSkillPowerGaiser;
    SkillLevels[kSkillPowerGaiser] = 2; // costs 2, adds 3
    // Three bullets take the energy from 7 to 5, 3 and 1; the fourth cannot pay 2, so it and the
    // fifth keep the plain speed of 16 instead of 19.
    Energy = 7;
    PlayerFire();
    EXPECT_EQ(Energy, 1);
    const std::vector<int> speeds = {Bullets[1].Speed, Bullets[2].Speed, Bullets[3].Speed, Bullets[4].Speed,
                                     Bullets[5].Speed};
    EXPECT_EQ(speeds, (std::vector<int>{19, 19, 19, 16, 16})) << "the energy lasted for three";
}

TEST_F(PlayerFireTest, ALostBulletStillSpendsTheRoundAndIsLogged) {
    Arm(1);
    // The exception must be caught inside PlayerFire: if it escaped, the checks below would not be
    // reached.
    BulletMakers.Bullet = FailingBullet;
    PlayerFire();
    EXPECT_EQ(Ammo, 9);
    EXPECT_EQ(CallsOf("Play", "ak47"), 1);
    EXPECT_TRUE(GunFire.Active) << "the flash still shows";
    EXPECT_TRUE(SeenCasings.empty()) << "the casing came after the failed bullet";
    const std::vector<std::string> log = LogMessages(folder.Path());
    EXPECT_NE(std::find(log.begin(), log.end(), "Weapon 1 fired no shot: no bullet today"), log.end());
}

TEST_F(PlayerFireTest, AWeaponOutsideTheTableDoesNothing) {
    // 0 and 17 lie just outside the table's two ends, and -3 covers a negative index.
    for (int type : {0, 17, -3}) {
        SCOPED_TRACE(type);
        Arm(type);
        // Far more ticks than the table's longest delay of 34, so waiting cannot explain the
        // silence.
        FireTicks = 1000;
        PlayerFire();
        // Called directly as well, so the sound's own handling of the type is tested even if
        // PlayerFire returns before reaching it.
        PlayWeaponSound();
        EXPECT_EQ(Ammo, 10);
        EXPECT_FALSE(GunFire.Active);
        EXPECT_TRUE(plat::AudioRecord.Calls.empty());
    }
}

} // namespace
} // namespace zen::test
