#include "character/SkillTree.h"

int QuickSkillA = 0;
int QuickSkillB = 0;

void ResetSkillTree() {
    QuickSkillA = QuickSkillB = 0;
}
