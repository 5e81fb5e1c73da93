#include "platform/render/RasterHull.h"

#include "platform/render/RasterSimd.h"
#include "platform/render/RasterVector.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

bool HasAlpha(TColor t) {
    return (t & 0xFF000000u) != 0;
}
bool HasColour(TColor t) {
    return (t & 0x00FFFFFFu) != 0;
}
// The colour-add adds Mul255(c, c) to a channel: nothing for c ≤ 11. A tint only lowers c, and
// a sample between texels never comes out above the brightest of them.
constexpr std::uint32_t kFirstLitChannel = 12;
static_assert(Mul255(kFirstLitChannel - 1, kFirstLitChannel - 1) == 0 &&
              Mul255(kFirstLitChannel, kFirstLitChannel) > 0);
bool IsLit(TColor t) {
    return (t & 0xFFu) >= kFirstLitChannel || (t >> 8 & 0xFFu) >= kFirstLitChannel ||
           (t >> 16 & 0xFFu) >= kFirstLitChannel;
}

// A row's extremes along c, c + r and c − r all lie at its first and last texel that shows, so
// only those two are taken, and a row is read from each end only as far as its first one.
TRowRun TakeRow(TTexelHull& hull, const TColor* row, int r, bool (*shows)(TColor), int width) {
    int first = 0;
    while (first < width && !shows(row[first])) ++first;
    if (first == width) return {};
    int last = width - 1;
    while (!shows(row[last])) --last;
    Take(hull, first, r);
    Take(hull, last, r);
    return {first, last};
}

enum class TShownBy { Nothing, Alpha, Any, Lit };

// Which texels show under an effect: Nothing where a clear texel still changes the frame.
TShownBy ShownBy(TBlendKind blend) {
    switch (blend) {
    case TBlendKind::Alpha:
    case TBlendKind::AlphaAdd:
    case TBlendKind::MulInvAlpha:
        return TShownBy::Alpha;
    case TBlendKind::Add:
    case TBlendKind::Color:
    case TBlendKind::MulInvColor:
        return TShownBy::Any;
    case TBlendKind::ColorAdd:
        return TShownBy::Lit;
    default:
        return TShownBy::Nothing;
    }
}

// Coordinates this far out leave doubles too few bits for a pixel's precision: such spans are
// drawn whole.
constexpr double kTrustedRange = 1e12;
constexpr double kOne = 65536.0;

struct TRun {
    double Lo;
    double Hi;
};

// The bounds come out of doubles within far less than this of the true ones, for any bound
// that matters (one near the span); moving them by it before they are cut to whole pixels makes
// the run grown (every pixel of the true run in it) or shrunk (no pixel outside the true run in it).
constexpr double kSlack = 1.0 / 4096;
enum class TSafety { Grown, Shrunk };

// Floor and ceiling of a bound held near the span first, so the cut to a whole number is
// always defined.
double Near(double v, int n) {
    return std::clamp(v, -8.0, n + 8.0);
}
double Floor(double v, int n) {
    v = Near(v, n);
    const double whole = static_cast<double>(static_cast<int>(v));
    return whole > v ? whole - 1 : whole;
}
double Ceil(double v, int n) {
    v = Near(v, n);
    const double whole = static_cast<double>(static_cast<int>(v));
    return whole < v ? whole + 1 : whole;
}

template <typename Bound> void Narrow(TRun& run, const Bound& b, double start, int n, TSafety safety) {
    if (b.Step == 0) {
        if (start < b.Low || start > b.High) run.Hi = run.Lo - 1;
        return;
    }
    double lo = (b.Low - start) * b.Inverse;
    double hi = (b.High - start) * b.Inverse;
    if (b.Step < 0) std::swap(lo, hi);
    const double slack = safety == TSafety::Grown ? kSlack : -kSlack;
    run.Lo = std::max(run.Lo, Ceil(lo - slack, n));
    run.Hi = std::min(run.Hi, Floor(hi + slack, n));
}

} // namespace

TPatternHulls HullsOf(const TColor* texels, int width, int height) {
    TPatternHulls hulls;
    for (int r = 0; r < height; ++r) {
        const TColor* row = texels + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        hulls.AlphaRows.push_back(TakeRow(hulls.Alpha, row, r, HasAlpha, width));
        hulls.AnyRows.push_back(TakeRow(hulls.Any, row, r, HasColour, width));
        hulls.LitRows.push_back(TakeRow(hulls.Lit, row, r, IsLit, width));
    }
    const std::size_t count =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    hulls.Opaque = count > 0 && std::all_of(texels, texels + count, [](TColor t) { return t >> 24 == 0xFF; });
    return hulls;
}

