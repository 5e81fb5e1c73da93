// The whole game played back from recorded input, one area a case: each replay must reach
// every checkpoint with the state it was recorded with, and the state it ends in is what a
// player of that area would see.
#include "character/GameConst.h"
#include "game/MapLoader.h"
#include "tests/replay/ReplayFixture.h"
#include "world/World.h"

namespace zen::test {
namespace {

TEST_F(ReplayRun, MainRoad) {
    ASSERT_NO_FATAL_FAILURE(Play("main_road"));
    EXPECT_EQ(CurrentMap, "Campaign\\aircrash");
}

} // namespace
} // namespace zen::test
