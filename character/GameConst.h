// The character block: the player's attributes, money, level, points, skill levels, clip and
// stamina, global for the whole run. A new game or a loaded save sets them again.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kSkillCount = 20;

// The block's values as the program starts and as every new character starts.
inline constexpr std::int32_t kInitialAttribute = 5;
inline constexpr std::int32_t kInitialXPIncrease = 15;
inline constexpr std::int32_t kInitialFreePoints = 20;
inline constexpr std::int32_t kInitialLevel = 1;
inline constexpr std::int32_t kInitialNextLevelExp = 300;

// The attributes are totals: equipped items and a running Rage add to them.
extern std::int32_t Strength;
extern std::int32_t Dexterity;
extern std::int32_t Accuracy;
extern std::int32_t Vitality;
extern std::int32_t Intelligence;
extern std::int32_t Credits;
extern std::int32_t PlayerXPIncrease; // percent NextLevelExp grows by at a level-up
extern std::int32_t FreePoints;
extern std::int32_t Experience;
extern std::int32_t PlayerLevel;
extern std::int32_t NextLevelExp;

// Levels of skills 1..20, item bonuses included; slot 0 spare.
extern std::array<std::int32_t, kSkillCount + 1> SkillLevels;

// Skill numbers the formulas and the frame read by name.
inline constexpr int kSkillWeaponMastery = 1;
inline constexpr int kSkillGunsMastery = 2;
inline constexpr int kSkillPlasmaMastery = 3;
inline constexpr int kSkillStoneSkin = 4;
inline constexpr int kSkillFastReload = 5;
inline constexpr int kSkillRage = 6;
inline constexpr int kSkillWeaponPowerUp = 7;
inline constexpr int kSkillPowerGaiser = 8;
inline constexpr int kSkillMoreClips = 9;
inline constexpr int kSkillBlocking = 10;
inline constexpr int kSkillMonstersFallback = 11;
inline constexpr int kSkillFireBullets = 12;
inline constexpr int kSkillMindPower = 13;
inline constexpr int kSkillMindStorm = 14;
inline constexpr int kSkillFlamingCursor = 15;
inline constexpr int kSkillPlasmaExplosion = 16;
inline constexpr int kSkillEnergyShield = 17;
inline constexpr int kSkillRailEyes = 18;
inline constexpr int kSkillHealthRegeneration = 19;
inline constexpr int kSkillArmageddon = 20;

extern std::int32_t Ammo;        // rounds left in the clip
extern std::int32_t Stamina;     // sprint stamina
extern std::int32_t ActiveSkill; // the skill "Use skill" casts; 0 none
// The sprint of the last control tick: the player control sets it after it has moved the
// player, so the walking speed of a tick follows the previous tick's run key.
extern bool Running;

// The block back to its values at program start.
void ResetCharacterBlock();
