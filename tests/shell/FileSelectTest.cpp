#include "shell/FileSelect.h"

#include "character/SaveFile.h"
#include "tests/shell/MenusFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zen::test {
namespace {

class FileSelect : public MenusRun {
protected:
    // Saves s00 .. s<count-1>, listed in name order.
    void EnterWithSaves(int count) {
        std::filesystem::create_directories(Root() + "Save");
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "s%02d.sav", i);
            std::ofstream(Root() + "Save/" + name) << "x";
        }
        ContinueMode = true;
        SetScreen(kScreenFileSelect);
        ClickDelay = 1; // as the main menu leaves it
        Tick();
    }
};

TEST_F(FileSelect, ClicksAreCountedAndTheThirdActs) {
    EnterWithSaves(3);
    EXPECT_EQ(SelectedName, "s00") << "OK without a choice takes the first entry";
    Click(350, 354); // row 1: the count goes from 1 to 2
    EXPECT_EQ(SelectedRow, 0) << "the first click on entering only counts";
    Click(350, 354);
    EXPECT_EQ(SelectedName, "s01");
    EXPECT_EQ(SelectedRow, 1);
    Click(350, 364);
    Click(350, 364);
    EXPECT_EQ(SelectedRow, 1) << "two clicks after an action only count";
    Click(350, 364);
    EXPECT_EQ(SelectedRow, 2);
    EXPECT_EQ(SelectedName, "s02");
    MousePos = {350, 358}; // on the band's edge
    Tick();
    Click(350, 348);
    Click(350, 348);
    EXPECT_EQ(SelectedRow, 2) << "the band's edges belong to no row";
}

TEST_F(FileSelect, FifteenEntriesScrollFromZeroToFive) {
    // Only y 439 of the down arrow and y 348 of the up one lie outside every row's band.
    EnterWithSaves(15);
    ASSERT_EQ(FileList->Count(), 15);
    Click(350, 364);
    Click(350, 364); // row 2 chosen on the second click
    ASSERT_EQ(SelectedName, "s02");
    for (int i = 0; i < 20; ++i) Click(490, 439);
    EXPECT_EQ(ScrollTop, 5) << "down stops at Count - 10";
    EXPECT_EQ(SelectedRow, 2) << "the frame stays on its screen row";
    EXPECT_EQ(SelectedName, "s02") << "and the choice stays the entry first chosen";
    for (int i = 0; i < 20; ++i) Click(490, 348);
    EXPECT_EQ(ScrollTop, 0);
}

TEST_F(FileSelect, TenEntriesNeverScroll) {
    EnterWithSaves(10);
    for (int i = 0; i < 6; ++i) Click(490, 439);
    EXPECT_EQ(ScrollTop, 0);
}

TEST_F(FileSelect, AnEmptyListDoesNothingAndOkStartsFromTheChoice) {
    EnterWithSaves(0);
    Click(398, 460);
    EXPECT_EQ(Current(), kScreenFileSelect);
    EXPECT_EQ(ShownFileName("C:\\Save\\ab.sav"), "ab");
    EXPECT_EQ(ShownFileName("a.b"), "");
    EXPECT_EQ(ShownFileName(".sav"), "");
}

} // namespace
} // namespace zen::test
