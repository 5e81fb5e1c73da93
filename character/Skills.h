// The skills' casts, and the state of the skills that run for a while after their cast: each a
// flag with a timer of ticks since the cast. The casts set them; the in-game frame ends them.
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstdint>

extern bool RageOn;
extern std::int32_t RageTimer;
// What the running Rage added to each attribute; its end takes away exactly this, so a level
// or an item's bonus that changes meanwhile can never leave the attributes raised or lowered.
extern std::int32_t RageBonus;
extern bool WeaponPowerUpOn;
extern std::int32_t WeaponPowerUpTimer;
extern bool MonstersFallbackOn;
extern std::int32_t MonstersFallbackTimer;
extern bool EnergyShieldOn;
extern std::int32_t EnergyShieldTimer;
extern bool MindStormOn;
extern std::int32_t MindStormTimer;

// The Rail Eyes beam: shown while 0 < RailEyesTicks < 15, its six points in view pixels.
inline constexpr int kRailEyesPoints = 6;
extern std::int32_t RailEyesTicks;
extern std::array<plat::TPoint, kRailEyesPoints> RailEyesBeam; // P0..P5
extern std::int32_t FlamingCursorCharge;

// Casts ActiveSkill.
void CastActiveSkill();
// The cast's raise of the five attributes, 4 × level + 4, remembered for Rage's end.
void RaiseRage(int level);
// Rage's end: the five attributes lose what the cast added.
void LowerRage();

// Every flag, timer and point back to its value at program start.
void ResetSkills();
