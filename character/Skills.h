// The skills' casts, and the state of the skills that run for a while after their cast: each a
// flag with a timer of ticks since the cast. The casts set them; the in-game frame ends them.
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstdint>

extern bool RageOn;
extern std::int32_t RageTimer;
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

// Every flag, timer and point back to its value at program start.
void ResetSkills();