namespace {

// The member of `hulls` that decides for `blend`: the one of the three ways it judges by.
template <typename T>
const T* ShownFor(const TPatternHulls& hulls, TBlendKind blend, T TPatternHulls::*alpha,
                  T TPatternHulls::*any, T TPatternHulls::*lit) {
    switch (ShownBy(blend)) {
    case TShownBy::Alpha:
        return &(hulls.*alpha);
    case TShownBy::Any:
        return &(hulls.*any);
    case TShownBy::Lit:
        return &(hulls.*lit);
    default:
        return nullptr;
    }
}

} // namespace

const TTexelHull* HullFor(const TPatternHulls& hulls, TBlendKind blend) {
    return ShownFor(hulls, blend, &TPatternHulls::Alpha, &TPatternHulls::Any, &TPatternHulls::Lit);
}

const std::vector<TRowRun>* RowRunsFor(const TPatternHulls& hulls, TBlendKind blend) {
    return ShownFor(hulls, blend, &TPatternHulls::AlphaRows, &TPatternHulls::AnyRows,
                    &TPatternHulls::LitRows);
}

// Pixel i samples around (x, y) = ((u + i·du) / 65536 − ½, (v + i·dv) / 65536 − ½) in texel
// units, texel centres on whole numbers. Bilinear sampling reads the texels within one texel of
// that point, nearest sampling those within half of one; the edge clamp keeps that true for
// points up to one texel outside the pattern. Beyond that the clamp reads edge texels from any
// distance, so such pixels are kept.
THullCut::THullCut(const TTexelHull& hull, int width, int height, std::int64_t du, std::int64_t dv)
    : hull_(hull) {
    const double x = static_cast<double>(du);
    const double y = static_cast<double>(dv);
    trusted_ = std::fabs(x) < kTrustedRange && std::fabs(y) < kTrustedRange;
    const auto bound = [](double step, double low, double high) {
        return TBound{step, step == 0 ? 0 : 1.0 / step, low * kOne, high * kOne};
    };
    near_ = {bound(x, -1, width), bound(y, -1, height)};
    if (hull.Empty) return;
    const auto widened = [](std::int32_t v, int by) { return static_cast<double>(v) + by; };
    shows_ = {bound(x, widened(hull.MinC, -1), widened(hull.MaxC, 1)),
              bound(y, widened(hull.MinR, -1), widened(hull.MaxR, 1)),
              bound(x + y, widened(hull.MinSum, -2), widened(hull.MaxSum, 2)),
              bound(x - y, widened(hull.MinDiff, -2), widened(hull.MaxDiff, 2))};
}

bool THullCut::Showing(std::int64_t u, std::int64_t v, int n, int& first, int& last) const {
    first = 0;
    last = n - 1;
    const double x0 = static_cast<double>(u) - kOne / 2;
    const double y0 = static_cast<double>(v) - kOne / 2;
    if (!trusted_ || !(std::fabs(x0) < kTrustedRange) || !(std::fabs(y0) < kTrustedRange)) return n > 0;
    TRun nearRun{0, n - 1.0};
    Narrow(nearRun, near_[0], x0, n, TSafety::Shrunk);
    Narrow(nearRun, near_[1], y0, n, TSafety::Shrunk);
    // Pixels too far outside the pattern for the hull to judge are drawn: the ones before the
    // near run, and the ones after it.
    if (nearRun.Lo > nearRun.Hi) return n > 0;
    TRun run{1, 0};
    if (!hull_.Empty) {
        run = nearRun;
        const double starts[4] = {x0, y0, x0 + y0, x0 - y0};
        for (std::size_t k = 0; k < 4; ++k) Narrow(run, shows_[k], starts[k], n, TSafety::Grown);
    }
    const bool showing = run.Lo <= run.Hi;
    const double lo = nearRun.Lo > 0 ? 0 : (showing ? run.Lo : nearRun.Hi + 1);
    const double hi = nearRun.Hi < n - 1 ? n - 1 : (showing ? run.Hi : nearRun.Lo - 1);
    if (lo > hi) return false;
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
    return true;
}

