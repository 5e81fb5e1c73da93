// The part of a pattern that can show: an eight-sided hull around the texels that are not
// clear, and the cut of a span's samples down to the pixels whose samples may touch it.
// Most of a sprite's box is clear, and a clear texel blended by an effect that ignores it
// leaves the frame as it was, so only the pixels near the hull are worth sampling.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterBlend.h"

#include <cstdint>

namespace plat {

struct TSpanCoords;

// Bounds of the texel centres (column c, row r) of the texels that show, along the four
// directions c, r, c + r and c − r. Empty when every texel is clear.
struct TTexelHull {
    bool Empty = true;
    std::int32_t MinC = 0, MaxC = 0;
    std::int32_t MinR = 0, MaxR = 0;
    std::int32_t MinSum = 0, MaxSum = 0;
    std::int32_t MinDiff = 0, MaxDiff = 0;
};

// A pattern's two hulls: of the texels with any alpha, for the effects weighted by the source's
// alpha; and of the texels with any bit set, for the effects that add or weigh by its colour.
struct TPatternHulls {
    TTexelHull Alpha;
    TTexelHull Any;
};

TPatternHulls HullsOf(const TColor* texels, int width, int height);

// The hull that decides for an effect, or null where a clear texel still changes the frame
// (replace, multiply): such spans are drawn whole.
const TTexelHull* HullFor(const TPatternHulls& hulls, TBlendKind blend);

// The pixels [first, last] of an n-pixel span sampled at `coords` from a width × height pattern
// that may show anything; every pixel outside reads only texels outside the hull. False when
// no pixel of the span can show.
bool ShowingPixels(const TTexelHull& hull, int width, int height, const TSpanCoords& coords, int n,
                   int& first, int& last);

} // namespace plat
