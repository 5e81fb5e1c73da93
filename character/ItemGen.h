// The random armour, helms, amulets and weapons that enemies drop and the trader sells. Each
// generator re-seeds the one random generator from the clock and then draws in a fixed order,
// so a seed set after the re-seed replays an item exactly.
#pragma once

#include "character/Items.h"

// Each fills GroundItemRecs[slot] (1..20) with a new item whose values grow with PlayerLevel
// and with quality (the level of the enemy that dropped it, half the character's level in
// the shop). A level below 0 counts as 1.
void GenerateArmor(int slot, int quality);
void GenerateHelm(int slot, int quality);
void GenerateAmulet(int slot, int quality);
void GenerateWeapon(int slot, int quality);
// The same into a work record of the caller's, which keeps the ground items out of its way.
void GenerateArmorInto(TItemRec& work, int quality);
void GenerateHelmInto(TItemRec& work, int quality);
void GenerateAmuletInto(TItemRec& work, int quality);
void GenerateWeaponInto(TItemRec& work, int quality);

// A weapon type 1..16 the character's level allows: up to twenty draws, else the Ak47.
int PickWeaponType();

// A level from a script, the console or a save as the item tables take it: below 0 it is 1.
int ItemLevel(int level);
// A draw of Random(range) that never asks for a negative range: that draws Random(0), which
// still advances the seed, and gives 0.
int RollRange(int range);
