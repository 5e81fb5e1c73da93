// The trader's stock.
#pragma once

#include "character/Items.h"

// New stock for the shop slots; re-seeds the random generator on every call.
void RestockShop();

// The record the generators fill for the shop, one item after another. It is the shop's own:
// a restock in the middle of a level leaves every ground item as it lies.
extern TItemRec ShopWorkRec;

// The work record as at program start.
void ResetShop();
