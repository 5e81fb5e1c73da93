#include "platform/render/RasterPolygon.h"

#include "platform/render/RasterSimd.h"
#include "platform/render/RasterVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { // b > 0
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
} // b > 0

std::int64_t Cross(const TSnappedPoint& o, const TSnappedPoint& a, const TSnappedPoint& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

std::int64_t SnapCoordinate(double v) {
    const double clamped = std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
    return static_cast<std::int64_t>(std::nearbyint(clamped * static_cast<double>(kSubpixel)));
}

} // namespace

bool SnapPoint(const TPointF& p, TSnappedPoint& out) {
    if (std::isnan(p.X) || std::isnan(p.Y)) return false;
    out = {SnapCoordinate(p.X), SnapCoordinate(p.Y)};
    return true;
}

TPlane PlaneThrough(const std::array<TSnappedPoint, 3>& p, double a0, double a1, double a2) {
    const double scale = 1.0 / static_cast<double>(kSubpixel);
    const double x0 = static_cast<double>(p[0].X) * scale, y0 = static_cast<double>(p[0].Y) * scale;
    const double x1 = static_cast<double>(p[1].X) * scale, y1 = static_cast<double>(p[1].Y) * scale;
    const double x2 = static_cast<double>(p[2].X) * scale, y2 = static_cast<double>(p[2].Y) * scale;
    const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (det == 0) return {a0, 0, 0};
    const double dx = ((a1 - a0) * (y2 - y0) - (a2 - a0) * (y1 - y0)) / det;
    const double dy = ((a2 - a0) * (x1 - x0) - (a1 - a0) * (x2 - x0)) / det;
    return {a0 - dx * x0 - dy * y0, dx, dy};
}

TConvexPolygon::TConvexPolygon(const TSnappedPoint* vertices, int count) {
    std::array<TSnappedPoint, 4> v{};
    std::copy_n(vertices, count, v.begin());
    std::int64_t area = 0;
    for (int i = 1; i + 1 < count; ++i)
        area += Cross(v[0], v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i + 1)]);
    if (area == 0) return;
    // The edge equations below take the inside as clockwise on screen.
    if (area < 0) std::reverse(v.begin(), v.begin() + count);
    minY_ = maxY_ = v[0].Y;
    for (int i = 0; i < count; ++i) {
        const TSnappedPoint& a = v[static_cast<std::size_t>(i)];
        const TSnappedPoint& b = v[static_cast<std::size_t>((i + 1) % count)];
        minY_ = std::min(minY_, a.Y);
        maxY_ = std::max(maxY_, a.Y);
        if (a == b) continue;
        TEdge& e = edges_[static_cast<std::size_t>(edgeCount_++)];
        e.A = a.Y - b.Y;
        e.B = b.X - a.X;
        e.C = -e.A * a.X - e.B * a.Y;
        const bool topLeft = e.A > 0 || (e.A == 0 && e.B > 0);
        e.Bias = topLeft ? 0 : 1;
    }
}

void TConvexPolygon::Rows(int height, int& first, int& last) const {
    first = 0;
    last = -1;
    if (Empty()) return;
    first = static_cast<int>(std::clamp<std::int64_t>(FloorDiv(minY_, kSubpixel), 0, height));
    last = static_cast<int>(std::clamp<std::int64_t>(FloorDiv(maxY_, kSubpixel), -1, height - 1));
}

bool TConvexPolygon::Span(int y, int width, int& x0, int& x1) const {
    const std::int64_t centreY = y * kSubpixel + kSubpixel / 2;
    std::int64_t left = 0;
    std::int64_t right = width - 1;
    for (int i = 0; i < edgeCount_; ++i) {
        const TEdge& e = edges_[static_cast<std::size_t>(i)];
        // Inside when A·(16x + 8) + B·Y + C ≥ Bias, i.e. 16A·x ≥ k.
        const std::int64_t k = e.Bias - (e.B * centreY + e.C) - e.A * (kSubpixel / 2);
        if (e.A > 0)
            left = std::max(left, CeilDiv(k, e.A * kSubpixel));
        else if (e.A < 0)
            right = std::min(right, FloorDiv(-k, -e.A * kSubpixel));
        else if (k > 0)
            return false;
    }
    if (left > right) return false;
    x0 = static_cast<int>(left);
    x1 = static_cast<int>(right + 1);
    return true;
}

