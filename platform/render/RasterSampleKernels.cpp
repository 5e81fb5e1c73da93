// Compiled once a width (platform/render/CMakeLists.txt): with AVX2, and with AVX-512, over the
// width's operations (RasterWidth.h): one body for both. Everything here but the width's entry
// points is internal: an inline function shared with another unit, compiled here for a wider
// processor, could be the copy the linker keeps for all of them.
#include "platform/render/RasterSampleKernels.h"

#include "platform/render/RasterWidth.h"

#include <cstdint>

namespace plat {
namespace {

using namespace vec;

// The steps of one span's coordinates in the lanes of a step of pixels: lane k is k pixels on.
struct TLaneSteps {
    TPixels LaneU, LaneV; // lane k's offset from the first pixel's coordinates
    TPixels StepU, StepV; // a whole step of pixels
};

// Wrapped to 32 bits: used only for coordinates that fit them.
TLaneSteps LaneStepsOf(std::int64_t du, std::int64_t dv) {
    const TPixels u = Repeat32(static_cast<std::int32_t>(du));
    const TPixels v = Repeat32(static_cast<std::int32_t>(dv));
    return {MulLow32(u, LaneNumbers()), MulLow32(v, LaneNumbers()), Steps(u), Steps(v)};
}

// What the spans of a nearest-sampled batch share, set up once for the batch: the pattern's
// clamps, the lanes' steps and the tint.
struct TNearest {
    const TColor* Texels;
    TPixels LastX, LastY, Width;
    TLaneSteps Steps;
    TPixels Tints;
};

TNearest NearestOf(const TTexture& t, std::int64_t du, std::int64_t dv, TPixels tints) {
    return {t.Texels,          Repeat32(t.Width - 1), Repeat32(t.Height - 1),
            Repeat32(t.Width), LaneStepsOf(du, dv),   tints};
}

// The texel index of each lane's coordinates, held to the pattern.
ZEN_INLINE TPixels HeldIndex(const TNearest& k, TPixels u, TPixels v) {
    return Add32(MulLow32(Held(Whole16(v), k.LastY), k.Width), Held(Whole16(u), k.LastX));
}

template <bool Blend> void NearestChunkAs(const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    const TNearest k = NearestOf(t, c.DU, c.DV, Repeat32(0));
    TPixels u = Add32(Repeat32(static_cast<std::int32_t>(c.U)), k.Steps.LaneU);
    TPixels v = Add32(Repeat32(static_cast<std::int32_t>(c.V)), k.Steps.LaneV);
    for (int offset = 0; offset < n; offset += kStep) {
        const TPixels samples = Gather(k.Texels, HeldIndex(k, u, v));
        if constexpr (Blend)
            BlendOver(out + offset, n - offset, samples);
        else
            StoreWhole(out + offset, samples);
        u = Add32(u, k.Steps.StepU);
        v = Add32(v, k.Steps.StepV);
    }
}

// One span, a step of pixels at a time. Clamp: some pixel samples outside the pattern and is held
// to its edge; without, every one lies inside, and the lanes past the span's end are left unread.
template <bool Tint, bool Clamp> ZEN_INLINE void NearestSpan(const TNearest& k, const TSampleSpan& s) {
    TPixels u = Add32(Repeat32(static_cast<std::int32_t>(s.U)), k.Steps.LaneU);
    TPixels v = Add32(Repeat32(static_cast<std::int32_t>(s.V)), k.Steps.LaneV);
    // Held apart from the span: the stores to the frame might otherwise be taken to change them.
    const int n = s.N;
    TColor* const dst = s.Dst;
    for (int offset = 0; offset < n; offset += kStep) {
        TPixels samples;
        if constexpr (Clamp)
            samples = Gather(k.Texels, HeldIndex(k, u, v));
        else
            samples = GatherFirst(k.Texels, Add32(MulLow32(Whole16(v), k.Width), Whole16(u)), n - offset);
        if constexpr (Tint) samples = Tinted(samples, k.Tints);
        BlendOverInFull(dst + offset, n - offset, samples);
        u = Add32(u, k.Steps.StepU);
        v = Add32(v, k.Steps.StepV);
    }
}

template <bool Tint> void NearestSpansAs(const TSpanBatch& b) {
    const TTexture& t = b.Texture;
    const TNearest k = NearestOf(t, b.DU, b.DV, Repeat64(TintLanes(b.Tint, b.AlphaToo)));
    for (int i = 0; i < b.Count; ++i) {
        const TSampleSpan& s = b.Spans[i];
        // Inside the pattern every sample's coordinates fit 32 bits; only the lanes past the
        // span's end may wrap, and they are neither read nor written.
        if (SamplesInside(s.U, b.DU, s.N, t.Width) && SamplesInside(s.V, b.DV, s.N, t.Height))
            NearestSpan<Tint, false>(k, s);
        else if (SpanFits(b, {s.U, s.V, b.DU, b.DV}, s.N))
            NearestSpan<Tint, true>(k, s);
        else
            SpanByChunks(b, s);
    }
}

} // namespace

namespace ZEN_WIDTH {

void NearestChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out, bool blend) {
    blend ? NearestChunkAs<true>(t, c, n, out) : NearestChunkAs<false>(t, c, n, out);
}

void NearestSpans(const TSpanBatch& b) {
    b.Tinted ? NearestSpansAs<true>(b) : NearestSpansAs<false>(b);
}

} // namespace ZEN_WIDTH
} // namespace plat
