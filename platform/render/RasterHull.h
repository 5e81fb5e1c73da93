// The part of a pattern that can show: an eight-sided hull around the texels that are not
// clear, and the cut of a span's samples down to the pixels whose samples may touch it.
// Most of a sprite's box is clear, and a clear texel blended by an effect that ignores it
// leaves the frame as it was, so only the pixels near the hull are worth sampling.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterBlend.h"

#include <array>
#include <cstdint>
#include <vector>

namespace plat {

// Bounds of the texel centres (column c, row r) of the texels that show, along the four
// directions c, r, c + r and c − r. Empty when every texel is clear.
struct TTexelHull {
    bool Empty = true;
    std::int32_t MinC = 0, MaxC = 0;
    std::int32_t MinR = 0, MaxR = 0;
    std::int32_t MinSum = 0, MaxSum = 0;
    std::int32_t MinDiff = 0, MaxDiff = 0;
};

// The columns of one row of a pattern from its first texel that shows to its last; none where
// First > Last.
struct TRowRun {
    std::int32_t First = 0;
    std::int32_t Last = -1;
};

// What of a pattern shows, judged three ways, each with its hull and the run of every row:
// - Alpha: the texels with any alpha, for the effects weighted by the source's alpha;
// - Any: the texels with any colour, for the effects that add or weigh by the source's colour
//   (they never read its alpha);
// - Lit: the texels with a channel whose square comes to something, for the colour-add, which
//   adds the colour times itself: a channel of 11 or less adds nothing, tinted or not.
struct TPatternHulls {
    TTexelHull Alpha;
    TTexelHull Any;
    TTexelHull Lit;
    std::vector<TRowRun> AlphaRows;
    std::vector<TRowRun> AnyRows;
    std::vector<TRowRun> LitRows;
    bool Opaque = false; // every texel has the full alpha: drawn by alpha, it hides what is under it
};

TPatternHulls HullsOf(const TColor* texels, int width, int height);

// The hull that decides for an effect, or null where a clear texel still changes the frame
// (replace, multiply): such spans are drawn whole.
const TTexelHull* HullFor(const TPatternHulls& hulls, TBlendKind blend);
// The rows' runs that decide for an effect, null where HullFor is.
const std::vector<TRowRun>* RowRunsFor(const TPatternHulls& hulls, TBlendKind blend);

// The cut of the spans of one primitive, whose texel coordinates all step alike: the pixels
// [first, last] of an n-pixel span starting at (u, v) in 16.16 texel units may show; every
// pixel outside reads only texels outside the hull. The bounds may keep a pixel or two more
// than needed, never one less. False when no pixel of the span can show.
class THullCut {
public:
    THullCut(const TTexelHull& hull, int width, int height, std::int64_t du, std::int64_t dv);
    bool Showing(std::int64_t u, std::int64_t v, int n, int& first, int& last) const;
    // `count` spans of the primitive cut as Showing cuts each: span i starts at (u[i], v[i]) with
    // n[i] pixels, and its pixels first[i] .. first[i] + shown[i] − 1 may show (shown[i] = 0: none).
    void Cut(int count, const std::int64_t* u, const std::int64_t* v, const std::int32_t* n,
             std::int32_t* first, std::int32_t* shown) const;

private:
    // One direction of the hull: the run of pixels where start + i·step lies in [low, high].
    struct TBound {
        double Step = 0;
        double Inverse = 0;
        double Low = 0;
        double High = 0;
    };
    const TTexelHull& hull_;
    std::array<TBound, 2> near_{};  // x, y within a texel of the pattern
    std::array<TBound, 4> shows_{}; // x, y, x + y, x − y within reach of the hull
    bool trusted_ = true;
};

} // namespace plat
