// Compiled once a width (platform/render/CMakeLists.txt): with AVX2, and with AVX-512, over the
// width's operations (RasterWidth.h): one body for both. Everything here but the width's entry
// points is internal: an inline function shared with another unit, compiled here for a wider
// processor, could be the copy the linker keeps for all of them.
#include "platform/render/RasterSampleKernels.h"

#include "platform/render/RasterWidth.h"

#include <cstddef>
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

// ---- Bilinear sampling ----

// The four texels under a step of pixels: the pair of its row and the pair of the row below.
struct TQuad {
    TPixels TopLeft, TopRight, BottomLeft, BottomRight;
};

// The tint of a batch's samples as u16 channel lanes, and whether it leaves opaque samples opaque
// (its alpha lane is full).
struct TTint {
    TPixels Lanes;
    bool KeepsAlpha;
};

TTint TintOf(std::int64_t lanes) {
    return {Repeat64(lanes), lanes >> 48 == 255};
}

// One axis of a pattern for PairTap on a step of coordinates, set up once for a span.
struct TAxis {
    TPixels LastCentre; // the last texel's coordinate, size − 1 whole steps
    TPixels BeforeLast; // the last first column (or row) of a pair, size − 2
};

TAxis AxisOf(int size) {
    return {Repeat32((size - 1) << 16), Repeat32(size - 2)};
}

// PairTap on a step of coordinates: the first column (or row) and the second one's weight. The
// coordinate is first held to the pattern: before it, the weight comes out 0; past its last
// texel, the first stays before the last and the weight comes out 256.
ZEN_INLINE void Taps(TPixels coord, const TAxis& axis, TPixels& first, TPixels& weight) {
    const TPixels held = Held(coord, axis.LastCentre);
    first = Min32(Whole16(held), axis.BeforeLast);
    weight = ShiftDown32(Sub32(held, ShiftUp32(first, 16)), 8);
}

// Whether all four texels under each of the first `count` pixels are clear: the samples are then
// clear whatever their weights and tint, and the blend leaves the target as it is (made opaque),
// so the step is blended as clear without working the samples out.
ZEN_INLINE bool AllClear(const TQuad& q, int count) {
    const TPixels any = Or(Or(q.TopLeft, q.TopRight), Or(q.BottomLeft, q.BottomRight));
    return FirstEqual32(ShiftDown32(any, 24), Zero(), count);
}

// Whether all four texels under each of the first `count` pixels are opaque: the samples are
// then opaque whatever their weights.
ZEN_INLINE bool AllOpaque(const TQuad& q, int count) {
    const TPixels every = And(And(q.TopLeft, q.TopRight), And(q.BottomLeft, q.BottomRight));
    return FirstEqual32(ShiftDown32(every, 24), Repeat32(0xFF), count);
}

// Samples in u16 channel lanes, as the mixes leave them: the low and the high channels of a step.
struct TLanes {
    TPixels Low, High;
};

// The bilinear samples of a step from their four texels, mixed across by fx, then down by fy.
ZEN_INLINE TLanes Mixed(const TQuad& q, TPixels fx, TPixels fy) {
    TPixels fxLow, fxHigh, fyLow, fyHigh;
    WeightLanes(fx, fxLow, fxHigh);
    WeightLanes(fy, fyLow, fyHigh);
    const TPixels low =
        MixLanes(MixLanes(LowChannels(q.TopLeft), LowChannels(q.TopRight), fxLow),
                 MixLanes(LowChannels(q.BottomLeft), LowChannels(q.BottomRight), fxLow), fyLow);
    const TPixels high =
        MixLanes(MixLanes(HighChannels(q.TopLeft), HighChannels(q.TopRight), fxHigh),
                 MixLanes(HighChannels(q.BottomLeft), HighChannels(q.BottomRight), fxHigh), fyHigh);
    return {low, high};
}

