#include "platform/render/RasterHull.h"

#include "platform/render/RasterSample.h"

#include <algorithm>
#include <limits>

namespace plat {

namespace {

void Take(TTexelHull& hull, std::int32_t c, std::int32_t r) {
    if (hull.Empty) {
        hull = {false, c, c, r, r, c + r, c + r, c - r, c - r};
        return;
    }
    hull.MinC = std::min(hull.MinC, c);
    hull.MaxC = std::max(hull.MaxC, c);
    hull.MinR = std::min(hull.MinR, r);
    hull.MaxR = std::max(hull.MaxR, r);
    hull.MinSum = std::min(hull.MinSum, c + r);
    hull.MaxSum = std::max(hull.MaxSum, c + r);
    hull.MinDiff = std::min(hull.MinDiff, c - r);
    hull.MaxDiff = std::max(hull.MaxDiff, c - r);
}

__extension__ using TWide = __int128;

TWide FloorDiv(TWide a, TWide b) { // b ≠ 0
    const TWide q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

TWide CeilDiv(TWide a, TWide b) { // b ≠ 0
    return -FloorDiv(-a, b);
}

// The pixels i of [lo, hi] (narrowed in place) with low ≤ start + i·step ≤ high.
void Narrow(TWide start, TWide step, TWide low, TWide high, TWide& lo, TWide& hi) {
    if (step == 0) {
        if (start < low || start > high) hi = lo - 1;
        return;
    }
    const TWide a = step > 0 ? CeilDiv(low - start, step) : CeilDiv(high - start, step);
    const TWide b = step > 0 ? FloorDiv(high - start, step) : FloorDiv(low - start, step);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

constexpr TWide kOne = kFixedOne;

} // namespace

TPatternHulls HullsOf(const TColor* texels, int width, int height) {
    TPatternHulls hulls;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const TColor t = texels[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(c)];
            if (t != 0) Take(hulls.Any, c, r);
            if ((t >> 24) != 0) Take(hulls.Alpha, c, r);
        }
    return hulls;
}

const TTexelHull* HullFor(const TPatternHulls& hulls, TBlendKind blend) {
    switch (blend) {
    case TBlendKind::Alpha:
    case TBlendKind::AlphaAdd:
    case TBlendKind::MulInvAlpha:
        return &hulls.Alpha;
    case TBlendKind::Add:
    case TBlendKind::Color:
    case TBlendKind::ColorAdd:
    case TBlendKind::MulInvColor:
        return &hulls.Any;
    default:
        return nullptr;
    }
}

// Pixel i samples around (x, y) = ((U + i·DU) / 65536 − ½, (V + i·DV) / 65536 − ½) in texel
// units, texel centres on whole numbers. Bilinear sampling reads the texels within one texel of
// that point, nearest sampling those within half of one; the edge clamp keeps that true for
// points up to one texel outside the pattern. Beyond that the clamp reads edge texels from any
// distance, so such pixels are kept.
bool ShowingPixels(const TTexelHull& hull, int width, int height, const TSpanCoords& coords, int n,
                   int& first, int& last) {
    const TWide x0 = TWide{coords.U} - kOne / 2;
    const TWide y0 = TWide{coords.V} - kOne / 2;
    const TWide du = coords.DU;
    const TWide dv = coords.DV;
    TWide nearLo = 0;
    TWide nearHi = n - 1;
    Narrow(x0, du, -kOne, width * kOne, nearLo, nearHi);
    Narrow(y0, dv, -kOne, height * kOne, nearLo, nearHi);
    TWide lo = 0;
    TWide hi = -1;
    if (!hull.Empty && nearLo <= nearHi) {
        lo = nearLo;
        hi = nearHi;
        Narrow(x0, du, (hull.MinC - TWide{1}) * kOne, (hull.MaxC + TWide{1}) * kOne, lo, hi);
        Narrow(y0, dv, (hull.MinR - TWide{1}) * kOne, (hull.MaxR + TWide{1}) * kOne, lo, hi);
        Narrow(x0 + y0, du + dv, (hull.MinSum - TWide{2}) * kOne, (hull.MaxSum + TWide{2}) * kOne, lo, hi);
        Narrow(x0 - y0, du - dv, (hull.MinDiff - TWide{2}) * kOne, (hull.MaxDiff + TWide{2}) * kOne, lo, hi);
    }
    // Pixels too far outside the pattern for the hull to judge are drawn: the ones before the
    // near run, and the ones after it.
    if (nearLo > nearHi) {
        lo = 0;
        hi = n - 1;
    } else {
        const bool showing = lo <= hi;
        const TWide start = nearLo > 0 ? 0 : (showing ? lo : nearHi + 1);
        const TWide end = nearHi < n - 1 ? n - 1 : (showing ? hi : nearLo - 1);
        lo = start;
        hi = end;
    }
    if (lo > hi) return false;
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
    return true;
}

} // namespace plat
