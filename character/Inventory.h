// The inventory window of the character screen.
#pragma once

// The debounce of the panels, dialogs and name boxes.
extern int UIClickDelay;
// The amulet slot the next equipped amulet takes: 0 for a new character, then 1 or 2.
extern int NextAmuletSlot;

// The icons of the backpack and the worn items, and the backpack panel's hover and clicks (it
// sells while the trader's window is open). Drawn by the character screen and the trader.
void DrawItemIcons();
void DrawInventoryPanel();

// The debounce and the amulet slot back to their values at program start.
void ResetInventory();
