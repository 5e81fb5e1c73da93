// The inventory window of the character screen.
#pragma once

// The debounce of the panels, dialogs and name boxes.
extern int UIClickDelay;

// The debounce back to its value at program start.
void ResetInventory();
