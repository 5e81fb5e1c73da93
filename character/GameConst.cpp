/*
 * Defines the character block as plain globals and puts it back to its starting state on request.
 * The initialisers and ResetCharacterBlock take the same constants, so a value added or changed in
 * one place must be changed in the other, or a reset character would differ from one at program
 * start.
 */
#include "character/GameConst.h"

std::int32_t Strength = kInitialAttribute;
std::int32_t Dexterity = kInitialAttribute;
std::int32_t Accuracy = kInitialAttribute;
std::int32_t Vitality = kInitialAttribute;
std::int32_t Intelligence = kInitialAttribute;
std::int32_t Credits = 0;
std::int32_t PlayerXPIncrease = kInitialXPIncrease;
std::int32_t FreePoints = kInitialFreePoints;
std::int32_t Experience = 0;
std::int32_t PlayerLevel = kInitialLevel;
std::int32_t NextLevelExp = kInitialNextLevelExp;
std::array<std::int32_t, kSkillCount + 1> SkillLevels{};
std::int32_t Ammo = 0;
std::int32_t Stamina = 0;
std::int32_t ActiveSkill = 0;
bool Running = false;

void ResetCharacterBlock() {
    Strength = Dexterity = Accuracy = Vitality = Intelligence = kInitialAttribute;
    Credits = 0;
    PlayerXPIncrease = kInitialXPIncrease;
    FreePoints = kInitialFreePoints;
    Experience = 0;
    PlayerLevel = kInitialLevel;
    NextLevelExp = kInitialNextLevelExp;
    SkillLevels.fill(0);
    Ammo = 0;
    Stamina = 0;
    ActiveSkill = 0;
    Running = false;
}
