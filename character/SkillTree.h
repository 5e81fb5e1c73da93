// The skill tree of the character screen, and the two skills the quick switch toggles.
#pragma once

extern int QuickSkillA;
extern int QuickSkillB;
// Set by a script: every skill can be learned, whatever the tree requires.
extern bool AllSkills;

// The quick skills and the script's grant back to their values at program start.
void ResetSkillTree();