namespace {

// value = quotient · divisor + remainder with 0 ≤ remainder < divisor (divisor > 0).
void Split(std::int64_t value, std::int64_t divisor, std::int64_t& quotient, std::int64_t& remainder) {
    quotient = FloorDiv(value, divisor);
    remainder = value - quotient * divisor;
}

} // namespace

TConvexPolygon::TRowWalker::TRowWalker(const TConvexPolygon& polygon, int firstRow, int width)
    : width_(width) {
    const std::int64_t centreY = firstRow * kSubpixel + kSubpixel / 2;
    fromRow_ = 0;
    toRow_ = std::numeric_limits<std::int64_t>::max();
    std::array<TStep, 4> rights{};
    int rightCount = 0;
    for (int i = 0; i < polygon.edgeCount_; ++i) {
        const TEdge& e = polygon.edges_[static_cast<std::size_t>(i)];
        // As in Span: inside when 16A·x ≥ k, and k falls by 16B from one row to the next.
        const std::int64_t k = e.Bias - (e.B * centreY + e.C) - e.A * (kSubpixel / 2);
        const std::int64_t kStep = -e.B * kSubpixel;
        if (e.A == 0) {
            // Row r is in when k + r·kStep ≤ 0.
            if (kStep == 0) {
                if (k > 0) toRow_ = -1;
            } else if (kStep < 0) {
                fromRow_ = std::max(fromRow_, k > 0 ? CeilDiv(k, -kStep) : 0);
            } else {
                toRow_ = std::min(toRow_, FloorDiv(-k, kStep));
            }
            continue;
        }
        // A left bound keeps ceil(k / 16A), a right bound floor(−k / −16A).
        const bool left = e.A > 0;
        TStep& step = left ? steps_[static_cast<std::size_t>(leftCount_++)]
                           : rights[static_cast<std::size_t>(rightCount++)];
        const std::int64_t sign = left ? 1 : -1;
        step.Divisor = sign * e.A * kSubpixel;
        Split(sign * k + (left ? step.Divisor - 1 : 0), step.Divisor, step.Quotient, step.Remainder);
        Split(sign * kStep, step.Divisor, step.StepQuotient, step.StepRemainder);
    }
    std::copy_n(rights.begin(), rightCount, steps_.begin() + leftCount_);
    count_ = leftCount_ + rightCount;
}

namespace {

// Moves an edge's bound on by one row: its remainder stays inside 0 .. Divisor − 1.
template <typename Step> [[gnu::always_inline]] inline std::int64_t Advance(Step& s) {
    const std::int64_t bound = s.Quotient;
    s.Quotient += s.StepQuotient;
    s.Remainder += s.StepRemainder;
    // −1 while the remainder stays below the divisor, 0 when it carries: worked out without a
    // branch, as the carries come at no pattern a predictor could follow.
    const std::int64_t below = (s.Remainder - s.Divisor) >> 63;
    s.Remainder -= s.Divisor & ~below;
    s.Quotient += 1 + below;
    return bound;
}

} // namespace

[[gnu::always_inline]] inline bool TConvexPolygon::TRowWalker::Row(int& x0, int& x1) {
    std::int64_t left = 0;
    std::int64_t right = width_ - 1;
    for (int i = 0; i < leftCount_; ++i) left = std::max(left, Advance(steps_[static_cast<std::size_t>(i)]));
    for (int i = leftCount_; i < count_; ++i)
        right = std::min(right, Advance(steps_[static_cast<std::size_t>(i)]));
    const std::int64_t row = row_++;
    if (row < fromRow_ || row > toRow_ || left > right) return false;
    x0 = static_cast<int>(left);
    x1 = static_cast<int>(right + 1);
    return true;
}

bool TConvexPolygon::TRowWalker::Next(int& x0, int& x1) {
    return Row(x0, x1);
}

