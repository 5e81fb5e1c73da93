// THullCut::Cut on several spans a step, written once over the vector width in
// RasterHullKernels.cpp, which is compiled once for AVX2 (four spans a step) and once for
// AVX-512 (eight): the same lines for both. A width's kernel runs only where the processor has it.
#pragma once

#include <array>
#include <cstdint>

namespace plat {

// Coordinates this far out leave doubles too few bits for a pixel's precision: such spans are
// drawn whole.
inline constexpr double kTrustedRange = 1e12;
// One texel in 16.16 fixed point.
inline constexpr double kHullOne = 65536.0;
// The bounds come out of doubles within far less than this of the true ones, for any bound
// that matters (one near the span); moving them by it before they are cut to whole pixels makes
// the run grown (every pixel of the true run in it) or shrunk (no pixel outside the true run in it).
inline constexpr double kSlack = 1.0 / 4096;

// One bound of the hull for a step of spans: its ends, its inverse step, and whether the step
// runs backwards (which swaps the ends).
struct TLaneBound {
    double Low;
    double High;
    double Inverse;
    bool Backward;
    bool Flat; // a step of 0: every pixel of a span lies in or out alike
};

struct TLaneBounds {
    std::array<TLaneBound, 2> Near;  // x, y within a texel of the pattern
    std::array<TLaneBound, 4> Shows; // x, y, x + y, x − y within reach of the hull
};

// THullCut::Showing on each of `count` spans, for a hull with texels, with the arithmetic of
// Showing but for holding each bound near the span before its floor or ceiling: run ends past −8
// or n + 8 come out further off, which leaves every run that is not empty as it is and every
// empty one empty, and nothing else is taken from them.
namespace avx2 {
void CutSpans(const TLaneBounds& bounds, int count, const std::int64_t* u, const std::int64_t* v,
              const std::int32_t* n, std::int32_t* first, std::int32_t* shown);
} // namespace avx2

namespace avx512 {
void CutSpans(const TLaneBounds& bounds, int count, const std::int64_t* u, const std::int64_t* v,
              const std::int32_t* n, std::int32_t* first, std::int32_t* shown);
} // namespace avx512

} // namespace plat
