// The skill tree of the character screen, and the two skills the quick switch toggles.
#pragma once

extern int QuickSkillA;
extern int QuickSkillB;
// Every skill may be learned; cleared for each new character.
extern bool AllSkills;

// The quick skills and the learning flag back to their values at program start.
void ResetSkillTree();
