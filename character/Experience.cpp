#include "character/Experience.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "engine/Services.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <array>
#include <string_view>

namespace {

struct TExperienceRow {
    std::string_view Kind;
    int Factor;
};

constexpr std::array<TExperienceRow, 9> kExperience{{
    {"bug", 6},
    {"brut", 20},
    {"slith", 25},
    {"krall", 10},
    {"bull", 30},
    {"skardg", 40},
    {"lyagush", 17},
    {"fly", 14},
    {"nightfly", 18},
}};

// Kinds the table does not know are worth nothing.
int ExperienceFactor(const std::string& kind) {
    for (const TExperienceRow& row : kExperience)
        if (row.Kind == kind) return row.Factor;
    return 0;
}

std::int32_t Round32(long double x) {
    return plat::Wrap32(plat::Round(x));
}

// Survival pays a third more for each kill, in whole levels.
int LevelShare(int level) {
    int a = level / 2;
    if (a == 0) a = 1;
    if (SurvivalMode) a = Round32(1.3L * a);
    return a;
}

// Survival characters level faster: their requirement grows by two thirds of the rate.
std::int32_t RequirementGrowth() {
    const long double growth = static_cast<long double>(NextLevelExp) / 100 * PlayerXPIncrease;
    return Round32(SurvivalMode ? growth / 1.5L : growth);
}

void LevelUp() {
    Experience = 0;
    PlayerLevel = plat::AddWrap(PlayerLevel, 1);
    const std::int32_t maxHealth = MaxHealth();
    const std::int32_t maxEnergy = MaxEnergy();
    Player.Life = plat::AddWrap(Player.Life, maxHealth / 2);
    Energy = plat::AddWrap(Energy, maxEnergy / 2);
    if (Player.Life > maxHealth) Player.Life = maxHealth;
    if (Energy > maxEnergy) Energy = maxEnergy;
    NextLevelExp = plat::AddWrap(NextLevelExp, RequirementGrowth());
    PlaySound("level");
    FreePoints = plat::AddWrap(FreePoints, SurvivalMode ? 20 : 15);
}

} // namespace

// Experience beyond the requirement is lost, so one kill raises one level at most.
void AwardKill(const std::string& kind, int level) {
    const std::int32_t gain = plat::MulWrap(LevelShare(level), ExperienceFactor(kind));
    const std::int32_t bonus = Round32(static_cast<long double>(gain) / 100 * ItemBonuses.ExpPercent);
    Experience = plat::AddWrap(Experience, plat::AddWrap(gain, bonus));
    if (Experience >= NextLevelExp) LevelUp();
}
