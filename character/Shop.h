// The trader's stock.
#pragma once

// New stock for the shop slots; re-seeds the random generator on every call.
void RestockShop();
