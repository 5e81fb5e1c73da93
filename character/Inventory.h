// The backpack and the worn items: equipping and using them, their icons, and the panel of
// the character screen and the trading screen that describes, uses, sells and drops them.
#pragma once

#include "character/Items.h"

#include <array>

// The debounce of the panels, dialogs and name boxes.
extern int UIClickDelay;
// The amulet slot the next equipped amulet takes: 0 for a new character, then 1 or 2.
extern int NextAmuletSlot;

// Wears or uses Item. Slot is the backpack slot that takes back the item it replaces, or that
// is emptied. AlreadyCounted: the attributes and skill levels already hold the item's bonuses
// (a loaded game re-equips that way). The item is a copy, so the caller may pass the backpack
// record itself.
void EquipOrUseItem(TItemRec item, int slot, bool alreadyCounted);
// The icons of the carried and worn items, in their cells.
void DrawItemIcons();
// Hover, hints and clicks of the eight backpack cells and the five equipment cells.
void DrawInventoryPanel();
bool HasFreeInventorySlot();

// The items of a save as it holds them: worn in the order armor, helm, weapon, amulet A,
// amulet B, and the backpack.
using TSavedWornItems = std::array<TItemRec, kEquipmentSlots>;
using TSavedBackpack = std::array<TItemRec, kInventorySlots>;
// The images of the worn and carried items after a save was read, once the backpack and the
// quest item paths are back: a file's image bytes mean nothing.
void RestoreItemImages(const TSavedWornItems& worn, const TSavedBackpack& backpack);

// The debounce and the amulet slot back to their values at program start.
void ResetInventory();
