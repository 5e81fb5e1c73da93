/*
 * Checks how a convex polygon is turned into pixel spans, and where texture coordinates start on
 * each row. Points are snapped first, a TConvexPolygon is built on them, and its spans are read
 * three ways: Span for a given row, Next one row after another, and Walk for a run of rows in one
 * call. Span is the reference that both walkers must match exactly. The TEST_P cases repeat at
 * each width, while the plain TEST cases pin the edge rule, empty polygons and fixed-point
 * rounding to literal values.
 */
#include "platform/render/RasterPolygon.h"

#include "tests/support/VectorWidths.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace plat {
namespace {

// The row walker and the row starts, at every width.
class RasterPolygonRows : public zentest::TAtEachWidth {};
ZEN_AT_EACH_WIDTH(RasterPolygonRows);

std::array<TSnappedPoint, 4> Snapped(const std::array<TPointF, 4>& points) {
    std::array<TSnappedPoint, 4> out{};
    // EXPECT_TRUE does not return, so a point that fails to snap is reported and the remaining
    // points are still converted.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(SnapPoint(points[i], out[i]));
    return out;
}

// Every span the row walker steps to, one row at a time or all rows at once, must equal the one
// computed afresh for that row.
void ExpectWalkerAgrees(const TConvexPolygon& polygon, const std::string& name) {
    int first = 0, last = -1;
    polygon.Rows(600, first, last);
    // Both ends of the range are inclusive, so first above last means no rows, and such a polygon
    // passes with nothing to compare.
    if (first > last) return;
    TConvexPolygon::TRowWalker walker(polygon, first, 800);
    // A walker carries its own position, since Next takes no row number, so the pass over all rows
    // at once needs a walker of its own.
    TConvexPolygon::TRowWalker allRows(polygon, first, 800);
    // Filled with -1 so that a row Walk leaves unwritten counts as empty and fails wherever Span
    // finds pixels.
    std::vector<std::int32_t> starts(static_cast<std::size_t>(last - first + 1), -1);
    std::vector<std::int32_t> counts(starts.size(), -1);
    allRows.Walk(last - first + 1, starts.data(), counts.data());
    for (int y = first; y <= last; ++y) {
        int x0 = -1, x1 = -1, w0 = -1, w1 = -1;
        const bool direct = polygon.Span(y, 800, x0, x1);
        // Must run exactly once per row, empty rows included, or every later row would be compared
        // with the wrong span.
        const bool walked = walker.Next(w0, w1);
        const auto r = static_cast<std::size_t>(y - first);
        ASSERT_EQ(direct, walked) << name << " row " << y;
        ASSERT_EQ(direct, counts[r] > 0) << name << " row " << y << " walked at once";
        // On an empty row the bounds are not compared, only the emptiness. x1 is one past the last
        // pixel: a start of 2 with a count of 4 must match x1 = 6.
        if (direct) {
            ASSERT_EQ(x0, w0) << name << " row " << y;
            ASSERT_EQ(x1, w1) << name << " row " << y;
            ASSERT_EQ(x0, starts[r]) << name << " row " << y << " walked at once";
            ASSERT_EQ(x1, starts[r] + counts[r]) << name << " row " << y << " walked at once";
        }
    }
}

TEST_P(RasterPolygonRows, RowWalkerGivesTheSameSpansAsDirectEvaluation) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> near(-100.0, 900.0);
    std::uniform_real_distribution<double> far(-3e7, 3e7);
    for (int i = 0; i < 400; ++i) {
        // Every fourth polygon (i = 3, 7, 11...) takes far points, 100 of the 400; the others fall
        // on or around the 800 by 600 area.
        auto& pick = i % 4 == 3 ? far : near;
        // Braces evaluate their contents left to right, so the seeded draws always land in the
        // same coordinates.
        const std::array<TPointF, 4> points{
            TPointF{pick(random), pick(random)}, TPointF{pick(random), pick(random)},
            TPointF{pick(random), pick(random)}, TPointF{pick(random), pick(random)}};
        const auto p = Snapped(points);
        ExpectWalkerAgrees(TConvexPolygon(p.data(), 3), "triangle " + std::to_string(i));
        // Four random points may cross over or cave in, so the quad is tried only when convex; the
        // triangle simply uses the first three points.
        if (IsConvexQuad(p)) ExpectWalkerAgrees(TConvexPolygon(p.data(), 4), "quad " + std::to_string(i));
    }
}

