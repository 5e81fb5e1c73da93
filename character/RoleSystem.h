// The role formulas: every number the game needs of the character, from the character block,
// the equipped weapon's type and the bonuses of the equipped items. Real arithmetic is in
// 80-bit reals, each formula in the order written: another precision or order would round the
// numbers the levels, items and saves are balanced on differently.
#pragma once

#include <cstdint>

inline constexpr int kWeaponTypes = 16;

// A weapon type outside 1..16 (a damaged save, a script) reads the row of type 1.
int ValidWeaponType(int type);

std::int32_t WeaponBaseDamage(int type);
std::int32_t MaxHealth();
std::int32_t MaxEnergy();
std::int32_t MaxStamina();
// Pixels per tick, walking or (with Running) sprinting.
std::int32_t MoveSpeed();
std::int32_t ArmorRating();
std::int32_t WeaponDamage();
// A random signed deviation in degrees; draws from the one generator on every call.
std::int32_t WeaponSpread();
std::int32_t WeaponFireDelay();
std::int32_t WeaponReloadTime();
// Spends energy on every call while Power Gaiser is the active skill and the energy suffices.
std::int32_t WeaponProjectileSpeed();
std::int32_t WeaponMagazineSize();
// The accuracy the character screen shows, which also narrows the spread.
std::int32_t EffectiveAccuracy();