namespace {

// Every edge moved on past a part of `rows` rows, in exact integers.
template <typename Step> void MovePast(Step* steps, int count, int rows) {
    for (int e = 0; e < count; ++e) {
        Step& s = steps[e];
        const std::int64_t value = s.Remainder + rows * s.StepRemainder;
        const std::int64_t carry = value / s.Divisor;
        s.Quotient += rows * s.StepQuotient + carry;
        s.Remainder = value - carry * s.Divisor;
    }
}

// Walk on processors with AVX-512, eight rows a step. Row r's bound of an edge is
// Quotient + r·StepQuotient + floor((Remainder + r·StepRemainder) / Divisor), worked out
// directly for rows 0 .. 63 of each part: the value divided stays below 2^40 (remainder and
// step are below the divisor, which is below 2^34), so doubles hold it exactly. Taken through
// the divisor's inverse, the quotient is within 2^−45 of the true one, which lies at least
// 2^−34 from a whole number unless it is one: so the floor can only come out one short, on a
// whole quotient, and what remains (then the divisor itself) shows it.
template <typename Step>
[[gnu::target(ZEN_TARGET_AVX512)]] void
WalkWide(Step* steps, int lefts, int count, std::int64_t width, std::int64_t firstRow, std::int64_t fromRow,
         std::int64_t toRow, int rows, std::int32_t* x0, std::int32_t* n) {
    constexpr int kPart = 64;
    // One edge on the eight rows of a step: the value divided and the quotient so far, each
    // moved on by eight rows a step (whole numbers below 2^53 add exactly in doubles).
    struct TEdge8 {
        __m512d Value, ValueStep, Inverse, Divisor;
        __m512i Bound, BoundStep;
    };
    TEdge8 edges[4];
    const __m512i lanes = _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512d laneRows = _mm512_cvtepi64_pd(lanes);
    for (int partStart = 0; partStart < rows; partStart += kPart) {
        const int partRows = std::min(kPart, rows - partStart);
        for (int e = 0; e < count; ++e) {
            const Step& s = steps[e];
            const auto remainderStep = static_cast<double>(s.StepRemainder);
            edges[e] = {_mm512_add_pd(_mm512_set1_pd(static_cast<double>(s.Remainder)),
                                      _mm512_mul_pd(laneRows, _mm512_set1_pd(remainderStep))),
                        _mm512_set1_pd(8 * remainderStep),
                        _mm512_set1_pd(1.0 / static_cast<double>(s.Divisor)),
                        _mm512_set1_pd(static_cast<double>(s.Divisor)),
                        _mm512_add_epi64(_mm512_set1_epi64(s.Quotient),
                                         _mm512_mullo_epi64(lanes, _mm512_set1_epi64(s.StepQuotient))),
                        _mm512_set1_epi64(8 * s.StepQuotient)};
        }
        for (int done = 0; done < partRows; done += 8) {
            const int left8 = partRows - done;
            const auto m = static_cast<__mmask8>(left8 >= 8 ? 0xFFu : (1u << left8) - 1u);
            __m512i left = _mm512_setzero_si512();
            __m512i right = _mm512_set1_epi64(width - 1);
            for (int e = 0; e < count; ++e) {
                TEdge8& d = edges[e];
                __m512d whole = _mm512_roundscale_pd(_mm512_mul_pd(d.Value, d.Inverse),
                                                     _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
                const __m512d rest = _mm512_sub_pd(d.Value, _mm512_mul_pd(whole, d.Divisor));
                whole = _mm512_mask_add_pd(whole, _mm512_cmp_pd_mask(rest, d.Divisor, _CMP_GE_OQ), whole,
                                           _mm512_set1_pd(1.0));
                const __m512i bound = _mm512_add_epi64(d.Bound, _mm512_cvttpd_epi64(whole));
                if (e < lefts)
                    left = _mm512_max_epi64(left, bound);
                else
                    right = _mm512_min_epi64(right, bound);
                d.Value = _mm512_add_pd(d.Value, d.ValueStep);
                d.Bound = _mm512_add_epi64(d.Bound, d.BoundStep);
            }
            const __m512i row = _mm512_add_epi64(_mm512_set1_epi64(firstRow + partStart + done), lanes);
            const __mmask8 any = _mm512_cmp_epi64_mask(row, _mm512_set1_epi64(fromRow), _MM_CMPINT_NLT) &
                                 _mm512_cmp_epi64_mask(row, _mm512_set1_epi64(toRow), _MM_CMPINT_LE) &
                                 _mm512_cmp_epi64_mask(left, right, _MM_CMPINT_LE);
            const __m512i pixels = _mm512_sub_epi64(_mm512_add_epi64(right, _mm512_set1_epi64(1)), left);
            _mm256_mask_storeu_epi32(x0 + partStart + done, m,
                                     _mm512_cvtepi64_epi32(_mm512_maskz_mov_epi64(any, left)));
            _mm256_mask_storeu_epi32(n + partStart + done, m,
                                     _mm512_cvtepi64_epi32(_mm512_maskz_mov_epi64(any, pixels)));
        }
        MovePast(steps, count, partRows);
    }
}

// A 64-bit lane of four holding a double that is a whole number below 2^51 in magnitude, as
// that integer: the added 2^52 + 2^51 puts it in the low bits.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline __m256i WholeToInt4(__m256d whole) {
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    return _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(whole, magic)), _mm256_castpd_si256(magic));
}