// Edges along a row (flat tops and bottoms) decide whole rows; on pixel centres, between them,
// above the screen and below it.
TEST_P(RasterPolygonRows, RowWalkerAgreesWhereEdgesRunAlongTheRows) {
    struct Case {
        const char* name;
        std::array<TPointF, 4> points;
        // Triangles pad the array with an empty fourth point, which is snapped but left out of the
        // polygon by this count.
        int count;
    };
    // A row is covered when its centre, y + 0.5, falls inside. From 7.7 to 12.2 that gives rows 8
    // to 11; 4.25 to 4.75 holds the centre 4.5, so row 4 alone; 4.6 to 4.9 holds none.
    const Case cases[] = {
        {"rect on whole pixels", {TPointF{2, 3}, TPointF{6, 3}, TPointF{6, 5}, TPointF{2, 5}}, 4},
        {"rect on pixel centres",
         {TPointF{2.5, 0.5}, TPointF{5.5, 0.5}, TPointF{5.5, 2.5}, TPointF{2.5, 2.5}},
         4},
        {"rect between centres",
         {TPointF{1.3, 7.7}, TPointF{9.1, 7.7}, TPointF{9.1, 12.2}, TPointF{1.3, 12.2}},
         4},
        {"rect from above the screen",
         {TPointF{10, -40.25}, TPointF{50, -40.25}, TPointF{50, 20.5}, TPointF{10, 20.5}},
         4},
        {"rect past the bottom",
         {TPointF{10, 590.5}, TPointF{50, 590.5}, TPointF{50, 700}, TPointF{10, 700}},
         4},
        {"flat-topped triangle", {TPointF{5, 10.5}, TPointF{45, 10.5}, TPointF{25, 40}, TPointF{}}, 3},
        {"flat-bottomed triangle", {TPointF{25, 3.2}, TPointF{45, 30.5}, TPointF{5, 30.5}, TPointF{}}, 3},
        {"counter-clockwise rect", {TPointF{2, 3}, TPointF{2, 9}, TPointF{8, 9}, TPointF{8, 3}}, 4},
        {"one row high", {TPointF{3, 4.25}, TPointF{30, 4.25}, TPointF{30, 4.75}, TPointF{3, 4.75}}, 4},
        {"thinner than a row, off the centres",
         {TPointF{3, 4.6}, TPointF{30, 4.6}, TPointF{30, 4.9}, TPointF{3, 4.9}},
         4},
    };
    for (const Case& c : cases) {
        const auto p = Snapped(c.points);
        const TConvexPolygon polygon(p.data(), c.count);
        ExpectWalkerAgrees(polygon, c.name);
    }
}

// Turned quads whose edge bounds land on whole numbers on some rows, with a divisor whose
// inverse rounds low: the exact floor must still come out of the walk of all rows at once.
TEST_P(RasterPolygonRows, RowWalkerAgreesWhereBoundsLandOnWholeNumbers) {
    struct Case {
        const char* name;
        std::array<TPointF, 4> points;
    };
    // The coordinates are whole sixteenths, which a double holds exactly, so changing a digit can
    // move a bound off the whole number it is meant to hit.
    const Case cases[] = {
        {"small turned square",
         {TPointF{525.5625, 51.3125}, TPointF{519.4375, 37.8125}, TPointF{532.875, 31.6875},
          TPointF{539.0, 45.125}}},
        {"square touching the top",
         {TPointF{408.9375, 18.4375}, TPointF{423.75, 5.0625}, TPointF{437.125, 19.875},
          TPointF{422.3125, 33.25}}},
        {"large turned square",
         {TPointF{161.5, 5.3125}, TPointF{200.1875, 51.25}, TPointF{154.3125, 89.875},
          TPointF{115.625, 44.0}}},
    };
    for (const Case& c : cases) {
        const auto p = Snapped(c.points);
        ExpectWalkerAgrees(TConvexPolygon(p.data(), 4), c.name);
    }
}

// Shapes that share an edge through pixel centres must neither paint those pixels twice nor leave
// a gap, so left and top edges are in, right and bottom ones out.
TEST(RasterPolygon, TopLeftRuleOwnsEachEdgeOnce) {
    // A 4×2 rect on whole pixels: its centres lie strictly inside, and the right and bottom
    // edges stay out.
    const auto rect = Snapped({TPointF{2, 3}, TPointF{6, 3}, TPointF{6, 5}, TPointF{2, 5}});
    // Row 2 has its centre at 2.5, above the top edge at 3, and row 5 has its centre at 5.5, below
    // the bottom edge at 5; only rows 3 and 4 are covered.
    const TConvexPolygon polygon(rect.data(), 4);
    int x0 = 0, x1 = 0;
    EXPECT_FALSE(polygon.Span(2, 800, x0, x1));
    ASSERT_TRUE(polygon.Span(3, 800, x0, x1));
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(x1, 6);
    EXPECT_TRUE(polygon.Span(4, 800, x0, x1));
    EXPECT_FALSE(polygon.Span(5, 800, x0, x1));
    // Edges through pixel centres: x = 2.5 is a left edge (in), x = 5.5 a right one (out).
    const auto half = Snapped({TPointF{2.5, 0.5}, TPointF{5.5, 0.5}, TPointF{5.5, 2.5}, TPointF{2.5, 2.5}});
    const TConvexPolygon centred(half.data(), 4);
    ASSERT_TRUE(centred.Span(0, 800, x0, x1)) << "the top edge on the centres is in";
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(x1, 5);
    EXPECT_FALSE(centred.Span(2, 800, x0, x1)) << "the bottom edge on the centres is out";
}

