#include "game/PlayerFire.h"

#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/PlayerControl.h"
#include "platform/Types.h"
#include "platform/system/Int32.h"
#include "world/Player.h"
#include "world/Remains.h"
#include "world/Shots.h"
#include "world/World.h"

#include <array>
#include <exception>

int BurstShot = 0;
TBulletMakers BulletMakers{AddBullet, AddShellCasing};

namespace {

// Bullet spread, bullet burst, single bullet, plasma, plasma burst.
enum class TFireGroup { Spread, Burst, Single, Plasma, PlasmaBurst };

struct TShot {
    int Offset;  // degrees added to the facing and the fresh spread
    int Consume; // plasma: the ball is used up when it hurts an enemy
};

struct TWeaponFire {
    const char* Sound;
    TFireGroup Group;
    int ShotCount;
    std::array<TShot, 5> Shots;
    int Incendiary;
};

constexpr std::array<TShot, 5> kOneShot{{{0, 0}}};
constexpr std::array<TShot, 5> kOneBall{{{0, 1}}};
// The shotguns' fan, in the order the pellets leave the barrel.
constexpr std::array<TShot, 5> kFan{{{-10, 0}, {-15, 0}, {0, 0}, {10, 0}, {15, 0}}};
// The plasma cannon: only the outer balls are used up on a hit.
constexpr std::array<TShot, 5> kCannon{{{-15, 1}, {0, 0}, {15, 1}}};

constexpr std::array<TWeaponFire, kWeaponTypes + 1> kWeaponFire{{
    {"", TFireGroup::Single, 0, kOneShot, 0}, // slot 0 spare
    {"ak47", TFireGroup::Single, 1, kOneShot, 0},
    {"m16", TFireGroup::Single, 1, kOneShot, 0},
    {"mp5", TFireGroup::Burst, 1, kOneShot, 0},
    {"shotgun", TFireGroup::Spread, 5, kFan, 0},
    {"sniper", TFireGroup::Single, 1, kOneShot, 1},
    {"autoshotgun", TFireGroup::Spread, 5, kFan, 0},
    {"fauto", TFireGroup::Single, 1, kOneShot, 0},
    {"autoshotgun", TFireGroup::Spread, 5, kFan, 0},
    {"bgun", TFireGroup::Single, 1, kOneShot, 0},
    {"blaster", TFireGroup::Plasma, 1, kOneShot, 0},
    {"fastplasma", TFireGroup::Plasma, 1, kOneBall, 0},
    {"fastplasma", TFireGroup::Plasma, 1, kOneBall, 0},
    {"blaster", TFireGroup::Plasma, 1, kOneShot, 0},
    {"blaster", TFireGroup::Plasma, 3, kCannon, 0},
    {"fastplasma", TFireGroup::PlasmaBurst, 1, kOneBall, 0},
    {"blaster", TFireGroup::Plasma, 1, kOneShot, 0},
}};

constexpr plat::TColor kBulletFlash = 0x0FFFFFFF;
constexpr plat::TColor kBulletLight = 0x72CDFE;
constexpr plat::TColor kPlasmaFlash = 0xE87400;
constexpr plat::TColor kPlasmaLight = 0x0FFFFF;
constexpr int kBurstLead = 4;

const TWeaponFire* EquippedFire() {
    if (WeaponType < 1 || WeaponType > kWeaponTypes) return nullptr;
    return &kWeaponFire[static_cast<std::size_t>(WeaponType)];
}

// The point r pixels from the screen centre in the direction facing + d.
plat::TPoint Muzzle(int d, int r) {
    const plat::TPoint step = StepByHeading(plat::AddWrap(Player.Angle, d), r);
    return {400 + step.X, 300 + step.Y};
}

int ShotAngle(const TShot& shot) {
    return plat::AddWrap(plat::AddWrap(Player.Angle, WeaponSpread()), shot.Offset);
}

// A burst of three: 4 ticks to the second shot, the fire delay to the third, and the next
// burst's first shot on the very next tick, since the count keeps the ticks it had.
void BurstStep() {
    const int delay = WeaponFireDelay();
    ++BurstShot;
    if (BurstShot == 2) FireTicks = 0;
    if (BurstShot <= 1) FireTicks = plat::SubWrap(delay, kBurstLead);
    if (BurstShot > 2) BurstShot = 0;
}

void MakeBulletsAndCasing(const TWeaponFire& fire) {
    for (int k = 0; k < fire.ShotCount; ++k) {
        const plat::TPoint at = Muzzle(22, 68);
        const int angle = ShotAngle(fire.Shots[static_cast<std::size_t>(k)]);
        const int speed = WeaponProjectileSpeed();
        BulletMakers.Bullet(at.X, at.Y, angle, speed, "player", 0, fire.Incendiary);
    }
    const plat::TPoint casing = Muzzle(25, 30);
    BulletMakers.Casing(casing.X, casing.Y, Player.Angle);
}

// The round is spent and the flash shows even when the shots cannot be made; the loss is
// written to the log so it can be found.
void GuardedBulletsAndCasing(const TWeaponFire& fire) {
    try {
        MakeBulletsAndCasing(fire);
    } catch (const std::exception& e) {
        WriteLog("Weapon " + std::to_string(WeaponType) + " fired no shot: " + e.what(), true);
    }
}

void FireBullets(const TWeaponFire& fire) {
    if (fire.Group == TFireGroup::Burst)
        BurstStep();
    else
        FireTicks = 0;
    Ammo = plat::SubWrap(Ammo, 1);
    PlayWeaponSound();
    GuardedBulletsAndCasing(fire);
    StartGunFire(kBulletFlash, kBulletLight);
}

// The balls start from two directions: the X of facing + 15, the Y of facing + 20.
void FirePlasma(const TWeaponFire& fire) {
    if (fire.Group == TFireGroup::PlasmaBurst)
        BurstStep();
    else
        FireTicks = 0;
    Ammo = plat::SubWrap(Ammo, 1);
    StartGunFire(kPlasmaFlash, kPlasmaLight);
    PlayWeaponSound();
    for (int k = 0; k < fire.ShotCount; ++k) {
        const TShot& shot = fire.Shots[static_cast<std::size_t>(k)];
        AddPlasma(Muzzle(15, 68).X, Muzzle(20, 68).Y, ShotAngle(shot), "player", 0, shot.Consume);
    }
}

bool FiresBullets(TFireGroup group) {
    return group == TFireGroup::Spread || group == TFireGroup::Burst || group == TFireGroup::Single;
}

} // namespace

void PlayerFire() {
    const TWeaponFire* fire = EquippedFire();
    if (!fire || WeaponFireDelay() > FireTicks) return;
    if (FiresBullets(fire->Group))
        FireBullets(*fire);
    else
        FirePlasma(*fire);
}

void PlayWeaponSound() {
    if (const TWeaponFire* fire = EquippedFire()) PlaySound(fire->Sound);
}

void ResetPlayerFire() {
    BurstShot = 0;
    BulletMakers = {AddBullet, AddShellCasing};
}
