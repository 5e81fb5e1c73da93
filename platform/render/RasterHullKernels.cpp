// Compiled once a width (platform/render/CMakeLists.txt): with AVX2, and with AVX-512. The
// width's own operations come first, each a line; the kernel below them is one body for both.
// Everything but the width's entry point is internal: an inline function shared with another
// unit, compiled here for a wider processor, could be the copy the linker keeps for all of them.
#include "platform/render/RasterHullKernels.h"

#include "platform/render/RasterSimd.h"

namespace plat {
namespace {

#if defined(__AVX512BW__)
// Names the namespace CutSpans is defined in below, so each build of this file yields its own
// symbol matching one of the two declarations in the header.
#define ZEN_WIDTH avx512
// Eight spans a step, their lanes picked by mask registers.
using TDoubles = __m512d;
using TMask = __mmask8;
using TInts = __m256i;
constexpr int kLanes = 8;
// One bit for each lane in use: 3 lanes give (1 << 3) - 1 = 7, the lowest three bits.
ZEN_INLINE __mmask8 FirstLanes(int lanes) {
    return static_cast<__mmask8>(lanes >= 8 ? 0xFFu : (1u << lanes) - 1u);
}
ZEN_INLINE TDoubles Repeat(double v) {
    return _mm512_set1_pd(v);
}
ZEN_INLINE TDoubles Starts(const std::int64_t* p, int lanes) {
    // Lanes masked off are not read from memory and come out as 0, so a short last step never
    // reads past the array. Starts too large for a double to hold exactly lie far beyond
    // kTrustedRange, so their rounding does not matter.
    return _mm512_cvtepi64_pd(_mm512_maskz_loadu_epi64(FirstLanes(lanes), p));
}
ZEN_INLINE TInts Pixels(const std::int32_t* p, int lanes) {
    return _mm256_maskz_loadu_epi32(FirstLanes(lanes), p);
}
ZEN_INLINE TDoubles ToDoubles(TInts v) {
    return _mm512_cvtepi32_pd(v);
}
ZEN_INLINE TDoubles Add(TDoubles a, TDoubles b) {
    return _mm512_add_pd(a, b);
}
ZEN_INLINE TDoubles Sub(TDoubles a, TDoubles b) {
    return _mm512_sub_pd(a, b);
}
ZEN_INLINE TDoubles Mul(TDoubles a, TDoubles b) {
    return _mm512_mul_pd(a, b);
}
ZEN_INLINE TDoubles Max(TDoubles a, TDoubles b) {
    return _mm512_max_pd(a, b);
}
ZEN_INLINE TDoubles Min(TDoubles a, TDoubles b) {
    return _mm512_min_pd(a, b);
}
ZEN_INLINE TDoubles Ceil(TDoubles v) {
    return _mm512_roundscale_pd(v, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
}
ZEN_INLINE TDoubles Floor(TDoubles v) {
    return _mm512_roundscale_pd(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}
ZEN_INLINE TDoubles Magnitude(TDoubles v) {
    return _mm512_abs_pd(v);
}
ZEN_INLINE TMask Less(TDoubles a, TDoubles b) {
    // An ordered compare: a NaN on either side gives false.
    return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ);
}
ZEN_INLINE TMask Greater(TDoubles a, TDoubles b) {
    return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ);
}
ZEN_INLINE TMask LessEq(TDoubles a, TDoubles b) {
    return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ);
}
ZEN_INLINE TMask Either(TMask a, TMask b) {
    return a | b;
}
ZEN_INLINE TMask Both(TMask a, TMask b) {
    return a & b;
}
ZEN_INLINE TDoubles Pick(TMask where, TDoubles otherwise, TDoubles there) {
    return _mm512_mask_blend_pd(where, otherwise, there);
}
ZEN_INLINE TInts Truncated(TDoubles v) {
    // Kept lanes hold whole numbers by now, so truncation loses nothing. A lane out of int range
    // gives a meaningless value, which the caller must mask away.
    return _mm512_cvttpd_epi32(v);
}
ZEN_INLINE TInts RunOf(TInts from, TInts to) {
    // Both ends are inclusive, hence the 1: pixels 7 to 9 are a run of 3.
    return _mm256_add_epi32(_mm256_sub_epi32(to, from), _mm256_set1_epi32(1));
}
ZEN_INLINE TInts NotBelowZero(TInts v) {
    return _mm256_max_epi32(v, _mm256_setzero_si256());
}
ZEN_INLINE TInts KeptWhere(TMask where, TInts v) {
    return _mm256_maskz_mov_epi32(where, v);
}
ZEN_INLINE TInts PickInts(TMask where, TInts otherwise, TInts there) {
    return _mm256_mask_mov_epi32(otherwise, where, there);
}
ZEN_INLINE void Store(std::int32_t* p, int lanes, TInts v) {
    // Entries past the lanes in use are left untouched, so the output needs room for no more than
    // the spans counted.
    _mm256_mask_storeu_epi32(p, FirstLanes(lanes), v);
}
#elif defined(__AVX2__)
#define ZEN_WIDTH avx2
// Four spans a step, their lanes picked by masks of all ones or none.
using TDoubles = __m256d;
using TMask = __m256d;
using TInts = __m128i;
constexpr int kLanes = 4;
ZEN_INLINE TDoubles Repeat(double v) {
    return _mm256_set1_pd(v);
}
// The lanes are put together in registers: stored one by one and loaded as a vector, they would
// wait on the stores every time.
ZEN_INLINE TDoubles Starts(const std::int64_t* p, int lanes) {
    const auto lane = [&](int k) ZEN_INLINE_LAMBDA { return k < lanes ? static_cast<double>(p[k]) : 0.0; };
    return _mm256_setr_pd(lane(0), lane(1), lane(2), lane(3));
}
ZEN_INLINE TInts Pixels(const std::int32_t* p, int lanes) {
    // A full load is allowed only with four entries left; the line below reads just those that
    // exist, and needs at least one.
    if (lanes == 4) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_setr_epi32(p[0], lanes > 1 ? p[1] : 0, lanes > 2 ? p[2] : 0, 0);
}
ZEN_INLINE TDoubles ToDoubles(TInts v) {
    return _mm256_cvtepi32_pd(v);
}
ZEN_INLINE TDoubles Add(TDoubles a, TDoubles b) {
    return _mm256_add_pd(a, b);
}
ZEN_INLINE TDoubles Sub(TDoubles a, TDoubles b) {
    return _mm256_sub_pd(a, b);
}
ZEN_INLINE TDoubles Mul(TDoubles a, TDoubles b) {
    return _mm256_mul_pd(a, b);
}
ZEN_INLINE TDoubles Max(TDoubles a, TDoubles b) {
    return _mm256_max_pd(a, b);
}
ZEN_INLINE TDoubles Min(TDoubles a, TDoubles b) {
    return _mm256_min_pd(a, b);
}
ZEN_INLINE TDoubles Ceil(TDoubles v) {
    return _mm256_ceil_pd(v);
}
ZEN_INLINE TDoubles Floor(TDoubles v) {
    return _mm256_floor_pd(v);
}
ZEN_INLINE TDoubles Magnitude(TDoubles v) {
    // Clears the sign bit and leaves the rest of the double.
    return _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
}
ZEN_INLINE TMask Less(TDoubles a, TDoubles b) {
    return _mm256_cmp_pd(a, b, _CMP_LT_OQ);
}
ZEN_INLINE TMask Greater(TDoubles a, TDoubles b) {
    return _mm256_cmp_pd(a, b, _CMP_GT_OQ);
}
ZEN_INLINE TMask LessEq(TDoubles a, TDoubles b) {
    return _mm256_cmp_pd(a, b, _CMP_LE_OQ);
}
ZEN_INLINE TMask Either(TMask a, TMask b) {
    return _mm256_or_pd(a, b);
}
ZEN_INLINE TMask Both(TMask a, TMask b) {
    return _mm256_and_pd(a, b);
}
ZEN_INLINE TDoubles Pick(TMask where, TDoubles otherwise, TDoubles there) {
    // The blend looks at the top bit of each lane, which the compares set or clear along with all
    // the others. The operand order differs from the AVX-512 blend, but the meaning is the same.
    return _mm256_blendv_pd(otherwise, there, where);
}
ZEN_INLINE TInts Truncated(TDoubles v) {
    return _mm256_cvttpd_epi32(v);
}
ZEN_INLINE TInts RunOf(TInts from, TInts to) {
    return _mm_add_epi32(_mm_sub_epi32(to, from), _mm_set1_epi32(1));
}
ZEN_INLINE TInts NotBelowZero(TInts v) {
    return _mm_max_epi32(v, _mm_setzero_si128());
}
// The four lanes of a double mask as 32-bit lanes of all ones or none.
ZEN_INLINE TInts IntMask(TMask where) {
    // Each lane tests its own bit of the movemask: a mask of 5 has bits 1 and 4, so lanes 0 and 2
    // become all ones.
    const __m128i each = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(_mm256_movemask_pd(where)), each), each);
}
ZEN_INLINE TInts KeptWhere(TMask where, TInts v) {
    return _mm_and_si128(IntMask(where), v);
}
ZEN_INLINE TInts PickInts(TMask where, TInts otherwise, TInts there) {
    return _mm_blendv_epi8(otherwise, there, IntMask(where));
}
ZEN_INLINE void Store(std::int32_t* p, int lanes, TInts v) {
    simd::StoreLanes4(p, lanes, v);
}
#else
#error "compiled once for each vector width: see platform/render/CMakeLists.txt"
#endif

