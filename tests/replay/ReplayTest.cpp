// The whole game played back from recorded input, one area a case: each replay must reach
// every checkpoint with the state it was recorded with, and the state it ends in is what a
// player of that area would see.
#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SaveGame.h"
#include "console/Console.h"
#include "game/MapLoader.h"
#include "shell/Screens.h"
#include "tests/replay/ReplayFixture.h"
#include "world/World.h"

#include <algorithm>
#include <filesystem>

namespace zen::test {
namespace {

bool ConsoleShows(const std::string& line) {
    const std::vector<std::string>& lines = Console->Lines.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Carried() {
    return static_cast<int>(
        std::count_if(Inventory.begin(), Inventory.end(), [](const TItemRec& item) { return !IsFreeSlot(item); }));
}

// The menus to a new campaign, the first map's fight, a pickup, the level-up and a skill cast.
TEST_F(ReplayRun, MainRoad) {
    ASSERT_NO_FATAL_FAILURE(Play("main_road"));
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenGame);
    EXPECT_EQ(CurrentMap, "Campaign\\aircrash");
    EXPECT_EQ(PlayerName, "Kestrel") << "the typed name";
    EXPECT_TRUE(Player.Active);
    EXPECT_GE(Carried(), 1) << "the picked-up item is in the backpack";
    EXPECT_EQ(PlayerLevel, 2);
    EXPECT_EQ(SkillLevels[kSkillMindStorm], 1) << "learned on the skills panel";
    EXPECT_EQ(ActiveSkill, kSkillMindStorm) << "chosen with the right button";
    EXPECT_LT(Energy, MaxEnergy()) << "the cast took its energy";
    EXPECT_TRUE(ConsoleShows("You are IMMORTAL now!"));
    EXPECT_EQ(std::filesystem::file_size(Root() + "Save/Kestrel.sav"), 5720u) << "the map load saved him";
}

} // namespace
} // namespace zen::test
