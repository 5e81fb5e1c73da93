#include "world/GroundItems.h"

int HoveredGroundItem = 0;
bool GroundItemHovered = false;

void ResetGroundItems() {
    HoveredGroundItem = 0;
    GroundItemHovered = false;
}