namespace {

// One bound of the hull for eight spans at once: its ends, its inverse step, and whether the
// step runs backwards (which swaps the ends).
struct TLaneBound {
    double Low;
    double High;
    double Inverse;
    bool Backward;
    bool Flat; // a step of 0: every pixel of a span lies in or out alike
};

// Narrow on eight spans at once, with the arithmetic of Narrow but for holding each bound near
// the span before its floor or ceiling: run ends past −8 or n + 8 come out further off, which
// leaves every run that is not empty as it is and every empty one empty, and Cut8 takes nothing
// else from them.
[[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline void
Narrow8(const TLaneBound& b, __m512d start, __m512d slack, __m512d& lo, __m512d& hi) {
    if (b.Flat) {
        const __mmask8 out = _mm512_cmp_pd_mask(start, _mm512_set1_pd(b.Low), _CMP_LT_OQ) |
                             _mm512_cmp_pd_mask(start, _mm512_set1_pd(b.High), _CMP_GT_OQ);
        hi = _mm512_mask_blend_pd(out, hi, _mm512_sub_pd(lo, _mm512_set1_pd(1.0)));
        return;
    }
    const __m512d inverse = _mm512_set1_pd(b.Inverse);
    const __m512d toLow = _mm512_mul_pd(_mm512_sub_pd(_mm512_set1_pd(b.Low), start), inverse);
    const __m512d toHigh = _mm512_mul_pd(_mm512_sub_pd(_mm512_set1_pd(b.High), start), inverse);
    const __m512d from = _mm512_sub_pd(b.Backward ? toHigh : toLow, slack);
    const __m512d to = _mm512_add_pd(b.Backward ? toLow : toHigh, slack);
    lo = _mm512_max_pd(lo, _mm512_roundscale_pd(from, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
    hi = _mm512_min_pd(hi, _mm512_roundscale_pd(to, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

// Showing on eight spans a step, for a hull with texels.
[[gnu::target(ZEN_TARGET_AVX512)]] void Cut8(const std::array<TLaneBound, 2>& nearBounds,
                                             const std::array<TLaneBound, 4>& shows, int count,
                                             const std::int64_t* u, const std::int64_t* v,
                                             const std::int32_t* n, std::int32_t* first,
                                             std::int32_t* shown) {
    const __m512d half = _mm512_set1_pd(kOne / 2);
    const __m512d range = _mm512_set1_pd(kTrustedRange);
    const __m512d grown = _mm512_set1_pd(kSlack);
    const __m512d shrunk = _mm512_set1_pd(-kSlack);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d one = _mm512_set1_pd(1.0);
    for (int i = 0; i < count; i += 8) {
        const __mmask8 lanes = static_cast<__mmask8>(count - i >= 8 ? 0xFFu : (1u << (count - i)) - 1u);
        const __m512d x0 = _mm512_sub_pd(_mm512_cvtepi64_pd(_mm512_maskz_loadu_epi64(lanes, u + i)), half);
        const __m512d y0 = _mm512_sub_pd(_mm512_cvtepi64_pd(_mm512_maskz_loadu_epi64(lanes, v + i)), half);
        const __m256i pixels = _mm256_maskz_loadu_epi32(lanes, n + i);
        const __m512d count8 = _mm512_cvtepi32_pd(pixels);
        const __m512d lastPixel = _mm512_sub_pd(count8, one);
        __m512d nearLo = zero;
        __m512d nearHi = lastPixel;
        Narrow8(nearBounds[0], x0, shrunk, nearLo, nearHi);
        Narrow8(nearBounds[1], y0, shrunk, nearLo, nearHi);
        __m512d runLo = nearLo;
        __m512d runHi = nearHi;
        Narrow8(shows[0], x0, grown, runLo, runHi);
        Narrow8(shows[1], y0, grown, runLo, runHi);
        Narrow8(shows[2], _mm512_add_pd(x0, y0), grown, runLo, runHi);
        Narrow8(shows[3], _mm512_sub_pd(x0, y0), grown, runLo, runHi);
        // Spans too far out, or wholly outside the reach of the near bounds, are kept whole.
        const __mmask8 trusted = _mm512_cmp_pd_mask(_mm512_abs_pd(x0), range, _CMP_LT_OQ) &
                                 _mm512_cmp_pd_mask(_mm512_abs_pd(y0), range, _CMP_LT_OQ);
        const __mmask8 judged = trusted & _mm512_cmp_pd_mask(nearLo, nearHi, _CMP_LE_OQ);
        const __mmask8 showing = _mm512_cmp_pd_mask(runLo, runHi, _CMP_LE_OQ);
        __m512d lo = _mm512_mask_blend_pd(showing, _mm512_add_pd(nearHi, one), runLo);
        lo = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(nearLo, zero, _CMP_GT_OQ), lo, zero);
        __m512d hi = _mm512_mask_blend_pd(showing, _mm512_sub_pd(nearLo, one), runHi);
        hi = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(nearHi, lastPixel, _CMP_LT_OQ), hi, lastPixel);
        const __mmask8 kept = judged & _mm512_cmp_pd_mask(lo, hi, _CMP_LE_OQ);
        const __m256i from = _mm512_cvttpd_epi32(lo);
        const __m256i to = _mm512_cvttpd_epi32(hi);
        const __m256i runs = _mm256_add_epi32(_mm256_sub_epi32(to, from), _mm256_set1_epi32(1));
        const __m256i whole = _mm256_max_epi32(pixels, _mm256_setzero_si256());
        _mm256_mask_storeu_epi32(first + i, lanes, _mm256_maskz_mov_epi32(kept, from));
        _mm256_mask_storeu_epi32(
            shown + i, lanes,
            _mm256_mask_mov_epi32(_mm256_maskz_mov_epi32(kept, runs), static_cast<__mmask8>(~judged), whole));
    }
}

// Narrow8 on four spans, with the processor's 256-bit vectors.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline void
Narrow4(const TLaneBound& b, __m256d start, __m256d slack, __m256d& lo, __m256d& hi) {
    if (b.Flat) {
        const __m256d out = _mm256_or_pd(_mm256_cmp_pd(start, _mm256_set1_pd(b.Low), _CMP_LT_OQ),
                                         _mm256_cmp_pd(start, _mm256_set1_pd(b.High), _CMP_GT_OQ));
        hi = _mm256_blendv_pd(hi, _mm256_sub_pd(lo, _mm256_set1_pd(1.0)), out);
        return;
    }
    const __m256d inverse = _mm256_set1_pd(b.Inverse);
    const __m256d toLow = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(b.Low), start), inverse);
    const __m256d toHigh = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(b.High), start), inverse);
    const __m256d from = _mm256_sub_pd(b.Backward ? toHigh : toLow, slack);
    const __m256d to = _mm256_add_pd(b.Backward ? toLow : toHigh, slack);
    lo = _mm256_max_pd(lo, _mm256_ceil_pd(from));
    hi = _mm256_min_pd(hi, _mm256_floor_pd(to));
}

// The first `lanes` (1 to 4) of the four 32-bit values at p, the others 0.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline __m128i LanePixels4(const std::int32_t* p,
                                                                                int lanes) {
    if (lanes == 4) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_setr_epi32(p[0], lanes > 1 ? p[1] : 0, lanes > 2 ? p[2] : 0, 0);
}

// The four bits of a movemask as lanes of all ones or none.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline __m128i LaneMask4(int bits) {
    const __m128i each = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), each), each);
}