// THullCut's Narrow on a step of spans.
ZEN_INLINE void Narrow(const TLaneBound& b, TDoubles start, TDoubles slack, TDoubles& lo, TDoubles& hi) {
    if (b.Flat) {
        const TMask out = Either(Less(start, Repeat(b.Low)), Greater(start, Repeat(b.High)));
        // A flat bound cannot move an end, so a start outside it empties the run by putting hi one
        // below lo. Later calls only raise lo or lower hi, or empty it again, so it stays empty.
        hi = Pick(out, hi, Sub(lo, Repeat(1.0)));
        return;
    }
    // Solves Low ≤ start + k·step ≤ High for the pixel k. With Low 10, High 20, start 3 and a step
    // of 4, the ends are 1.75 and 4.25, which leaves pixels 2 to 4.
    const TDoubles inverse = Repeat(b.Inverse);
    const TDoubles toLow = Mul(Sub(Repeat(b.Low), start), inverse);
    const TDoubles toHigh = Mul(Sub(Repeat(b.High), start), inverse);
    // Slack is in pixels. A positive one widens the run and a negative one narrows it: an end of
    // exactly 2 becomes pixel 2 when grown, but 3 when shrunk.
    const TDoubles from = Sub(b.Backward ? toHigh : toLow, slack);
    const TDoubles to = Add(b.Backward ? toLow : toHigh, slack);
    lo = Max(lo, Ceil(from));
    hi = Min(hi, Floor(to));
}

} // namespace

