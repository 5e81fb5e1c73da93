// Coverage of convex polygons by the top-left rule: a pixel belongs to a polygon when its
// centre (x + 0.5, y + 0.5) lies inside, or on a top or left edge. Two polygons that share an
// edge therefore never both cover a pixel on it, so blended quads show no seam.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterSample.h"
#include "platform/render/RasterVector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace plat {

// Vertices snap to 1/16 of a pixel; the edge tests are then exact integer arithmetic.
inline constexpr int kSubpixelBits = 4;
inline constexpr std::int64_t kSubpixel = std::int64_t{1} << kSubpixelBits;
// Coordinates are held to this many pixels from the origin, which keeps every edge product
// inside 64 bits. Geometry that large is only ever a huge quad over the whole screen.
inline constexpr double kCoordinateLimit = 16777216.0;

struct TSnappedPoint {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    friend bool operator==(const TSnappedPoint&, const TSnappedPoint&) = default;
};

// False for a coordinate that is not a number: such a primitive draws nothing.
bool SnapPoint(const TPointF& p, TSnappedPoint& out);

// An affine attribute over the screen: value = C + DX·x + DY·y in pixel units.
struct TPlane {
    double C = 0;
    double DX = 0;
    double DY = 0;
    double At(double x, double y) const { return C + DX * x + DY * y; }
};

// Texel coordinates are held within this bound so that stepping along a span stays in range.
inline constexpr double kFixedLimit = 1099511627776.0; // 2^40

// A plane's value in the sampler's 16.16 fixed point, rounded half away from zero and held to
// ±kFixedLimit; NaN gives 0. Called for every span, so it stays clear of the library's rounding
// calls, which save and restore the floating-point state.
ZEN_INLINE std::int64_t ToFixed(double v) {
    if (std::isnan(v)) return 0;
    const double fixed = std::clamp(v * static_cast<double>(kFixedOne), -kFixedLimit, kFixedLimit);
    return static_cast<std::int64_t>(fixed + (fixed < 0 ? -0.5 : 0.5));
}

// The start coordinates of `rows` rows from row y on, row y + r starting at pixel x0[r]:
// us[r] = ToFixed(u.At(x0[r] + ½, y + r + ½)), and vs[r] the same of v.
void RowStarts(const TPlane& u, const TPlane& v, int y, int rows, const std::int32_t* x0, std::int64_t* us,
               std::int64_t* vs);

// The plane through three vertices with the given values; flat when they are collinear.
TPlane PlaneThrough(const std::array<TSnappedPoint, 3>& p, double a0, double a1, double a2);

// A convex polygon of three or four vertices, in either winding, cut into row spans.
class TConvexPolygon {
public:
    // Vertices in order around the polygon. Empty when degenerate (no area).
    TConvexPolygon(const TSnappedPoint* vertices, int count);
    bool Empty() const { return edgeCount_ == 0; }
    // The rows that may hold a span, clipped to 0 .. height − 1 (last < first when none).
    void Rows(int height, int& first, int& last) const;
    // The covered pixels [x0, x1) of row y, clipped to 0 .. width; false when none.
    bool Span(int y, int width, int& x0, int& x1) const;

    // Walks the spans row after row from `firstRow`, giving the same spans as Span but with
    // each edge stepped in exact integer arithmetic instead of divided anew on every row.
    class TRowWalker {
    public:
        TRowWalker(const TConvexPolygon& polygon, int firstRow, int width);
        // The span of the current row (false when it has none); then moves to the next row.
        bool Next(int& x0, int& x1);
        // The spans of the next `rows` rows at once: row r's pixels are [x0[r], x0[r] + n[r]),
        // n[r] = 0 where it has none.
        void Walk(int rows, std::int32_t* x0, std::int32_t* n);

    private:
        // An edge's bound on x as floor(value / Divisor), value stepping by a fixed amount
        // per row and held as quotient and remainder. A left bound holds its ceiling as the
        // floor of a value moved up by Divisor − 1.
        struct TStep {
            std::int64_t Quotient = 0;
            std::int64_t Remainder = 0; // 0 .. Divisor − 1
            std::int64_t Divisor = 1;
            std::int64_t StepQuotient = 0;
            std::int64_t StepRemainder = 0;
        };
        bool Row(int& x0, int& x1);
        // The left bounds (x ≥ their quotient) first, then the right ones (x ≤ it).
        std::array<TStep, 4> steps_{};
        int leftCount_ = 0;
        int count_ = 0;
        int width_ = 0;
        // Edges along a row leave every pixel of a row in or out: the rows, counted from
        // the first, that they leave in.
        std::int64_t row_ = 0;
        std::int64_t fromRow_ = 0;
        std::int64_t toRow_ = 0;
    };

private:
    struct TEdge {
        std::int64_t A = 0; // E(X, Y) = A·X + B·Y + C in subpixel units, positive inside
        std::int64_t B = 0;
        std::int64_t C = 0;
        std::int64_t Bias = 0; // 0 on a top or left edge (the edge itself is inside), else 1
    };
    std::array<TEdge, 4> edges_{};
    int edgeCount_ = 0;
    std::int64_t minY_ = 0;
    std::int64_t maxY_ = 0;
};

// True when the four vertices make a convex quad with no three in a line reversing.
bool IsConvexQuad(const std::array<TSnappedPoint, 4>& q);

} // namespace plat