// Cut8 four spans a step, for processors with AVX2 but not AVX-512.
[[gnu::target(ZEN_TARGET_AVX2)]] void Cut4(const std::array<TLaneBound, 2>& nearBounds,
                                           const std::array<TLaneBound, 4>& shows, int count,
                                           const std::int64_t* u, const std::int64_t* v,
                                           const std::int32_t* n, std::int32_t* first, std::int32_t* shown) {
    const __m256d half = _mm256_set1_pd(kOne / 2);
    const __m256d range = _mm256_set1_pd(kTrustedRange);
    const __m256d grown = _mm256_set1_pd(kSlack);
    const __m256d shrunk = _mm256_set1_pd(-kSlack);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    for (int i = 0; i < count; i += 4) {
        const int lanes = std::min(4, count - i);
        // The lanes are put together in registers: stored one by one and loaded as a vector, they
        // would wait on the stores every time.
        const auto lane = [&](const std::int64_t* values, int k) ZEN_INLINE_LAMBDA {
            return k < lanes ? static_cast<double>(values[i + k]) : 0.0;
        };
        const __m256d us = _mm256_setr_pd(lane(u, 0), lane(u, 1), lane(u, 2), lane(u, 3));
        const __m256d vs = _mm256_setr_pd(lane(v, 0), lane(v, 1), lane(v, 2), lane(v, 3));
        const __m128i pixels = LanePixels4(n + i, lanes);
        const __m256d x0 = _mm256_sub_pd(us, half);
        const __m256d y0 = _mm256_sub_pd(vs, half);
        const __m256d lastPixel = _mm256_sub_pd(_mm256_cvtepi32_pd(pixels), one);
        __m256d nearLo = zero;
        __m256d nearHi = lastPixel;
        Narrow4(nearBounds[0], x0, shrunk, nearLo, nearHi);
        Narrow4(nearBounds[1], y0, shrunk, nearLo, nearHi);
        __m256d runLo = nearLo;
        __m256d runHi = nearHi;
        Narrow4(shows[0], x0, grown, runLo, runHi);
        Narrow4(shows[1], y0, grown, runLo, runHi);
        Narrow4(shows[2], _mm256_add_pd(x0, y0), grown, runLo, runHi);
        Narrow4(shows[3], _mm256_sub_pd(x0, y0), grown, runLo, runHi);
        const __m256d trusted = _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(x0, magnitude), range, _CMP_LT_OQ),
                                              _mm256_cmp_pd(_mm256_and_pd(y0, magnitude), range, _CMP_LT_OQ));
        const __m256d judged = _mm256_and_pd(trusted, _mm256_cmp_pd(nearLo, nearHi, _CMP_LE_OQ));
        const __m256d showing = _mm256_cmp_pd(runLo, runHi, _CMP_LE_OQ);
        __m256d lo = _mm256_blendv_pd(_mm256_add_pd(nearHi, one), runLo, showing);
        lo = _mm256_blendv_pd(lo, zero, _mm256_cmp_pd(nearLo, zero, _CMP_GT_OQ));
        __m256d hi = _mm256_blendv_pd(_mm256_sub_pd(nearLo, one), runHi, showing);
        hi = _mm256_blendv_pd(hi, lastPixel, _mm256_cmp_pd(nearHi, lastPixel, _CMP_LT_OQ));
        const int judgedLanes = _mm256_movemask_pd(judged);
        const int keptLanes = judgedLanes & _mm256_movemask_pd(_mm256_cmp_pd(lo, hi, _CMP_LE_OQ));
        const __m128i from = _mm256_cvttpd_epi32(lo);
        const __m128i to = _mm256_cvttpd_epi32(hi);
        const __m128i kept = LaneMask4(keptLanes);
        // Kept: its run; judged but not kept: none; not judged: the span whole.
        const __m128i runs = _mm_and_si128(kept, _mm_add_epi32(_mm_sub_epi32(to, from), _mm_set1_epi32(1)));
        const __m128i whole = _mm_max_epi32(pixels, _mm_setzero_si128());
        simd::StoreLanes4(first + i, lanes, _mm_and_si128(kept, from));
        simd::StoreLanes4(shown + i, lanes, _mm_blendv_epi8(whole, runs, LaneMask4(judgedLanes)));
    }
}

} // namespace

void THullCut::Cut(int count, const std::int64_t* u, const std::int64_t* v, const std::int32_t* n,
                   std::int32_t* first, std::int32_t* shown) const {
    const TKernels kernels = ActiveKernels();
    if (trusted_ && !hull_.Empty && kernels != TKernels::Baseline) {
        const auto lane = [](const TBound& b) {
            return TLaneBound{b.Low, b.High, b.Inverse, b.Step < 0, b.Step == 0};
        };
        const std::array<TLaneBound, 2> nearLanes{lane(near_[0]), lane(near_[1])};
        const std::array<TLaneBound, 4> showLanes{lane(shows_[0]), lane(shows_[1]), lane(shows_[2]),
                                                  lane(shows_[3])};
        if (kernels == TKernels::Avx512)
            Cut8(nearLanes, showLanes, count, u, v, n, first, shown);
        else
            Cut4(nearLanes, showLanes, count, u, v, n, first, shown);
        return;
    }
    for (int i = 0; i < count; ++i) {
        int from = 0;
        int to = 0;
        const bool any = Showing(u[i], v[i], n[i], from, to);
        first[i] = any ? from : 0;
        shown[i] = any ? to - from + 1 : 0;
    }
}

} // namespace plat