// The low 32 bits of four 64-bit lanes.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline __m128i Low32Of4(__m256i v) {
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0)));
}

// WalkWide on processors with AVX2 but not AVX-512, four rows a step, with the same arithmetic:
// the quotients as doubles, the bounds in 64-bit lanes.
template <typename Step>
[[gnu::target(ZEN_TARGET_AVX2)]] void Walk4(Step* steps, int lefts, int count, std::int64_t width,
                                            std::int64_t firstRow, std::int64_t fromRow, std::int64_t toRow,
                                            int rows, std::int32_t* x0, std::int32_t* n) {
    constexpr int kPart = 64;
    struct TEdge4 {
        __m256d Value, ValueStep, Inverse, Divisor;
        __m256i Bound, BoundStep;
    };
    TEdge4 edges[4];
    const __m256d laneRows = _mm256_setr_pd(0, 1, 2, 3);
    for (int partStart = 0; partStart < rows; partStart += kPart) {
        const int partRows = std::min(kPart, rows - partStart);
        for (int e = 0; e < count; ++e) {
            const Step& s = steps[e];
            const auto remainderStep = static_cast<double>(s.StepRemainder);
            // The lanes' bounds wrap as the wider kernel's 64-bit multiply does.
            const auto q = static_cast<std::uint64_t>(s.Quotient);
            const auto sq = static_cast<std::uint64_t>(s.StepQuotient);
            edges[e] = {_mm256_add_pd(_mm256_set1_pd(static_cast<double>(s.Remainder)),
                                      _mm256_mul_pd(laneRows, _mm256_set1_pd(remainderStep))),
                        _mm256_set1_pd(4 * remainderStep),
                        _mm256_set1_pd(1.0 / static_cast<double>(s.Divisor)),
                        _mm256_set1_pd(static_cast<double>(s.Divisor)),
                        _mm256_setr_epi64x(static_cast<std::int64_t>(q), static_cast<std::int64_t>(q + sq),
                                           static_cast<std::int64_t>(q + 2 * sq),
                                           static_cast<std::int64_t>(q + 3 * sq)),
                        _mm256_set1_epi64x(static_cast<std::int64_t>(4 * sq))};
        }
        for (int done = 0; done < partRows; done += 4) {
            __m256i left = _mm256_setzero_si256();
            __m256i right = _mm256_set1_epi64x(width - 1);
            for (int e = 0; e < count; ++e) {
                TEdge4& d = edges[e];
                __m256d whole = _mm256_floor_pd(_mm256_mul_pd(d.Value, d.Inverse));
                const __m256d rest = _mm256_sub_pd(d.Value, _mm256_mul_pd(whole, d.Divisor));
                whole = _mm256_add_pd(
                    whole, _mm256_and_pd(_mm256_cmp_pd(rest, d.Divisor, _CMP_GE_OQ), _mm256_set1_pd(1.0)));
                const __m256i bound = _mm256_add_epi64(d.Bound, WholeToInt4(whole));
                if (e < lefts)
                    left = _mm256_blendv_epi8(left, bound, _mm256_cmpgt_epi64(bound, left));
                else
                    right = _mm256_blendv_epi8(right, bound, _mm256_cmpgt_epi64(right, bound));
                d.Value = _mm256_add_pd(d.Value, d.ValueStep);
                d.Bound = _mm256_add_epi64(d.Bound, d.BoundStep);
            }
            const __m256i row = _mm256_add_epi64(_mm256_set1_epi64x(firstRow + partStart + done),
                                                 _mm256_setr_epi64x(0, 1, 2, 3));
            // In: fromRow ≤ row ≤ toRow and left ≤ right.
            const __m256i out =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(fromRow), row),
                                                _mm256_cmpgt_epi64(row, _mm256_set1_epi64x(toRow))),
                                _mm256_cmpgt_epi64(left, right));
            const __m256i pixels = _mm256_sub_epi64(_mm256_add_epi64(right, _mm256_set1_epi64x(1)), left);
            const int lanes = std::min(4, partRows - done);
            simd::StoreLanes4(x0 + partStart + done, lanes, Low32Of4(_mm256_andnot_si256(out, left)));
            simd::StoreLanes4(n + partStart + done, lanes, Low32Of4(_mm256_andnot_si256(out, pixels)));
        }
        MovePast(steps, count, partRows);
    }
}

} // namespace

