#include "character/Trader.h"

bool TradeOpen = false;

void ResetTrader() {
    TradeOpen = false;
}
