#include "character/Skills.h"

#include "character/GameConst.h"
#include "platform/system/Int32.h"

bool RageOn = false;
std::int32_t RageTimer = 0;
std::int32_t RageBonus = 0;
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

namespace {

void AddToAttributes(std::int32_t amount) {
    for (std::int32_t* stat : {&Strength, &Dexterity, &Accuracy, &Intelligence, &Vitality})
        *stat = plat::AddWrap(*stat, amount);
}

} // namespace

void RaiseRage(int level) {
    RageBonus = plat::AddWrap(plat::MulWrap(4, level), 4);
    AddToAttributes(RageBonus);
}

void LowerRage() {
    AddToAttributes(plat::SubWrap(0, RageBonus));
    RageBonus = 0;
}

void ResetSkills() {
    RageOn = WeaponPowerUpOn = MonstersFallbackOn = EnergyShieldOn = MindStormOn = false;
    RageBonus = 0;
    RageTimer = WeaponPowerUpTimer = MonstersFallbackTimer = EnergyShieldTimer = MindStormTimer = 0;
    RailEyesTicks = 0;
    RailEyesBeam.fill(plat::TPoint());
    FlamingCursorCharge = 0;
}
