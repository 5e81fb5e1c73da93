/*
 * Computes the combat and movement numbers from the global attributes, skill levels and item
 * bonuses, picking the weapon's constants from one table by WeaponType. Nothing is cached, so a
 * changed attribute or item counts on the next call. Sums are mostly built in 64 bits and wrapped
 * to 32 once at the end. Two functions are more than plain reads: WeaponSpread advances the random
 * generator and WeaponProjectileSpeed can spend Energy.
 */
#include "character/RoleSystem.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/Skills.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/World.h"

#include <array>

namespace {

// One weapon type's constants: B and D narrow the spread, F and E set the fire delay, K
// the reload, V the projectile speed, C the clip. The two reals are base/100 and C/100 as
// the game wrote them, so they carry the 80-bit rounding of those literals.
struct TWeaponConst {
    std::int32_t BaseDamage;
    std::int32_t B, D, F, E, K, V, C;
    long double PowerUpFactor;
    long double ClipFactor;
};

constexpr std::array<TWeaponConst, kWeaponTypes + 1> kWeapons{{
    {0, 0, 1, 0, 1, 0, 0, 0, 0.0L, 0.0L}, // slot 0 spare
    {25, 22, 10, 13, 30, 45, 19, 29, 0.25L, 0.29L},
    {19, 15, 30, 7, 35, 55, 18, 29, 0.19L, 0.29L},
    {16, 18, 10, 20, 25, 40, 17, 29, 0.16L, 0.29L},
    {20, 18, 10, 25, 40, 110, 16, 2, 0.20L, 0.02L},
    {80, 8, 10, 29, 35, 85, 25, 10, 0.80L, 0.10L},
    {17, 18, 10, 16, 40, 110, 15, 8, 0.17L, 0.08L},
    {30, 27, 10, 7, 35, 65, 20, 45, 0.30L, 0.45L},
    {8, 20, 10, 10, 45, 120, 19, 10, 0.08L, 0.10L},
    {50, 35, 10, 6, 45, 150, 20, 96, 0.50L, 0.96L},
    {55, 12, 10, 31, 35, 125, 10, 4, 0.55L, 0.04L},
    {70, 30, 10, 6, 35, 130, 20, 96, 0.70L, 0.96L},
    {28, 20, 10, 11, 40, 30, 12, 30, 0.28L, 0.30L},
    {120, 10, 10, 34, 35, 90, 23, 8, 1.20L, 0.08L},
    {75, 30, 10, 26, 30, 130, 27, 4, 0.75L, 0.04L},
    {22, 15, 10, 24, 35, 60, 22, 7, 0.22L, 0.07L},
    {150, 15, 10, 16, 35, 80, 22, 2, 1.50L, 0.02L},
}};

// The index passes through ValidWeaponType, so a bad WeaponType cannot read past the table or hit
// spare row 0.
const TWeaponConst& Weapon() {
    return kWeapons[ValidWeaponType(WeaponType)];
}

// Guns Mastery counts for the Ak47 only; every other type, bullet guns included, trains
// with Plasma Mastery.
std::int32_t MasteryLevel() {
    return ValidWeaponType(WeaponType) == 1 ? SkillLevels[kSkillGunsMastery]
                                            : SkillLevels[kSkillPlasmaMastery];
}

// Round of a real into a 32-bit integer, keeping the low 32 bits (wrapping on overflow).
std::int32_t Round32(long double x) {
    return plat::Wrap32(plat::Round(x));
}

// 5 × level + 5, the percentage most skills give.
std::int32_t FivePerLevel(std::int32_t level) {
    return plat::AddWrap(plat::MulWrap(5, level), 5);
}

std::int32_t EquippedDamageBonus() {
    return Equipment[kSlotWeapon].DamageBonus;
}

// Dividing by the difficulty factor makes the bonus larger on easier settings. Type 1 at skill
// level 1: 30 * 0.25 = 7.5, which becomes 10 on Normal and 15 on Easy.
std::int32_t PowerUpBonus() {
    const std::int32_t perLevel = plat::AddWrap(plat::MulWrap(20, SkillLevels[kSkillWeaponPowerUp]), 10);
    return Round32(static_cast<long double>(perLevel) * Weapon().PowerUpFactor / DifficultyFactor());
}

} // namespace

int ValidWeaponType(int type) {
    return type >= 1 && type <= kWeaponTypes ? type : 1;
}

std::int32_t WeaponBaseDamage(int type) {
    return kWeapons[ValidWeaponType(type)].BaseDamage;
}

std::int32_t MaxHealth() {
    return plat::Wrap32(std::int64_t{2} * Vitality + 90 + ItemBonuses.Health);
}

std::int32_t MaxEnergy() {
    return plat::Wrap32(std::int64_t{Round32(2.5L * Intelligence)} + 30 + ItemBonuses.Energy);
}

// Strength / 5 is integer division: Strength 24 adds 4, giving 29 before item bonuses.
std::int32_t MaxStamina() {
    return plat::Wrap32(std::int64_t{Strength / 5} + 25 + ItemBonuses.Stamina);
}

// Sprinting is fastest while Stamina is above half its maximum. With Strength 70 the speeds are 7
// walking, 10 sprinting and 9 sprinting tired.
std::int32_t MoveSpeed() {
    if (!Running) return Strength / 35 + 5;
    if (Stamina > MaxStamina() / 2) return Strength / 20 + 7;
    return Strength / 23 + 6;
}

