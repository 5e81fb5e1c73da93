// The small maths helpers the game uses for every heading step and hover test.
#pragma once

#include "platform/Types.h"

namespace plat {

// cos(2*pi*i/256) from one 256-entry table; i is taken modulo 256, so negatives wrap.
double Cos256(int i);
// sin(2*pi*i/256) from the same table.
double Sin256(int i);

// All four edges belong to the rectangle.
bool PointInRect(const TPoint& p, const TRect& r);

} // namespace plat
