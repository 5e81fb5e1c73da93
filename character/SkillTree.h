// The skill tree of the character screen, and the two skills the quick switch toggles.
#pragma once

#include <string>

extern int QuickSkillA;
extern int QuickSkillB;
// Every skill may be learned; cleared for each new character.
extern bool AllSkills;

// The two-letter code of skill 1..20 ("WM" .. "Ar"); the empty text for 0.
std::string SkillCode(int skill);

// The skills panel of the character screen: learning, choosing the active and quick skills.
void DrawSkillsPanel();

// The quick skills and the learning flag back to their values at program start.
void ResetSkillTree();
