// The trader's window.
#pragma once

#include "character/Items.h"

#include <cstdint>

extern bool TradeOpen;
void DrawShop();

// What the trader asks for the item; he pays half of it.
std::int32_t ItemPrice(const TItemRec& item);
// Backpack slot 0..7 sold to the trader.
void SellInventoryItem(int slot);

// The window closed, as at program start.
void ResetTrader();
