/*
 * Checks the 256-step cosine and sine and the point-in-rectangle test. Results are compared
 * exactly, not within a tolerance, because Trunc turns the products into whole pixels and a tiny
 * error can shift one by a pixel.
 */
#include "platform/system/DxMath.h"

#include "platform/system/Rtl.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(DxMathTest, QuarterTurnsAreExact) {
    EXPECT_EQ(Cos256(0), 1.0);
    EXPECT_EQ(Cos256(64), 0.0);
    EXPECT_EQ(Cos256(128), -1.0);
    EXPECT_EQ(Cos256(192), 0.0);
    EXPECT_EQ(Sin256(0), 0.0);
    EXPECT_EQ(Sin256(64), 1.0);
    EXPECT_EQ(Sin256(128), 0.0);
    EXPECT_EQ(Sin256(192), -1.0);
}

TEST(DxMathTest, EntriesAreCorrectlyRoundedAndSymmetric) {
    // The correctly rounded cos(pi/4); a plain double cos gives ...6547 at 224.
    EXPECT_EQ(Cos256(32), 0.70710678118654757);
    EXPECT_EQ(Cos256(224), 0.70710678118654757);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Cos256(i), Cos256(-i)) << i;
        // A zero passes too, although its negation is -0.0: the two compare equal.
        EXPECT_EQ(Cos256(128 - i), -Cos256(i)) << i;
        EXPECT_EQ(Sin256(i), Cos256(64 - i)) << i;
        EXPECT_EQ(Sin256(-i), -Sin256(i)) << i;
        EXPECT_EQ(Cos256(i + 256), Cos256(i)) << i;
        EXPECT_EQ(Cos256(i - 512), Cos256(i)) << i;
    }
}

TEST(DxMathTest, HeadingStepsLandOnTheGamesPixels) {
    // a is the heading in 1/256 turns minus a quarter turn, so 0 points up and y grows down.
    struct Case {
        const char* name;
        int a;
        long double step;
        std::int64_t dx;
        std::int64_t dy;
    };
    const Case cases[] = {
        {"up", -64, 10, 0, -10},
        {"right", 0, 10, 10, 0},
        {"down", 64, 10, 0, 10},
        {"left", 128, 10, -10, 0},
        {"up-right", -32, 10, 7, -7},
        {"up-right, long step", -32, 20, 14, -14},
        {"casing, just above right", -4, 10, 9, 0},
        {"wrapped up", 192, 10, 0, -10},
    };
    for (const Case& c : cases) {
        // Trunc cuts towards zero on both sides, so 7.07 becomes 7 and -7.07 becomes -7. For a =
        // -4 and step 10, 9.95 gives 9 and -0.98 gives 0.
        EXPECT_EQ(Trunc(Cos256(c.a) * c.step), c.dx) << c.name;
        EXPECT_EQ(Trunc(Sin256(c.a) * c.step), c.dy) << c.name;
    }
    // A shadow straight above or below an object does not move it sideways.
    EXPECT_EQ(Trunc(400 + Cos256(192) * 64 / 3.3L), 400);
}

// Right and bottom belong to the rectangle, unlike in the usual half-open one, so 10 to 30 covers
// 21 columns. Corners in the wrong order are not swapped: with a left edge of 5 and a right edge
// of 0, no point can satisfy both.
TEST(DxMathTest, PointInRectIncludesAllFourEdges) {
    const TRect r{10, 20, 30, 40};
    struct Case {
        const char* name;
        TPoint p;
        bool inside;
    };
    const Case cases[] = {
        {"inside", {15, 25}, true},
        {"top-left corner", {10, 20}, true},
        {"bottom-right corner", {30, 40}, true},
        {"right edge", {30, 25}, true},
        {"bottom edge", {15, 40}, true},
        {"left of it", {9, 25}, false},
        {"right of it", {31, 25}, false},
        {"above", {15, 19}, false},
        {"below", {15, 41}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PointInRect(c.p, r), c.inside) << c.name;
    EXPECT_FALSE(PointInRect({0, 0}, TRect{5, 5, 0, 0})) << "an inverted rectangle holds nothing";
}

} // namespace
} // namespace plat
