// The fifty unique items: named armour, helms, weapons and amulets with hand-set values that
// grow with the level of the enemy that drops them.
#pragma once

#include "character/Items.h"

inline constexpr int kUniqueItemCount = 50;

// What MakeUniqueItem made, for the ground picture.
inline constexpr int kUniqueArmor = 1;
inline constexpr int kUniqueWeapon = 2;
inline constexpr int kUniqueHelm = 3;
inline constexpr int kUniqueAmulet = 4;

// Re-seeds the generator, picks one of the fifty (Random(50)) and writes it, scaled to level,
// into GroundItemRecs[slot] (1..20). Returns its kind code. A level below 0 counts as 1.
int MakeUniqueItem(int slot, int level);

// Row 0..49 of the table at level, into item, every field the row does not list 0; gives the
// kind code. The one writer of the table's rows; MakeUniqueItem draws the row for it.
int WriteUniqueItem(TItemRec& item, int row, int level);
