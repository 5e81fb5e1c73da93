// The items lying in the world, and the one under the cursor.
#pragma once

#include <string>

void MoveGroundItems();
void DrawGroundItems();
void DrawGroundItemHighlight();
// A loot roll of quality Level with InventorySlot -1, else a copy of that backpack item, put
// on the ground with its top-left corner at (X, Y). Every caller passes an empty Name.
void DropItem(int x, int y, int level, const std::string& name, int inventorySlot);

// The ground item under the cursor, valid while GroundItemHovered is set.
extern int HoveredGroundItem;
extern bool GroundItemHovered;

// The hover back to its value at program start.
void ResetGroundItems();
