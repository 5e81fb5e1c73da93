#include "character/Skills.h"

bool RageOn = false;
std::int32_t RageTimer = 0;
bool WeaponPowerUpOn = false;
std::int32_t WeaponPowerUpTimer = 0;
bool MonstersFallbackOn = false;
std::int32_t MonstersFallbackTimer = 0;
bool EnergyShieldOn = false;
std::int32_t EnergyShieldTimer = 0;
bool MindStormOn = false;
std::int32_t MindStormTimer = 0;
std::int32_t RailEyesTicks = 0;
std::array<plat::TPoint, kRailEyesPoints> RailEyesBeam{};
std::int32_t FlamingCursorCharge = 0;

void ResetSkills() {
    RageOn = WeaponPowerUpOn = MonstersFallbackOn = EnergyShieldOn = MindStormOn = false;
    RageTimer = WeaponPowerUpTimer = MonstersFallbackTimer = EnergyShieldTimer = MindStormTimer = 0;
    RailEyesTicks = 0;
    RailEyesBeam.fill(plat::TPoint());
    FlamingCursorCharge = 0;
}