namespace ZEN_WIDTH {

// Finds two pixel intervals for each span: the near one, where the pattern's bounds hold, and
// inside it the run that may show. Only near pixels outside the run are dropped, and only from an
// end of the span, as the result is a single run. The inverse steps sit in the bounds, so all
// spans of one call share the same step.
void CutSpans(const TLaneBounds& bounds, int count, const std::int64_t* u, const std::int64_t* v,
              const std::int32_t* n, std::int32_t* first, std::int32_t* shown) {
    const TDoubles half = Repeat(kHullOne / 2);
    const TDoubles range = Repeat(kTrustedRange);
    const TDoubles grown = Repeat(kSlack);
    const TDoubles shrunk = Repeat(-kSlack);
    const TDoubles zero = Repeat(0.0);
    const TDoubles one = Repeat(1.0);
    for (int i = 0; i < count; i += kLanes) {
        // The last step may be short; its unused lanes are computed on zeros and never stored.
        const int lanes = count - i < kLanes ? count - i : kLanes;
        const TDoubles x0 = Sub(Starts(u + i, lanes), half);
        const TDoubles y0 = Sub(Starts(v + i, lanes), half);
        const TInts pixels = Pixels(n + i, lanes);
        const TDoubles lastPixel = Sub(ToDoubles(pixels), one);
        // Starts from the whole span, 0 to n − 1. With n of 0 or less this is already empty, so
        // the span is not judged and its length is stored as 0.
        TDoubles nearLo = zero;
        TDoubles nearHi = lastPixel;
        // Shrunk, so that a pixel counts as near only when it surely is; the run below is grown,
        // so that a pixel is dropped only when it surely does not show.
        Narrow(bounds.Near[0], x0, shrunk, nearLo, nearHi);
        Narrow(bounds.Near[1], y0, shrunk, nearLo, nearHi);
        // Must follow both near bounds: the run begins as the near interval and so never reaches
        // outside it.
        TDoubles runLo = nearLo;
        TDoubles runHi = nearHi;
        Narrow(bounds.Shows[0], x0, grown, runLo, runHi);
        Narrow(bounds.Shows[1], y0, grown, runLo, runHi);
        Narrow(bounds.Shows[2], Add(x0, y0), grown, runLo, runHi);
        Narrow(bounds.Shows[3], Sub(x0, y0), grown, runLo, runHi);
        // Spans too far out, or wholly outside the reach of the near bounds, are kept whole.
        const TMask trusted = Both(Less(Magnitude(x0), range), Less(Magnitude(y0), range));
        const TMask judged = Both(trusted, LessEq(nearLo, nearHi));
        const TMask showing = LessEq(runLo, runHi);
        // If nothing shows, what is left can only begin after the near interval.
        TDoubles lo = Pick(showing, Add(nearHi, one), runLo);
        // Pixels before the near interval were not judged, so if there are some the run must begin
        // at 0.
        lo = Pick(Greater(nearLo, zero), lo, zero);
        // The same from the other end. With 10 pixels, near 0 to 6 and nothing showing, lo is 7
        // and hi, raised to the last pixel below, is 9: first is 7 and shown is 3.
        TDoubles hi = Pick(showing, Sub(nearLo, one), runHi);
        hi = Pick(Less(nearHi, lastPixel), hi, lastPixel);
        // When the near interval covers the whole span and nothing shows, lo is n and hi is −1, so
        // the span is dropped. In kept lanes 0 ≤ lo ≤ hi ≤ n − 1, so both ends fit an int.
        const TMask kept = Both(judged, LessEq(lo, hi));
        const TInts from = Truncated(lo);
        // Kept: its run; judged but not kept: none; not judged: the span whole.
        Store(first + i, lanes, KeptWhere(kept, from));
        // A span that is not judged has first stored as 0 above, which goes with its full length
        // here.
        Store(shown + i, lanes,
              PickInts(judged, NotBelowZero(pixels), KeptWhere(kept, RunOf(from, Truncated(hi)))));
    }
}

} // namespace ZEN_WIDTH
} // namespace plat
