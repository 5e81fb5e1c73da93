#include "shell/FileSelect.h"

#include "character/SaveFile.h"
#include "shell/Boxes.h"
#include "tests/shell/MenusFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace zen::test {
namespace {

class FileSelect : public MenusRun {
protected:
    // Saves s00 .. s<count-1>, listed in name order.
    void EnterWithSaves(int count) {
        std::filesystem::create_directories(Root() + "Save");
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "s%02d.sav", i);
            std::ofstream(Root() + "Save/" + name) << "x";
        }
        ContinueMode = true;
        SetScreen(kScreenFileSelect);
        ClickDelay = 1; // as the main menu leaves it
        Tick();
    }
    plat::TColor Shown(int x, int y) const {
        return backend.LastPresented[static_cast<std::size_t>(y * 800 + x)] & 0x00FFFFFFu;
    }
    // The first and last row, or column, where the bar's colour shows along a line of the frame.
    std::pair<int, int> BarSpan(bool vertical, int at, int from, int to) const {
        int first = -1, last = -1;
        for (int v = from; v < to; ++v)
            if (Shown(vertical ? at : v, vertical ? v : at) == 0x8D776B) {
                if (first < 0) first = v;
                last = v;
            }
        return {first, last};
    }
};

// Every click chooses its row, so the frame shows what OK starts; the count still decides
// which click plays the sound and starts counting again.
TEST_F(FileSelect, EveryClickChoosesItsRowAndTheCountedOneClicks) {
    EnterWithSaves(3);
    EXPECT_EQ(SelectedName, "s00") << "OK without a choice takes the first entry";
    Click(350, 354); // row 1: the count goes from 1 to 2
    EXPECT_EQ(SelectedRow, 1) << "the first click on entering chooses too";
    EXPECT_EQ(SelectedName, "s01");
    EXPECT_EQ(Clicks(), 0) << "but only counts";
    Click(350, 354);
    EXPECT_EQ(Clicks(), 1) << "the second click of the row acts at once";
    Click(350, 364);
    EXPECT_EQ(SelectedRow, 2);
    EXPECT_EQ(SelectedName, "s02");
    Click(350, 344);
    EXPECT_EQ(SelectedName, "s00");
    EXPECT_EQ(Clicks(), 1) << "two clicks after the sound only count";
    Click(350, 344);
    EXPECT_EQ(Clicks(), 2) << "the third plays it";
    MousePos = {350, 358}; // on the band's edge
    Tick();
    Click(350, 348);
    EXPECT_EQ(SelectedRow, 0) << "the band's edges belong to no row";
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

// The rows and the arrows take a cursor strictly inside their edges only. Row 1 is tried at
// y 354, the arrows at y 439 and 348, which lie outside every row's band.
TEST_F(FileSelect, RowsAndArrowsTakeOnlyTheInsideOfTheirEdges) {
    struct Case {
        const char* Name;
        int X, Y;
        int Row, Top; // SelectedRow and ScrollTop after two clicks
    };
    const Case cases[] = {
        {"row 1 on its left edge", 300, 354, 0, 0},      {"row 1 inside its left edge", 301, 354, 1, 0},
        {"row 1 inside its right edge", 497, 354, 1, 0}, {"row 1 on its right edge", 498, 354, 0, 0},
        {"down on its left edge", 484, 439, 0, 0},       {"down inside its left edge", 485, 439, 0, 1},
        {"down inside its right edge", 495, 439, 0, 1},  {"down on its right edge", 496, 439, 0, 0},
        {"up on its left edge", 484, 348, 0, 4},         {"up inside its left edge", 485, 348, 0, 3},
        {"up inside its right edge", 495, 348, 0, 3},    {"up on its right edge", 496, 348, 0, 4},
    };
    EnterWithSaves(15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetScreen(kScreenFileSelect);
        ClickDelay = 1;
        if (c.Y == 348) ScrollTop = 4; // room to go up
        Click(c.X, c.Y);
        Click(c.X, c.Y);
        EXPECT_EQ(SelectedRow, c.Row);
        EXPECT_EQ(ScrollTop, c.Top);
    }
}

// The tenth row is the last the list shows: it chooses the tenth entry of a list of ten, the
// last entry of a list scrolled to its end, and nothing where the list ends at nine.
TEST_F(FileSelect, TheLastRowChoosesTheLastEntryShown) {
    struct Case {
        const char* Name;
        int Entries;
        int Scroll;
        int Row;
        const char* Chosen;
    };
    const Case cases[] = {
        {"nine entries", 9, 0, 0, "s00"},
        {"ten entries", 10, 0, 9, "s09"},
        {"fifteen scrolled to the end", 15, 5, 9, "s14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Root() + "Save");
        EnterWithSaves(c.Entries);
        ASSERT_EQ(FileList->Count(), c.Entries);
        ScrollTop = c.Scroll;
        Click(350, 433); // inside row 9's band: y 429 to 437
        EXPECT_EQ(SelectedRow, c.Row);
        EXPECT_EQ(SelectedName, c.Chosen);
    }
}

TEST_F(FileSelect, TenEntriesNeverScroll) {
    EnterWithSaves(10);
    for (int i = 0; i < 6; ++i) Click(490, 439);
    EXPECT_EQ(ScrollTop, 0);
}

// The bar is the scrolled part of the list: one pixel down per entry scrolled, one shorter per
// entry beyond ten, all of it from 87 entries on.
TEST_F(FileSelect, TheScrollBarShowsWhereTheListStands) {
    struct Case {
        const char* Name;
        int Count, Top;
        std::pair<int, int> Rows; // first and last row drawn, -1 for none
    };
    const Case cases[] = {
        {"five entries", 5, 0, {352, 427}},        {"eleven at the end", 11, 1, {353, 428}},
        {"fifteen at the top", 15, 0, {352, 423}}, {"fifteen half way", 15, 2, {354, 425}},
        {"fifteen at the end", 15, 5, {357, 428}}, {"ninety", 90, 40, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Root() + "Save");
        EnterWithSaves(c.Count);
        ASSERT_EQ(FileList->Count(), c.Count);
        ScrollTop = c.Top;
        MousePos = {700, 100}; // the cursor away from the bar
        Tick();
        EXPECT_EQ(BarSpan(true, 490, 300, 480), c.Rows);
        if (c.Rows.first >= 0) {
            EXPECT_EQ(BarSpan(false, c.Rows.first + 1, 440, 540), std::make_pair(484, 497));
        }
    }
}

// OK takes its whole box, edges included; in a custom game it asks for the character's name
// first, and the game starts in the tick after a name has been taken.
TEST_F(FileSelect, OkTakesItsEdgesAndACustomScenarioAsksForANameFirst) {
    struct Case {
        const char* Name;
        int X, Y;
        bool Opens;
    };
    const Case cases[] = {
        {"left edge", 372, 460, true},    {"left of it", 371, 460, false}, {"right edge", 425, 460, true},
        {"right of it", 426, 460, false}, {"top edge", 398, 450, true},    {"above it", 398, 449, false},
        {"bottom edge", 398, 475, true},  {"below it", 398, 476, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CustomMode = true;
        ContinueMode = false;
        NameEntryOpen = false;
        PlayerName.clear();
        SetScreen(kScreenFileSelect);
        Tick();
        ASSERT_NE(FileList, nullptr);
        ASSERT_GT(FileList->Count(), 0) << "the game's own scenarios are listed";
        plat::AudioRecord.Calls.clear();
        Click(c.X, c.Y);
        EXPECT_EQ(NameEntryOpen, c.Opens);
        EXPECT_EQ(Clicks(), c.Opens ? 1 : 0);
        EXPECT_EQ(Current(), kScreenFileSelect) << "no game without a name";
    }
    NameEntryOpen = false;
    PlayerName = "Hero";
    Tick();
    EXPECT_EQ(Current(), kScreenGame);
    EXPECT_TRUE(CustomMode);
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
