// The trader's window: the stock for sale, the backpack that sells, and the one price rule.
#pragma once

#include "character/Items.h"

extern bool TradeOpen;
void DrawShop();

// What the trader asks for an item; he pays half of it. Never below 1: an item worth nothing
// or less costs 100.
int ItemPrice(const TItemRec& item);
// Backpack slot 0..7 sold at half its price; never called for a quest item.
void SellInventoryItem(int slot);
// Stock slot 0..8 into the first free backpack slot; with none free nothing moves.
void TakeShopItem(int shopSlot);

// The window closed, as at program start.
void ResetTrader();
