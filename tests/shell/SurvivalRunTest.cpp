// A survival game from the menu's file selection: START, the clock, death, the record table
// with its name entry, EXIT and RESTART, and the records file that outlives the run.
#include "character/Inventory.h"
#include "character/SaveGame.h"
#include "engine/Draw.h"
#include "game/MapLoader.h"
#include "game/Survival.h"
#include "shell/Boxes.h"
#include "shell/GameFrame.h"
#include "tests/shell/MenusFixture.h"
#include "world/World.h"

#include <filesystem>

namespace zen::test {
namespace {

// Brings each test to the loaded arena by the menu's own path, with the clock still waiting for
// START.
class SurvivalRun : public MenusRun {
protected:
    void SetUp() override {
        MenusRun::SetUp();
        // Set before the selection screen is entered, so that the screen comes up with the
        // survival map selected.
        SurvivalMode = true;
        SetScreen(kScreenFileSelect);
        ASSERT_EQ(SelectedName, "arena");
        SetScreen(kScreenGame);
        Tick();
        ASSERT_EQ(CurrentMap, "Survive\\arena");
    }
    // The survival buttons take the held button once the menus' counter is past 10.
    void Press(int x, int y) {
        MousePos = {x, y};
        // 11 is the first count past 10. The button is held for one tick only, so a later tick
        // does not press again.
        ClickDelay = 11;
        backend.SetMouseButton(0, true);
        Tick();
        backend.SetMouseButton(0, false);
    }
    std::string RecordsFile() const { return Root() + "Maps/Survive/Records/arena.rec"; }
    // Stages a death by hand. The record takes SurvivedSeconds as it stands, so a test sets or
    // earns its time first; the closing tick lets the game react to the dead player.
    void Die() {
        Player.Life = 0;
        Player.Active = false;
        InsertRecord();
        Zoom = 2.5L; // past the death zoom
        SurvivalRunning = false;
        Tick();
    }
};

TEST_F(SurvivalRun, StartRunsTheClockAndADeathTakesItsRecordWithAName) {
    // With no earlier records, even 3 seconds reach entry 1, and saving has to create the folder.
    std::filesystem::remove_all(Root() + "Maps/Survive/Records");
    EXPECT_FALSE(SurvivalRunning) << "the game waits for START";
    // 40 ticks are more than one survival second, so a clock that ran before START would show 1.
    Tick(40);
    EXPECT_EQ(SurvivedSeconds, 0);
    Press(400, 475);
    EXPECT_TRUE(SurvivalRunning);
    // 105 ticks pass the third second at 102 and stay well short of the fourth at 136.
    Tick(35 * 3);
    EXPECT_EQ(SurvivedSeconds, 3) << "a survival second is 34 ticks";
    Die();
    EXPECT_TRUE(RecordNameEntry);
    EXPECT_EQ(RecordsTable[1], (TRecordEntry{"--YOUR NAME--", 3}));
    TypedText = "Ann";
    UIClickDelay = 3;
    backend.SetKey(kScanEnter, true);
    Tick();
    backend.SetKey(kScanEnter, false);
    EXPECT_FALSE(RecordNameEntry);
    EXPECT_EQ(RecordsTable[1], (TRecordEntry{"Ann", 3}));
    EXPECT_TRUE(std::filesystem::exists(RecordsFile())) << "the name is kept at once, the folder made";
    Press(400, 475); // EXIT
    EXPECT_EQ(Current(), kScreenMainMenu);
    // Cleared first, so that the entry can only come from the file.
    RecordsTable = TRecordsTable();
    LoadRecords(Root() + "Maps\\Survive\\Records\\arena.rec");
    EXPECT_EQ(RecordsTable[1], (TRecordEntry{"Ann", 3}));
}

TEST_F(SurvivalRun, RestartSavesTheUnnamedRecordAndWaitsForStartAgain) {
    Press(400, 475);
    // Set directly, which spares the 1428 ticks that 42 seconds would take.
    SurvivedSeconds = 42;
    Die();
    ASSERT_TRUE(RecordNameEntry);
    // Pressed while the name is still being asked for, so the record is saved under its
    // placeholder name.
    Press(400, 505); // RESTART
    EXPECT_FALSE(RecordNameEntry);
    EXPECT_EQ(SurvivedSeconds, 0);
    EXPECT_TRUE(Player.Active);
    EXPECT_FALSE(SurvivalRunning);
    EXPECT_EQ(CurrentMap, "Survive\\arena");
    RecordsTable = TRecordsTable();
    LoadRecords(Root() + "Maps\\Survive\\Records\\arena.rec");
    EXPECT_EQ(RecordsTable[1], (TRecordEntry{"--YOUR NAME--", 42}));
    EXPECT_FALSE(std::filesystem::exists(Root() + "Save")) << "a survival game never saves a character";
}

} // namespace
} // namespace zen::test
