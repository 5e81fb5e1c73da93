// The skill tree of the character screen, and the two skills the quick switch toggles.
#pragma once

extern int QuickSkillA;
extern int QuickSkillB;
// Every skill may be learned while free points remain (a cheat or a script).
extern bool AllSkills;

// The quick skills and the cheat back to their values at program start.
void ResetSkillTree();
