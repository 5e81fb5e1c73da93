// The skill tree of the character screen, and the two skills the quick switch toggles.
#pragma once

extern int QuickSkillA;
extern int QuickSkillB;

// The quick skills back to their values at program start.
void ResetSkillTree();
