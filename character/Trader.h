// The trader's window.
#pragma once

extern bool TradeOpen;
void DrawShop();

// The window closed, as at program start.
void ResetTrader();
