/*
 * Owns three globals; the reset must match the initial values here.
 */
#include "character/SkillTree.h"

int QuickSkillA = 0;
int QuickSkillB = 0;
bool AllSkills = false;

void ResetSkillTree() {
    QuickSkillA = QuickSkillB = 0;
    AllSkills = false;
}
