// The items lying in the world, and the one under the cursor.
#pragma once

void MoveGroundItems();
void DrawGroundItems();
void DrawGroundItemHighlight();

// The ground item under the cursor, valid while GroundItemHovered is set.
extern int HoveredGroundItem;
extern bool GroundItemHovered;

// The hover back to its value at program start.
void ResetGroundItems();