void TConvexPolygon::TRowWalker::Walk(int rows, std::int32_t* x0, std::int32_t* n) {
    const TKernels kernels = ActiveKernels();
    if (kernels == TKernels::Baseline) {
        for (int r = 0; r < rows; ++r) {
            int from = 0;
            int to = 0;
            const bool any = Row(from, to);
            x0[r] = any ? from : 0;
            n[r] = any ? to - from : 0;
        }
        return;
    }
    if (kernels == TKernels::Avx512)
        WalkWide(steps_.data(), leftCount_, count_, width_, row_, fromRow_, toRow_, rows, x0, n);
    else
        Walk4(steps_.data(), leftCount_, count_, width_, row_, fromRow_, toRow_, rows, x0, n);
    row_ += std::max(rows, 0);
}

bool IsConvexQuad(const std::array<TSnappedPoint, 4>& q) {
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::int64_t c = Cross(q[i], q[(i + 1) % 4], q[(i + 2) % 4]);
        positive = positive || c > 0;
        negative = negative || c < 0;
    }
    return !(positive && negative);
}

namespace {

ZEN_INLINE void RowStart(const TPlane& u, const TPlane& v, int y, int r, const std::int32_t* x0,
                         std::int64_t* us, std::int64_t* vs) {
    const double px = x0[r] + 0.5;
    const double py = (y + r) + 0.5;
    us[r] = ToFixed(u.C + u.DX * px + u.DY * py);
    vs[r] = ToFixed(v.C + v.DX * px + v.DY * py);
}

// A loop the compiler widens where the processor converts doubles to 64-bit integers in
// vectors (AVX-512); with AVX2, four rows a step below.
ZEN_INLINE void StartsLoop(const TPlane& u, const TPlane& v, int y, int rows, const std::int32_t* x0,
                           std::int64_t* us, std::int64_t* vs) {
    for (int r = 0; r < rows; ++r) RowStart(u, v, y, r, x0, us, vs);
}

// ToFixed on four values: NaN gives 0; the held value rounded half away from zero is a whole
// number of at most 2^40.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline __m256i ToFixed4(__m256d v) {
    const __m256d scaled = _mm256_mul_pd(v, _mm256_set1_pd(static_cast<double>(kFixedOne)));
    const __m256d fixed =
        _mm256_min_pd(_mm256_max_pd(scaled, _mm256_set1_pd(-kFixedLimit)), _mm256_set1_pd(kFixedLimit));
    const __m256d half = _mm256_blendv_pd(_mm256_set1_pd(0.5), _mm256_set1_pd(-0.5),
                                          _mm256_cmp_pd(fixed, _mm256_setzero_pd(), _CMP_LT_OQ));
    const __m256d whole = _mm256_round_pd(_mm256_add_pd(fixed, half), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return _mm256_andnot_si256(_mm256_castpd_si256(_mm256_cmp_pd(v, v, _CMP_UNORD_Q)), WholeToInt4(whole));
}

// TPlane::At on four points, its operations in their order.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline __m256d PlaneAt4(const TPlane& p, __m256d x,
                                                                             __m256d y) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(p.C), _mm256_mul_pd(_mm256_set1_pd(p.DX), x)),
                         _mm256_mul_pd(_mm256_set1_pd(p.DY), y));
}

[[gnu::target(ZEN_TARGET_AVX2)]] void StartsAvx2(const TPlane& u, const TPlane& v, int y, int rows,
                                                 const std::int32_t* x0, std::int64_t* us, std::int64_t* vs) {
    const __m256d rowCentres = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
    int r = 0;
    for (; r + 4 <= rows; r += 4) {
        const __m256d px =
            _mm256_add_pd(_mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x0 + r))),
                          _mm256_set1_pd(0.5));
        const __m256d py = _mm256_add_pd(_mm256_set1_pd(y + r), rowCentres);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(us + r), ToFixed4(PlaneAt4(u, px, py)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(vs + r), ToFixed4(PlaneAt4(v, px, py)));
    }
    for (; r < rows; ++r) RowStart(u, v, y, r, x0, us, vs);
}

} // namespace

void RowStarts(const TPlane& u, const TPlane& v, int y, int rows, const std::int32_t* x0, std::int64_t* us,
               std::int64_t* vs) {
    const TKernels kernels = ActiveKernels();
    if (kernels == TKernels::Avx2) return StartsAvx2(u, v, y, rows, x0, us, vs);
    AtWidth(kernels, [&]() ZEN_INLINE_LAMBDA { StartsLoop(u, v, y, rows, x0, us, vs); });
}

} // namespace plat
