#include "platform/system/DxMath.h"

#include <array>
#include <cmath>

namespace plat {
namespace {

using TCosTable = std::array<double, 256>;

// Every entry from the first octant, so mirrored headings get mirrored steps and the quarter
// turns are exactly 1, 0, -1, 0: a shadow straight below an object must not drift a pixel.
TCosTable BuildCosTable() {
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    std::array<double, 65> quarter{}; // cos(2*pi*i/256) for i = 0..64
    for (int i = 0; i <= 32; ++i) quarter[i] = static_cast<double>(std::cos(kPi * i / 128));
    for (int i = 33; i <= 64; ++i) quarter[i] = static_cast<double>(std::sin(kPi * (64 - i) / 128));
    quarter[32] = static_cast<double>(std::sqrt(0.5L));
    TCosTable table{};
    for (int i = 0; i <= 64; ++i) table[i] = quarter[i];
    for (int i = 65; i <= 128; ++i) table[i] = -quarter[128 - i];
    for (int i = 129; i < 256; ++i) table[i] = table[256 - i];
    return table;
}

const TCosTable& CosTable() {
    static const TCosTable table = BuildCosTable();
    return table;
}

} // namespace

double Cos256(int i) {
    return CosTable()[static_cast<unsigned>(i) & 255u];
}

// sin(x) = cos(x + 3/4 turn): one table for both keeps them consistent.
double Sin256(int i) {
    return CosTable()[(static_cast<unsigned>(i) + 192u) & 255u];
}

bool PointInRect(const TPoint& p, const TRect& r) {
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

} // namespace plat