TEST(RasterPolygon, DegenerateAndNotANumberPolygonsAreEmpty) {
    // All four points lie on y = x, so the quad has no area.
    const auto line = Snapped({TPointF{0, 0}, TPointF{10, 10}, TPointF{20, 20}, TPointF{5, 5}});
    EXPECT_TRUE(TConvexPolygon(line.data(), 4).Empty());
    TSnappedPoint p;
    // SnapPoint reports a NaN through its result, unlike ToFixed, which turns one into 0.
    EXPECT_FALSE(SnapPoint({std::numeric_limits<double>::quiet_NaN(), 0}, p));
}

// One step is 1/65536. Minus two and a half steps must give -3, where rounding to even or adding a
// half and flooring would give -2. The range ends at 16777216 * 65536 = 2^40 either way, and
// infinities stop there too.
TEST(RasterPolygon, ToFixedRoundsHalvesAwayFromZeroAndHoldsItsRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double step = 1.0 / 65536;
    const struct Case {
        const char* Name;
        double Value;
        std::int64_t Fixed;
    } cases[] = {
        {"zero", 0.0, 0},
        {"negative zero", -0.0, 0},
        {"half a step", step / 2, 1},
        {"half a step below zero", -step / 2, -1},
        {"under half a step below zero", -step / 4, 0},
        {"a step and a half below zero", -1.5 * step, -2},
        {"one", 1.0, 65536},
        {"minus two and a half steps", -2.5 * step, -3},
        {"the limit", 16777216.0, std::int64_t{1} << 40},
        {"past the limit", 1e30, std::int64_t{1} << 40},
        {"below the limit", -1e30, -(std::int64_t{1} << 40)},
        {"infinity", inf, std::int64_t{1} << 40},
        {"minus infinity", -inf, -(std::int64_t{1} << 40)},
        {"not a number", nan, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ToFixed(c.Value), c.Fixed) << c.Name;
}

// Every row's start comes out as ToFixed of the planes at its first pixel's centre, whatever the
// number of rows (the vector steps and the rows after them), for planes that turn, stretch, run
// far out or are not numbers.
TEST_P(RasterPolygonRows, RowStartsAreThePlanesAtEachRowsFirstPixel) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        const char* Name;
        TPlane U, V;
    } cases[] = {
        {"turned", {12.25, 0.8, -0.6}, {-3.5, 0.6, 0.8}},
        {"stretched", {-7.0, 1.0 / 0.82, 0}, {5.5, 0, 1.0 / 0.82}},
        {"halves", {0, 1.0 / 65536, 0}, {0, -1.0 / 65536, 0}},
        {"far out", {1e9, 1e7, -1e7}, {-1e12, 0, 3e6}},
        {"not a number", {nan, 1, 0}, {0, nan, 1}},
    };
    std::mt19937 rng(5);
    for (const Case& c : cases)
        for (const int rows : {1, 3, 4, 5, 8, 63, 64}) {
            std::vector<std::int32_t> x0(64);
            // The cast comes before the subtraction because rng() is unsigned; starts then run
            // from -50 to 849, off the left edge included.
            for (std::int32_t& x : x0) x = static_cast<std::int32_t>(rng() % 900) - 50;
            // -7 marks entries not written, so a call that runs past the requested rows shows up
            // in us.
            std::vector<std::int64_t> us(64, -7), vs(64, -7);
            const int y = static_cast<int>(rng() % 700) - 50;
            RowStarts(c.U, c.V, y, rows, x0.data(), us.data(), vs.data());
            for (int r = 0; r < 64; ++r) {
                if (r >= rows) {
                    ASSERT_EQ(us[static_cast<std::size_t>(r)], -7)
                        << c.Name << ": row " << r << " is not asked for";
                    // Goes on rather than stopping, so each entry up to 64 is checked for a stray
                    // write.
                    continue;
                }
                const double px = x0[static_cast<std::size_t>(r)] + 0.5;
                const double py = (y + r) + 0.5;
                // Compared without tolerance, so a start that drifts by a single step from the
                // plane's value at the pixel centre fails.
                ASSERT_EQ(us[static_cast<std::size_t>(r)], ToFixed(c.U.At(px, py)))
                    << c.Name << " row " << r << " of " << rows;
                ASSERT_EQ(vs[static_cast<std::size_t>(r)], ToFixed(c.V.At(px, py)))
                    << c.Name << " row " << r << " of " << rows;
            }
        }
}

} // namespace
} // namespace plat
