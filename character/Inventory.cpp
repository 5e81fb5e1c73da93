/*
 * Defines the two panel counters and sets both to zero together.
 */
#include "character/Inventory.h"

int UIClickDelay = 0;
int NextAmuletSlot = 0;

void ResetInventory() {
    UIClickDelay = 0;
    NextAmuletSlot = 0;
}
