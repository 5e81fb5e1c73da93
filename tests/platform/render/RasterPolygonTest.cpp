#include "platform/render/RasterPolygon.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

namespace plat {
namespace {

std::array<TSnappedPoint, 4> Snapped(const std::array<TPointF, 4>& points) {
    std::array<TSnappedPoint, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(SnapPoint(points[i], out[i]));
    return out;
}

// Every span the row walker steps to must equal the one computed afresh for that row.
void ExpectWalkerAgrees(const TConvexPolygon& polygon, const std::string& name) {
    int first = 0, last = -1;
    polygon.Rows(600, first, last);
    if (first > last) return;
    TConvexPolygon::TRowWalker walker(polygon, first, 800);
    for (int y = first; y <= last; ++y) {
        int x0 = -1, x1 = -1, w0 = -1, w1 = -1;
        const bool direct = polygon.Span(y, 800, x0, x1);
        const bool walked = walker.Next(w0, w1);
        ASSERT_EQ(direct, walked) << name << " row " << y;
        if (direct) {
            ASSERT_EQ(x0, w0) << name << " row " << y;
            ASSERT_EQ(x1, w1) << name << " row " << y;
        }
    }
}

TEST(RasterPolygon, RowWalkerGivesTheSameSpansAsDirectEvaluation) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> near(-100.0, 900.0);
    std::uniform_real_distribution<double> far(-3e7, 3e7);
    for (int i = 0; i < 400; ++i) {
        auto& pick = i % 4 == 3 ? far : near;
        const std::array<TPointF, 4> points{
            TPointF{pick(random), pick(random)}, TPointF{pick(random), pick(random)},
            TPointF{pick(random), pick(random)}, TPointF{pick(random), pick(random)}};
        const auto p = Snapped(points);
        ExpectWalkerAgrees(TConvexPolygon(p.data(), 3), "triangle " + std::to_string(i));
        if (IsConvexQuad(p)) ExpectWalkerAgrees(TConvexPolygon(p.data(), 4), "quad " + std::to_string(i));
    }
}

TEST(RasterPolygon, TopLeftRuleOwnsEachEdgeOnce) {
    // A 4×2 rect on whole pixels: its centres lie strictly inside, and the right and bottom
    // edges stay out.
    const auto rect = Snapped({TPointF{2, 3}, TPointF{6, 3}, TPointF{6, 5}, TPointF{2, 5}});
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
    const auto line = Snapped({TPointF{0, 0}, TPointF{10, 10}, TPointF{20, 20}, TPointF{5, 5}});
    EXPECT_TRUE(TConvexPolygon(line.data(), 4).Empty());
    TSnappedPoint p;
    EXPECT_FALSE(SnapPoint({std::numeric_limits<double>::quiet_NaN(), 0}, p));
}

} // namespace
} // namespace plat
