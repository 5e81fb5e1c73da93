#include "platform/render/RasterSample.h"

#include <algorithm>

namespace plat {

namespace {

// Spans are cut into chunks so the per-chunk scratch lives on the stack.
constexpr int kChunk = 128;
// Coordinates within this bound step in 32-bit lanes without overflow.
constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 30;

bool FitsNarrow(const TSpanCoords& c, int n) {
    const std::int64_t steps = n - 1;
    const std::int64_t uEnd = c.U + c.DU * steps;
    const std::int64_t vEnd = c.V + c.DV * steps;
    const auto fits = [](std::int64_t v) { return v > -kNarrowLimit && v < kNarrowLimit; };
    return fits(c.U) && fits(uEnd) && fits(c.V) && fits(vEnd);
}

template <typename Int> struct TCoords { Int U, V, DU, DV; };

// Only called with coordinates that FitsNarrow accepted when Int is 32 bits wide.
template <typename Int> TCoords<Int> Narrowed(const TSpanCoords& c) {
    return {static_cast<Int>(c.U), static_cast<Int>(c.V), static_cast<Int>(c.DU), static_cast<Int>(c.DV)};
}

template <typename Int> Int ClampTo(Int v, Int last) {
    return std::clamp<Int>(v, 0, last);
}

// Texel index of every pixel of the chunk. `Int` is the lane width of the coordinate steps.
template <typename Int>
void NearestIndices(const TTexture& t, const TSpanCoords& c, int n, std::int32_t* index) {
    const Int lastX = t.Width - 1;
    const Int lastY = t.Height - 1;
    const auto [u0, v0, du, dv] = Narrowed<Int>(c);
    for (int i = 0; i < n; ++i) {
        const Int u = (u0 + du * i) >> 16;
        const Int v = (v0 + dv * i) >> 16;
        index[i] = static_cast<std::int32_t>(ClampTo(v, lastY) * t.Width + ClampTo(u, lastX));
    }
}

struct TBilinearTaps {
    std::int32_t Row0[kChunk];
    std::int32_t Row1[kChunk];
    std::int32_t Col0[kChunk];
    std::int32_t Col1[kChunk];
    std::uint32_t Fx[kChunk];
    std::uint32_t Fy[kChunk];
};

// The four neighbours and the 8-bit weights of every pixel: sampling at (u − 0.5, v − 0.5)
// puts texel centres on whole numbers, so a pixel on a texel centre gets that texel alone.
template <typename Int>
void BilinearTaps(const TTexture& t, const TSpanCoords& c, int n, TBilinearTaps& taps) {
    const Int lastX = t.Width - 1;
    const Int lastY = t.Height - 1;
    const Int half = static_cast<Int>(kFixedOne / 2);
    const auto [u0, v0, du, dv] = Narrowed<Int>(c);
    for (int i = 0; i < n; ++i) {
        const Int u = u0 + du * i - half;
        const Int v = v0 + dv * i - half;
        const Int x = u >> 16;
        const Int y = v >> 16;
        taps.Col0[i] = static_cast<std::int32_t>(ClampTo(x, lastX));
        taps.Col1[i] = static_cast<std::int32_t>(ClampTo<Int>(x + 1, lastX));
        taps.Row0[i] = static_cast<std::int32_t>(ClampTo(y, lastY) * t.Width);
        taps.Row1[i] = static_cast<std::int32_t>(ClampTo<Int>(y + 1, lastY) * t.Width);
        taps.Fx[i] = static_cast<std::uint32_t>((u >> 8) & 0xFF);
        taps.Fy[i] = static_cast<std::uint32_t>((v >> 8) & 0xFF);
    }
}

// a·(256 − f) + b·f over 256, two channels at a time (red and blue, or green and alpha).
constexpr TColor Mix(TColor a, TColor b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = ((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8 & 0x00FF00FFu;
    const std::uint32_t ga = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ga;
}

void BilinearChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    TBilinearTaps taps;
    if (FitsNarrow(c, n))
        BilinearTaps<std::int32_t>(t, c, n, taps);
    else
        BilinearTaps<std::int64_t>(t, c, n, taps);
    TColor t00[kChunk], t01[kChunk], t10[kChunk], t11[kChunk];
    for (int i = 0; i < n; ++i) {
        t00[i] = t.Texels[taps.Row0[i] + taps.Col0[i]];
        t01[i] = t.Texels[taps.Row0[i] + taps.Col1[i]];
        t10[i] = t.Texels[taps.Row1[i] + taps.Col0[i]];
        t11[i] = t.Texels[taps.Row1[i] + taps.Col1[i]];
    }
    for (int i = 0; i < n; ++i)
        out[i] = Mix(Mix(t00[i], t01[i], taps.Fx[i]), Mix(t10[i], t11[i], taps.Fx[i]), taps.Fy[i]);
}

void NearestChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    std::int32_t index[kChunk];
    if (FitsNarrow(c, n))
        NearestIndices<std::int32_t>(t, c, n, index);
    else
        NearestIndices<std::int64_t>(t, c, n, index);
    for (int i = 0; i < n; ++i) out[i] = t.Texels[index[i]];
}

template <typename ChunkFn>
void ByChunks(const TTexture& t, const TSpanCoords& coords, int n, TColor* out, ChunkFn chunk) {
    if (t.Texels == nullptr || t.Width <= 0 || t.Height <= 0) return;
    TSpanCoords c = coords;
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        chunk(t, c, m, out + done);
        c.U += c.DU * m;
        c.V += c.DV * m;
    }
}

} // namespace

void SampleNearest(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out) {
    ByChunks(texture, coords, n, out, NearestChunk);
}

void SampleBilinear(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out) {
    ByChunks(texture, coords, n, out, BilinearChunk);
}

} // namespace plat
