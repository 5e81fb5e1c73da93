// The inventory window of the character screen.
#pragma once

#include "character/Items.h"
#include "character/SaveFile.h"

// The debounce of the panels, dialogs and name boxes.
extern int UIClickDelay;
// The amulet slot the next equipped amulet takes: 0 for a new character, then 1 or 2.
extern int NextAmuletSlot;

// Wears, drinks or does nothing with a copy of the item, by its kind; whatever the target slot
// held goes to Inventory[slot]. alreadyCounted: the attributes and skill levels hold the item's
// bonuses already (a loaded save), so only its armor, bonus block and weapon are applied.
void EquipOrUseItem(TItemRec item, int slot, bool alreadyCounted);
// Every worn and carried item's image found again after a save was read: the file's image
// bytes mean nothing.
void RestoreItemImages(const TSaveGame& save);

// The icons of the worn and carried items, and the backpack panel that answers the mouse;
// drawn by the character screen and the trader.
void DrawItemIcons();
void DrawInventoryPanel();

// The debounce and the amulet slot back to their values at program start.
void ResetInventory();