// AlphaPixel of samples still in their channel lanes over the first `count` pixels at `out`:
// blended there without packing them first. Opaque samples are the result themselves.
ZEN_INLINE void BlendLanesOver(TColor* out, int count, TLanes samples, bool opaque) {
    if (opaque) return Store(out, count, Packed(samples.Low, samples.High));
    const TPixels dst = Load(out, count);
    Store(out, count,
          MadeOpaque(Packed(AlphaLanesBlend(samples.Low, LowChannels(dst)),
                            AlphaLanesBlend(samples.High, HighChannels(dst)))));
}

// A step of bilinear samples from its texels and weights, written to a row (which has room for
// whole steps) or blended, tinted or not, over the first `count` pixels at `out`.
template <bool Blend, bool Tint>
ZEN_INLINE void PutBilinear(const TQuad& q, TPixels fx, TPixels fy, const TTint& tint, TColor* out,
                            int count) {
    if constexpr (Blend) {
        if (AllClear(q, count)) return BlendOver(out, count, Zero());
    }
    const TLanes samples = Mixed(q, fx, fy);
    if constexpr (Blend) {
        const bool opaque = (!Tint || tint.KeepsAlpha) && AllOpaque(q, count);
        if constexpr (Tint)
            BlendLanesOver(out, count,
                           {Mul255Lanes(samples.Low, tint.Lanes), Mul255Lanes(samples.High, tint.Lanes)},
                           opaque);
        else
            BlendLanesOver(out, count, samples, opaque);
    } else {
        static_assert(!Tint, "samples written to a row are never tinted");
        StoreWhole(out, Packed(samples.Low, samples.High));
    }
}

// Sampling at (u − 0.5, v − 0.5) puts texel centres on whole numbers (RasterSample.cpp). Every
// pixel's four texels are two pairs, one in its row and one in the row below.
template <bool Blend, bool Tint>
void BilinearAs(const TTexture& t, const TSpanCoords& c, int n, TColor* out, const TTint& tint) {
    // Held apart from the pattern: the stores to the frame might otherwise be taken to change it.
    const TColor* const texels = t.Texels;
    const TAxis columns = AxisOf(t.Width);
    const TAxis rows = AxisOf(t.Height);
    const TPixels width = Repeat32(t.Width);
    const auto half = static_cast<std::int32_t>(kFixedOne / 2);
    const TLaneSteps steps = LaneStepsOf(c.DU, c.DV);
    TPixels u = Add32(Repeat32(static_cast<std::int32_t>(c.U) - half), steps.LaneU);
    TPixels v = Add32(Repeat32(static_cast<std::int32_t>(c.V) - half), steps.LaneV);
    for (int offset = 0; offset < n; offset += kStep) {
        TPixels x, fx, y, fy;
        Taps(u, columns, x, fx);
        Taps(v, rows, y, fy);
        const TPixels index = Add32(MulLow32(y, width), x);
        TQuad q;
        TexelPairs(texels, index, q.TopLeft, q.TopRight);
        TexelPairs(texels, Add32(index, width), q.BottomLeft, q.BottomRight);
        u = Add32(u, steps.StepU);
        v = Add32(v, steps.StepV);
        PutBilinear<Blend, Tint>(q, fx, fy, tint, out + offset, n - offset);
    }
}

#if defined(__AVX512BW__)
// The widest step for which the left texels of a step's sixteen samples lie within 31 of the
// first one's (15 steps and one for the coordinates' fractions), so that every pair lies in the
// 32 texels of two vectors read from there.
constexpr std::int64_t kMostRowWindowStep = (std::int64_t{29} << 16) / 15;

// Whether RowWindowBilinear takes spans of these steps.
ZEN_INLINE bool AlongRows(std::int64_t du, std::int64_t dv) {
    return dv == 0 && du >= 0 && du <= kMostRowWindowStep;
}

