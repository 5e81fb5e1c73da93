// The description of an item, as the hover box shows it over the backpack, the equipment, the
// trader's stock and the ground.
#pragma once

#include "character/Items.h"

#include <cstdint>
#include <string>

// Appends item's lines to HoverInfo: the name, then a potion's restore line or the lines of
// equipment. A quest item's own text file (through QuestItemPaths[slot], slot 0..7 of the
// backpack) replaces everything HoverInfo holds. Every caller but the backpack passes 0.
void DescribeItem(const TItemRec& item, int slot);

// "+" for 0 and above, nothing for a negative value, whose own minus shows.
std::string SignPrefix(std::int32_t value);
