#include "character/Inventory.h"

int UIClickDelay = 0;

void ResetInventory() {
    UIClickDelay = 0;
}