// Spans that run along a pattern's row (no step down it) at most kMostRowWindowStep a pixel: a
// rect's, scaled or not. Each sample is BilinearAs's own, from the same taps, the same pairs and
// the same mixes; but the two rows a span reads are the same for all its pixels, and a step's
// pairs lie in 32 texels of each, so they are read straight and picked out by permutes where the
// general kernel gathers every pair alone. Sixteen lanes only: eight gain too little from it.
template <bool Blend, bool Tint>
void RowWindowBilinear(const TTexture& t, const TSpanCoords& c, int n, TColor* out, const TTint& tint) {
    const auto half = static_cast<std::int32_t>(kFixedOne / 2);
    const TTap<std::int32_t> row = PairTap<std::int32_t>(static_cast<std::int32_t>(c.V) - half, t.Height - 1);
    const TColor* const top = t.Texels + static_cast<std::ptrdiff_t>(row.First) * t.Width;
    const TColor* const bottom = top + t.Width;
    const TPixels fy = Repeat32(static_cast<std::int32_t>(row.Weight));
    const TAxis columns = AxisOf(t.Width);
    const TLaneSteps steps = LaneStepsOf(c.DU, c.DV);
    TPixels u = Add32(Repeat32(static_cast<std::int32_t>(c.U) - half), steps.LaneU);
    for (int offset = 0; offset < n; offset += kStep) {
        TPixels x, fx;
        Taps(u, columns, x, fx);
        u = Add32(u, steps.StepU);
        // The steps go forward, so the first lane's column is the step's least.
        const int first = _mm_cvtsi128_si32(_mm512_castsi512_si128(x));
        const int rest = t.Width - first; // at least the pair of the last column but one
        const __mmask16 lowMask = FirstOf(rest);
        const __mmask16 highMask = rest > 16 ? FirstOf(rest - 16) : 0;
        const TPixels left = Sub32(x, Repeat32(first));
        const TPixels right = Add32(left, Repeat32(1));
        const TPixels topLow = _mm512_maskz_loadu_epi32(lowMask, top + first);
        const TPixels topHigh = _mm512_maskz_loadu_epi32(highMask, top + first + 16);
        const TPixels bottomLow = _mm512_maskz_loadu_epi32(lowMask, bottom + first);
        const TPixels bottomHigh = _mm512_maskz_loadu_epi32(highMask, bottom + first + 16);
        const TQuad q{_mm512_permutex2var_epi32(topLow, left, topHigh),
                      _mm512_permutex2var_epi32(topLow, right, topHigh),
                      _mm512_permutex2var_epi32(bottomLow, left, bottomHigh),
                      _mm512_permutex2var_epi32(bottomLow, right, bottomHigh)};
        PutBilinear<Blend, Tint>(q, fx, fy, tint, out + offset, n - offset);
    }
}
#endif

// A chunk or span the kernels take: by the row window where the width has one and the steps
// suit it, by the general kernel otherwise.
template <bool Blend, bool Tint>
ZEN_INLINE void BilinearRun(const TTexture& t, const TSpanCoords& c, int n, TColor* out, const TTint& tint) {
#if defined(__AVX512BW__)
    if (AlongRows(c.DU, c.DV)) return RowWindowBilinear<Blend, Tint>(t, c, n, out, tint);
#endif
    BilinearAs<Blend, Tint>(t, c, n, out, tint);
}

template <bool Tint> void BilinearSpansAs(const TSpanBatch& b) {
    const TTint tint = TintOf(TintLanes(b.Tint, b.AlphaToo));
    for (int i = 0; i < b.Count; ++i) {
        const TSampleSpan& s = b.Spans[i];
        const TSpanCoords c{s.U, s.V, b.DU, b.DV};
        if (SpanFits(b, c, s.N))
            BilinearRun<true, Tint>(b.Texture, c, s.N, s.Dst, tint);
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

void BilinearChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out, bool blend) {
    const TTint none{Zero(), true};
    blend ? BilinearRun<true, false>(t, c, n, out, none) : BilinearRun<false, false>(t, c, n, out, none);
}

void BilinearSpans(const TSpanBatch& b) {
    b.Tinted ? BilinearSpansAs<true>(b) : BilinearSpansAs<false>(b);
}

} // namespace ZEN_WIDTH
} // namespace plat
