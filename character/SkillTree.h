// The skill tree of the character screen: which of the twenty skills can be learned, the
// skills panel that learns and selects them, and the two quick skills the switch toggles.
#pragma once

#include "character/GameConst.h"

#include <array>
#include <cstdint>
#include <string>

extern int QuickSkillA;
extern int QuickSkillB;
// Every skill may be learned; cleared for each new character.
extern bool AllSkills;
// Skills 1..20 that may take a level now; slot 0 spare. Recomputed each time the panel is drawn.
extern std::array<bool, kSkillCount + 1> SkillLearnable;

// Blocking is learned up to 14; an item may lift it higher.
inline constexpr std::int32_t kBlockingCap = 14;
inline constexpr std::int32_t kFireBulletsCap = 10;
inline constexpr std::int32_t kMindStormCap = 10;

// The two-letter code of skill 1..20 ("WM" .. "Ar"); the empty text for 0 or any other number.
std::string SkillCode(int skill);
// The skill's full name ("Weapon Mastery" .. "Armageddon"); empty outside 1..20.
std::string SkillName(int skill);
// Active skills are cast with "Use skill" and may sit in a quick slot; the others only count.
bool SkillIsActive(int skill);
// Free points the next level of the skill costs at its present level.
std::int32_t SkillCost(int skill);
// The Blocking level that counts: an item may lift the stored level above the cap, and the
// stored level stays so that taking the item off never loses a learned level.
std::int32_t BlockingLevel();

void UpdateSkillAvailability();
// A newly selected active skill goes into the slot that does not hold the active skill; the
// first selection goes to slot B. The caller makes it the active skill afterwards.
void AssignQuickSkill(int skill);
// The skill's hover lines, appended to HoverInfo.
void AddSkillHoverLines(int skill);
// The panel with its codes and levels; the skill under the mouse is described, a held right
// button selects it and a held left button learns a level, one click per 11 ticks.
void DrawSkillsPanel();

// The quick skills, the learning flag and the learnable flags back to their program-start values.
void ResetSkillTree();
