#include "platform/render/RasterHull.h"

#include "platform/render/RasterHullKernels.h"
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

constexpr double kOne = kHullOne;

struct TRun {
    double Lo;
    double Hi;
};

// Bounds are moved by kSlack before they are cut to whole pixels, so the run comes out grown or
// shrunk.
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

void THullCut::Cut(int count, const std::int64_t* u, const std::int64_t* v, const std::int32_t* n,
                   std::int32_t* first, std::int32_t* shown) const {
    const TKernels kernels = ActiveKernels();
    if (trusted_ && !hull_.Empty && kernels != TKernels::Baseline) {
        const auto lane = [](const TBound& b) {
            return TLaneBound{b.Low, b.High, b.Inverse, b.Step < 0, b.Step == 0};
        };
        const TLaneBounds bounds{{lane(near_[0]), lane(near_[1])},
                                 {lane(shows_[0]), lane(shows_[1]), lane(shows_[2]), lane(shows_[3])}};
        if (kernels == TKernels::Avx512)
            avx512::CutSpans(bounds, count, u, v, n, first, shown);
        else
            avx2::CutSpans(bounds, count, u, v, n, first, shown);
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
