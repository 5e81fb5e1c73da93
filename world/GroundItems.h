// The items lying in the world, and the one under the cursor.
#pragma once

#include <string>

struct TItemRec;

// An item on the ground at (X, Y): InventorySlot 0..7 copies that backpack item; -1 rolls for
// random loot of quality Level, which mostly drops nothing. Name: empty from every caller.
// Gives the ground slot 1..20 the item was put in (on a full ground, the oldest item's), or 0
// when nothing was put down: a backpack item always lands.
int DropItem(int x, int y, int level, const std::string& name, int inventorySlot);
void MoveGroundItems();
void DrawGroundItems();
void DrawGroundItemHighlight();

// The potions enemies drop and the trader sells: kind, strength, name and picture, one draw each.
void MakeHealthPotion(TItemRec& item);
void MakeEnergyPotion(TItemRec& item);

// The ground item under the cursor, valid while GroundItemHovered is set.
extern int HoveredGroundItem;
extern bool GroundItemHovered;

// The hover back to its value at program start.
void ResetGroundItems();