// Half of Strength enters the percentage part as a real but the final sum as an integer. Armor 40,
// Strength 21, Stone Skin 1: 10 percent of 50.5 rounds to 5, and 5 + 40 + 10 = 55.
std::int32_t ArmorRating() {
    const long double realHalf = static_cast<long double>(Armor) + static_cast<long double>(Strength) / 2;
    const std::int32_t stoneSkin = FivePerLevel(SkillLevels[kSkillStoneSkin]);
    const std::int32_t term = Round32(realHalf / 100 * static_cast<long double>(stoneSkin));
    return plat::Wrap32(std::int64_t{term} + Armor + Strength / 2);
}

// The Poison bonus counts as plain damage here. The base follows the global WeaponType, while the
// damage bonus comes from the record in the weapon slot.
std::int32_t WeaponDamage() {
    std::int64_t damage = std::int64_t{WeaponBaseDamage(WeaponType)} + Accuracy / 4 + ItemBonuses.Poison +
                          EquippedDamageBonus();
    if (WeaponPowerUpOn) damage += PowerUpBonus();
    return plat::Wrap32(damage);
}

// An untrained Weapon Mastery still adds 5 percent. Accuracy 40 at level 1 gains 10 percent and
// becomes 44.
std::int32_t EffectiveAccuracy() {
    const std::int32_t mastery = FivePerLevel(SkillLevels[kSkillWeaponMastery]);
    return Round32(static_cast<long double>(Accuracy) / 100 * static_cast<long double>(mastery) +
                   static_cast<long double>(Accuracy));
}

std::int32_t WeaponSpread() {
    // Drawn before the type check so that even a call returning 0 advances the generator; moving
    // it would shift later random results.
    const std::int32_t side = plat::Random(3);
    // Unlike the other formulas, a type outside the table gives no deviation instead of using row
    // 1.
    if (WeaponType < 1 || WeaponType > kWeaponTypes) return 0;
    const TWeaponConst& weapon = kWeapons[WeaponType];
    // Higher accuracy narrows the spread: type 1 with effective accuracy 44 has 22 - 4.4 = 17.6,
    // rounded to 18 as the bound of the draw.
    const long double width =
        static_cast<long double>(weapon.B) -
        static_cast<long double>(EffectiveAccuracy()) / static_cast<long double>(weapon.D);
    if (width < 0) return 0;
    // One side value in three means a straight shot, and then no second number is drawn.
    if (side == 2) return 0;
    const std::int32_t deviation = plat::Random(Round32(width));
    return side == 1 ? deviation : -deviation;
}

// Type 1 with mastery level 4 and Dexterity 60: 13 - 1 - 2 = 10, less the ShootSpeed bonus.
std::int32_t WeaponFireDelay() {
    const std::int32_t mastery = Round32(0.2L * static_cast<long double>(MasteryLevel()) + 0.2L);
    return plat::Wrap32(std::int64_t{Weapon().F} - mastery - ItemBonuses.ShootSpeed - Dexterity / Weapon().E);
}

std::int32_t WeaponReloadTime() {
    const std::int32_t mastery = MasteryLevel();
    const std::int32_t fastReload = SkillLevels[kSkillFastReload];
    // Level 0 must cut nothing, hence the tests; the formulas alone would give 1 and 2. Type 1
    // with Dexterity 40, mastery 3 and Fast Reload 2: 45 - 5 - 4 - 6 = 30.
    const std::int64_t masteryTerm = mastery > 0 ? std::int64_t{mastery} + 1 : 0;
    const std::int64_t reloadTerm = fastReload > 0 ? std::int64_t{2} * fastReload + 2 : 0;
    return plat::Wrap32(std::int64_t{Weapon().K} - Dexterity / 8 - plat::Wrap32(masteryTerm) -
                        plat::Wrap32(reloadTerm) - ItemBonuses.ReloadSpeed);
}

std::int32_t WeaponProjectileSpeed() {
    std::int32_t extra = 0;
    const std::int32_t powerGaiser = SkillLevels[kSkillPowerGaiser];
    const std::int32_t cost = plat::AddWrap(powerGaiser / 2, 1);
    // The BulletSpeed item bonus counts only when Power Gaiser is active and paid for. At level 4
    // the cost is 3 energy for 5 extra speed; with too little energy the shot keeps its normal
    // speed. Calling this just to show the value would spend energy too.
    if (ActiveSkill == kSkillPowerGaiser && Energy >= cost) {
        extra = plat::Wrap32(std::int64_t{powerGaiser} + 1 + ItemBonuses.BulletSpeed);
        Energy = plat::SubWrap(Energy, cost);
    }
    const std::int32_t mastery =
        Round32(0.5L * static_cast<long double>(SkillLevels[kSkillWeaponMastery]) + 0.5L);
    return plat::Wrap32(std::int64_t{Weapon().V} + mastery + extra);
}

std::int32_t WeaponMagazineSize() {
    // Rounding can hide a level on small clips: for type 4, More Clips 1 gives 10 * 0.02 = 0.2, so
    // nothing, while level 5 gives 0.6, so one more round.
    const std::int32_t clips = FivePerLevel(SkillLevels[kSkillMoreClips]);
    const std::int32_t extra = Round32(static_cast<long double>(clips) * Weapon().ClipFactor);
    return plat::Wrap32(std::int64_t{extra} + Weapon().C + ItemBonuses.Ammo);
}
