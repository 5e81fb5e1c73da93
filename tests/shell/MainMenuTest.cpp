/*
 * Plays the main menu through whole program ticks: a case puts the menu in a known state, clicks
 * or hovers at a point, and then reads what the tick left behind. What is read is the current
 * screen, the click count, ClickDelay, the opened addresses and pixels of the back buffer. Points
 * on both sides of an edge pin down the button zones to the pixel. The order of work inside a tick
 * shows in the values ClickDelay ends with.
 */
#include "shell/MainMenu.h"
#include "game/Dialogs.h"

#include "character/SaveGame.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "shell/Hud.h"
#include "tests/shell/MenusFixture.h"

namespace zen::test {
namespace {

class MainMenu : public MenusRun {
protected:
    // Back on the menu, ready to take a button.
    void OnMenu() {
        // Entering the menu starts ClickDelay from zero, so the count has to be raised after
        // SetScreen, not before it.
        SetScreen(kScreenMainMenu);
        ClickDelay = kMenuClickDelay;
        // The record is emptied so that the Clicks() expectations of 1 or 0 concern a single case.
        plat::AudioRecord.Calls.clear();
    }
};

TEST_F(MainMenu, EachButtonLeadsToItsScreen) {
    struct Case {
        const char* Name;
        int X;
        int Y;
        int Screen;
        bool Continue;
    };
    // With the misses in the next test these points fix the zones, edges included: columns 339 to
    // 458, and rows 328 to 354, 357 to 383, 386 to 412 and 415 to 441. A row expecting false right
    // after a CONTINUE row shows that ContinueMode does not stick.
    const Case cases[] = {
        {"NEW GAME", 398, 340, kScreenNewGame, false},
        {"NEW GAME, top left", 339, 328, kScreenNewGame, false},
        {"CONTINUE", 398, 370, kScreenFileSelect, true},
        {"CONTINUE, bottom", 458, 383, kScreenFileSelect, true},
        {"OPTIONS", 398, 399, kScreenOptions, false},
        {"CREDITS", 398, 428, kScreenCredits, false},
        {"CREDITS, bottom", 339, 441, kScreenCredits, false},
        {"NEW GAME, bottom right", 458, 354, kScreenNewGame, false},
        {"CONTINUE, top", 339, 357, kScreenFileSelect, true},
        {"OPTIONS, top", 339, 386, kScreenOptions, false},
        {"OPTIONS, bottom right", 458, 412, kScreenOptions, false},
        {"CREDITS, top right", 458, 415, kScreenCredits, false},
    };
    for (const Case& c : cases) {
        OnMenu();
        Click(c.X, c.Y);
        EXPECT_EQ(Current(), c.Screen) << c.Name;
        EXPECT_EQ(ContinueMode, c.Continue) << c.Name;
        EXPECT_EQ(Clicks(), 1) << c.Name;
    }
}

TEST_F(MainMenu, PointsBesideTheButtonsHitNothing) {
    struct Case {
        const char* Name;
        int X;
        int Y;
    };
    // These points lie one pixel outside an edge or in the two-row gaps. Rows 355 and 356, for
    // example, separate NEW GAME, ending at 354, from CONTINUE, starting at 357.
    const Case cases[] = {
        {"left of NEW GAME", 338, 340}, {"right of NEW GAME", 459, 340}, {"under NEW GAME", 398, 355},
        {"above CONTINUE", 398, 356},   {"above NEW GAME", 398, 327},    {"under QUIT", 398, 510},
        {"under CONTINUE", 398, 384},   {"above OPTIONS", 398, 385},     {"under OPTIONS", 398, 413},
        {"above CREDITS", 398, 414},    {"under CREDITS", 398, 442},     {"above WEB SITE", 398, 443},
        {"under WEB SITE", 398, 471},   {"above QUIT", 398, 472},        {"left of QUIT", 338, 490},
        {"right of WEB SITE", 459, 450}};
    for (const Case& c : cases) {
        OnMenu();
        Click(c.X, c.Y);
        EXPECT_EQ(Current(), kScreenMainMenu) << c.Name;
        EXPECT_FALSE(plat::Application.Terminated()) << c.Name;
        EXPECT_EQ(Clicks(), 0) << c.Name;
    }
}

// A click takes two ticks, one with the button down and one that sees the release. From 8 the
// release is judged at 9 and refused, and the count goes on to 10; the next release is judged at
// 11 and accepted.
TEST_F(MainMenu, AButtonWaitsForTenTicksOfTheMenu) {
    SetScreen(kScreenMainMenu);
    for (int tick = 0; tick < 8; ++tick) Tick();
    EXPECT_EQ(ClickDelay, 8);
    Click(398, 340);
    EXPECT_EQ(Current(), kScreenMainMenu) << "the click came at 9";
    EXPECT_EQ(ClickDelay, 10);
    Click(398, 340);
    EXPECT_EQ(Current(), kScreenNewGame) << "the click came at 11";
    EXPECT_EQ(ClickDelay, 1) << "cleared, then the menu's tick still counted";
}

// The box's OK point at row 320 lies above the first button zone, which starts at 328, so closing
// the box cannot be mistaken for a menu click. The click that closes it also clears ClickDelay,
// hence the wait before the button works again.
TEST_F(MainMenu, AnOpenMessageBoxHoldsTheButtons) {
    OnMenu();
    MessageBoxOpen = true;
    MessageTitle = "Map not found!";
    Click(398, 340);
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_TRUE(MessageBoxOpen);
    Click(398, 320);
    EXPECT_FALSE(MessageBoxOpen) << "its OK closes it";
    EXPECT_EQ(ClickDelay, 0) << "the box comes after the menu's count";
    WaitForClickDelay(kMenuClickDelay);
    Click(398, 340);
    EXPECT_EQ(Current(), kScreenNewGame);
}

// The two buttons that end the program show on their zones' edges what a click there takes:
// the highlight, which lies a row below the top of each zone.
TEST_F(MainMenu, WebSiteAndQuitAreHoveredToTheEdgesOfTheirZones) {
    struct Case {
        const char* Name;
        int X, Y;
        int HighlightRow; // a row inside the highlight of the button the point belongs to
        bool Hovered;
    };
    const Case cases[] = {
        {"WEB SITE, top left", 339, 444, 450, true},
        {"above WEB SITE", 339, 443, 450, false},
        {"WEB SITE, bottom right", 458, 470, 450, true},
        {"under WEB SITE", 458, 471, 450, false},
        {"right of WEB SITE", 459, 450, 450, false},
        {"QUIT, top left", 339, 473, 480, true},
        {"above QUIT", 339, 472, 480, false},
        {"QUIT, bottom right", 458, 509, 480, true},
        {"left of QUIT", 338, 490, 480, false},
    };
    // Column 452 lies inside the zones' 339 to 458; the same column is compared with the cursor
    // away and with it at the tested point.
    const auto pixel = [this](int y) { return form->PowerDraw.BackBuffer().At(452, y); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OnMenu();
        // The plain colour is taken anew with the cursor far from the buttons, so a highlight from
        // the case before cannot pass for the background.
        MousePos = {100, 100};
        Tick();
        const plat::TColor plain = pixel(c.HighlightRow);
        MousePos = {c.X, c.Y};
        Tick();
        EXPECT_EQ(pixel(c.HighlightRow) != plain, c.Hovered);
    }
}

// The click's first tick presents a frame as usual. The second sees the release, clears
// ClickDelay, opens the address and leaves the tick early, so neither the count nor the frame
// follows.
TEST_F(MainMenu, WebSiteOpensOurAddressAndEndsTheProgram) {
    OnMenu();
    const int presented = backend.PresentCount;
    Click(398, 446);
    ASSERT_EQ(backend.OpenedUrls.size(), 1u);
    EXPECT_EQ(backend.OpenedUrls[0], kPublisherWebSite);
    EXPECT_EQ(backend.OpenedUrls[0].rfind("https://", 0), 0u);
    EXPECT_TRUE(plat::Application.Terminated());
    EXPECT_EQ(ClickDelay, 0) << "the rest of the tick did not count";
    EXPECT_EQ(backend.PresentCount, presented + 1) << "the clicking tick presents no frame";
}

// Starting from 40, the tick with the button down makes 41 and the one with the release makes 42,
// which shows that QUIT neither clears the count nor cuts the tick short.
TEST_F(MainMenu, QuitEndsTheProgramAndKeepsTheCount) {
    OnMenu();
    ClickDelay = 40;
    Click(398, 509);
    EXPECT_TRUE(plat::Application.Terminated());
    EXPECT_EQ(ClickDelay, 42) << "QUIT does not clear it, and the tick goes on";
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(backend.OpenedUrls.empty());
}

// The highlights sit where the buttons' pictures are, not always on their zones' tops.
// On the pause menu RETURN only closes the menu, QUIT ends the game for the main menu, and a
// click just above QUIT, below RETURN, does neither.
TEST_F(MainMenu, ThePauseMenusQuitEndsTheGameAndReturnOnlyClosesIt) {
    struct Case {
        const char* Name;
        int Y;
        int Screen;
        bool PauseOpen;
    };
    // Rows 314 and 315 are the two sides of QUIT's upper edge. The game is entered again for every
    // case, because the last one leaves it for the main menu.
    const Case cases[] = {
        {"RETURN", 295, kScreenGame, false},
        {"just above QUIT", 314, kScreenGame, true},
        {"QUIT at its top", 315, kScreenMainMenu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CampaignMode = true;
        PlayerName = "hero";
        SetScreen(kScreenGame);
        ASSERT_EQ(Current(), kScreenGame);
        MessageBoxOpen = false; // the map's opening message
        PauseMenuOpen = true;
        // A count of 50 puts the wait for the buttons behind us, so the row alone decides the
        // result.
        ClickDelay = 50;
        Click(400, c.Y);
        EXPECT_EQ(Current(), c.Screen);
        EXPECT_EQ(PauseMenuOpen, c.PauseOpen);
    }
}

TEST_F(MainMenu, HighlightsCoverTheirButtons) {
    struct Case {
        const char* Name;
        int CursorY;
        int FirstRow; // the first row the highlight changes
    };
    // The first four highlights begin on their zones' top rows; WEB SITE at 445 and QUIT at 474
    // begin one row below theirs, 444 and 473.
    const Case cases[] = {{"NEW GAME", 340, 328}, {"CONTINUE", 370, 357}, {"OPTIONS", 399, 386},
                          {"CREDITS", 428, 415},  {"WEB SITE", 450, 445}, {"QUIT", 490, 474}};
    const auto pixel = [this](int y) { return form->PowerDraw.BackBuffer().At(452, y); };
    for (const Case& c : cases) {
        OnMenu();
        MousePos = {100, 100};
        Tick();
        // Two neighbouring rows find the edge: the one above must keep its colour and the first
        // must change, so a highlight shifted by one row fails either way.
        const plat::TColor above = pixel(c.FirstRow - 1), first = pixel(c.FirstRow);
        MousePos = {452 - 40, c.CursorY};
        Tick();
        EXPECT_EQ(pixel(c.FirstRow - 1), above) << c.Name;
        EXPECT_NE(pixel(c.FirstRow), first) << c.Name;
    }
}

// Motion is divided by the mouse sensitivity of 1.5, so 30 gives 20 and -15 gives -10. Added twice
// to 100, that makes 140 and 80.
TEST_F(MainMenu, TheCursorMovesTwiceATick) {
    OnMenu();
    MousePos = {100, 100};
    backend.MoveMouse(30, -15);
    Tick();
    EXPECT_EQ(MousePos, (plat::TPoint{140, 80})) << "the error box and the cursor each add 30/1.5, -15/1.5";
}

} // namespace
} // namespace zen::test
