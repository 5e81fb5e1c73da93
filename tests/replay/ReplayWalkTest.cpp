// The way a walking step plans: round a wall, a solid object or a person that stands across
// it, with the player's box (62 x 60 about his map point, as the game puts it about the screen
// centre) kept off each of them all along, and no way out of a closed box.
#include "engine/Draw.h"
#include "game/MapLoader.h"
#include "shell/Main.h"
#include "tests/support/ReplayStepsPath.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zen::test {
namespace {

struct TBlock {
    int Left, Top, Width, Height; // map pixels
};

// The player's box at a map point against a block, by the game's strict overlap test.
bool BoxMeets(plat::TPoint p, const TBlock& b) {
    return p.X - 30 < b.Left + b.Width && p.X + 32 > b.Left && p.Y - 30 < b.Top + b.Height &&
           p.Y + 30 > b.Top;
}

class ReplayWalk : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }

    // The world moved so that the player stands at `at`: everything on the view shifts back.
    static void StandAt(plat::TPoint at) {
        WorldOffsetX = at.X - 400;
        WorldOffsetY = at.Y - 300;
    }
    static void Wall(int slot, const TBlock& b) {
        Walls[static_cast<std::size_t>(slot)] = {1, b.Left - WorldOffsetX, b.Top - WorldOffsetY, b.Width,
                                                 b.Height};
    }
    static void SolidObject(const TBlock& b) {
        TSprite& object = MapObjects[static_cast<std::size_t>(++MapObjectCount)];
        object.Active = true;
        object.Flag = 1;
        object.X = b.Left - WorldOffsetX;
        object.Y = b.Top - WorldOffsetY;
        object.PatternWidth = b.Width;
        object.PatternHeight = b.Height;
    }
    static void Person(const TBlock& b) {
        NPCs[1].Active = true;
        NPCs[1].Rect = ScaledBounds(b.Left - WorldOffsetX, b.Top - WorldOffsetY, b.Width, b.Height, Zoom);
    }

    // Every pixel of the way from the player through the waypoints.
    static std::vector<plat::TPoint> Walked(plat::TPoint from, const std::vector<plat::TPoint>& way) {
        std::vector<plat::TPoint> points{from};
        for (const plat::TPoint& to : way) {
            const plat::TPoint a = points.back();
            const int length = std::max({std::abs(to.X - a.X), std::abs(to.Y - a.Y), 1});
            for (int s = 1; s <= length; ++s)
                points.push_back({a.X + (to.X - a.X) * s / length, a.Y + (to.Y - a.Y) * s / length});
        }
        return points;
    }
};

TEST_F(ReplayWalk, GoesRoundWhatStandsAcrossTheWay) {
    struct Case {
        const char* Name;
        void (*Place)(const TBlock&);
        plat::TPoint From;
    };
    const Case cases[] = {
        {"a wall", [](const TBlock& b) { Wall(1, b); }, {400, 300}},
        {"a solid object, the world scrolled", SolidObject, {-260, 1140}},
        {"a person", Person, {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetProgramState();
        StandAt(c.From);
        // 200 pixels to the east, with a block 40 wide and 400 high half-way.
        const TBlock block{c.From.X + 80, c.From.Y - 200, 40, 400};
        c.Place(block);
        const plat::TPoint goal{c.From.X + 200, c.From.Y};
        const std::vector<plat::TPoint> way = zentest::PlanWalk(goal, true);
        ASSERT_FALSE(way.empty());
        EXPECT_EQ(way.back(), goal);
        const std::vector<plat::TPoint> walked = Walked(zentest::PlayerMapPoint(), way);
        EXPECT_TRUE(
            std::none_of(walked.begin(), walked.end(), [&](plat::TPoint p) { return BoxMeets(p, block); }));
        // Round the block's end: at least 30 pixels past its top or bottom edge at its line.
        EXPECT_TRUE(std::any_of(walked.begin(), walked.end(), [&](plat::TPoint p) {
            return p.Y <= block.Top - 30 || p.Y >= block.Top + block.Height + 30;
        }));
    }
}

TEST_F(ReplayWalk, PeopleAreLeftOutWhenAsked) {
    StandAt({400, 300});
    Person({480, 100, 40, 400});
    const std::vector<plat::TPoint> way = zentest::PlanWalk({600, 300}, false);
    ASSERT_EQ(way.size(), 1u) << "the straight way";
    EXPECT_EQ(way[0], (plat::TPoint{600, 300}));
}

TEST_F(ReplayWalk, FindsNoWayOutOfAClosedBox) {
    StandAt({400, 300});
    // Walls 20 thick on every side, 200 pixels round the player.
    Wall(1, {200, 100, 400, 20});
    Wall(2, {200, 480, 400, 20});
    Wall(3, {200, 100, 20, 400});
    Wall(4, {580, 100, 20, 400});
    EXPECT_TRUE(zentest::PlanWalk({900, 300}, true).empty());
}

} // namespace
} // namespace zen::test
