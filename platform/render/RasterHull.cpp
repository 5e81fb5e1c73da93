#include "platform/render/RasterHull.h"

#include "platform/render/RasterSimd.h"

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

// A row's extremes along c, c + r and c − r all lie at its first and last texel that shows, so
// only those two are taken, and a row is read from each end only as far as its first one.
void TakeRow(TTexelHull& hull, const TColor* row, int r, TColor mask, int from, int to) {
    int first = from;
    while (first <= to && (row[first] & mask) == 0) ++first;
    if (first > to) return;
    int last = to;
    while ((row[last] & mask) == 0) --last;
    Take(hull, first, r);
    Take(hull, last, r);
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
        TakeRow(hulls.Any, row, r, 0xFFFFFFFFu, 0, width - 1);
        TakeRow(hulls.Alpha, row, r, 0xFF000000u, 0, width - 1);
    }
    const std::size_t count =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    hulls.Opaque = count > 0 && std::all_of(texels, texels + count, [](TColor t) { return t >> 24 == 0xFF; });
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

// Pixel i samples around (x, y) = ((u + i·du) / 65536 − ½, (v + i·dv) / 65536 − ½) in texel
// units, texel centres on whole numbers. Bilinear sampling reads the texels within one texel of
// that point, nearest sampling those within half of one; the edge clamp keeps that true for
// points up to one texel outside the pattern. Beyond that the clamp reads edge texels from any
// distance, so such pixels are kept.
THullCut::THullCut(const TTexelHull& hull, int width, int height, std::int64_t du, std::int64_t dv)
    : hull_(hull), du_(du), dv_(dv) {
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
    const auto lay = [](TWideBounds& w, const std::array<const TBound*, 4>& from) {
        for (std::size_t k = 0; k < 4; ++k) {
            w.Low[k] = from[k]->Low;
            w.High[k] = from[k]->High;
            w.Inverse[k] = from[k]->Inverse;
            w.Step[k] = from[k]->Step;
        }
    };
    lay(wideNear_, {&near_[0], &near_[1], &near_[0], &near_[1]});
    lay(wideShows_, {&shows_[0], &shows_[1], &shows_[2], &shows_[3]});
    wide_ = x != 0 && y != 0 && x + y != 0 && x - y != 0;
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

// Narrow on four bounds at once: the run's new ends, ceiled and floored as Ceil and Floor do.
[[gnu::target("avx2"), gnu::always_inline]] inline void NarrowWide(__m256d low, __m256d high, __m256d inverse,
                                                                   __m256d step, __m256d start, double slack,
                                                                   int n, double& lo, double& hi) {
    const __m256d a = _mm256_mul_pd(_mm256_sub_pd(low, start), inverse);
    const __m256d b = _mm256_mul_pd(_mm256_sub_pd(high, start), inverse);
    const __m256d least = _mm256_set1_pd(-8.0);
    const __m256d most = _mm256_set1_pd(n + 8.0);
    const __m256d slacks = _mm256_set1_pd(slack);
    const __m256d from = _mm256_sub_pd(_mm256_blendv_pd(a, b, step), slacks);
    const __m256d to = _mm256_add_pd(_mm256_blendv_pd(b, a, step), slacks);
    const __m256d ceiled = _mm256_ceil_pd(_mm256_min_pd(_mm256_max_pd(from, least), most));
    const __m256d floored = _mm256_floor_pd(_mm256_min_pd(_mm256_max_pd(to, least), most));
    const __m128d c2 = _mm_max_pd(_mm256_castpd256_pd128(ceiled), _mm256_extractf128_pd(ceiled, 1));
    const __m128d f2 = _mm_min_pd(_mm256_castpd256_pd128(floored), _mm256_extractf128_pd(floored, 1));
    lo = std::max(lo, std::max(_mm_cvtsd_f64(c2), _mm_cvtsd_f64(_mm_unpackhi_pd(c2, c2))));
    hi = std::min(hi, std::min(_mm_cvtsd_f64(f2), _mm_cvtsd_f64(_mm_unpackhi_pd(f2, f2))));
}

} // namespace

bool THullCut::ShowingWide(std::int64_t u, std::int64_t v, int n, int& first, int& last) const {
    first = 0;
    last = n - 1;
    const double x0 = static_cast<double>(u) - kOne / 2;
    const double y0 = static_cast<double>(v) - kOne / 2;
    if (!trusted_ || !(std::fabs(x0) < kTrustedRange) || !(std::fabs(y0) < kTrustedRange)) return n > 0;
    double nearLo = 0;
    double nearHi = n - 1.0;
    NarrowWide(_mm256_load_pd(wideNear_.Low), _mm256_load_pd(wideNear_.High),
               _mm256_load_pd(wideNear_.Inverse), _mm256_load_pd(wideNear_.Step),
               _mm256_setr_pd(x0, y0, x0, y0), -kSlack, n, nearLo, nearHi);
    if (nearLo > nearHi) return n > 0;
    double runLo = nearLo;
    double runHi = nearHi;
    NarrowWide(_mm256_load_pd(wideShows_.Low), _mm256_load_pd(wideShows_.High),
               _mm256_load_pd(wideShows_.Inverse), _mm256_load_pd(wideShows_.Step),
               _mm256_setr_pd(x0, y0, x0 + y0, x0 - y0), kSlack, n, runLo, runHi);
    const bool showing = runLo <= runHi;
    const double lo = nearLo > 0 ? 0 : (showing ? runLo : nearHi + 1);
    const double hi = nearHi < n - 1 ? n - 1 : (showing ? runHi : nearLo - 1);
    if (lo > hi) return false;
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
    return true;
}

void THullCut::CutSpans(TSampleSpan* spans, int count) const {
    const bool wide = wide_ && !hull_.Empty && __builtin_cpu_supports("avx2");
    for (int i = 0; i < count; ++i) {
        TSampleSpan& s = spans[i];
        int first = 0;
        int last = 0;
        const bool any = wide ? ShowingWide(s.U, s.V, s.N, first, last) : Showing(s.U, s.V, s.N, first, last);
        if (!any) {
            s.N = 0;
            continue;
        }
        s.Dst += first;
        s.U += du_ * first;
        s.V += dv_ * first;
        s.N = last - first + 1;
    }
}

} // namespace plat
