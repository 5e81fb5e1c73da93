/*
 * Draws the HUD, the death texts, the pause menu and the developer overlay one frame at a time and
 * checks the pixels they leave. Each test sets the global game state first, draws between
 * BeginFrame and EndScene on a grey ground, and then looks for known colours at known places. Some
 * of the drawing calls also act: the pause menu answers clicks and the survival death text ends
 * the game, so those tests set their state again before the next frame and check it afterwards.
 */
#include "tests/engine/EngineFixture.h"

#include "character/GameConst.h"
#include "character/SkillTree.h"
#include "engine/ImageList.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <string>
#include <utility>

namespace zen::test {
namespace {

// Dark enough that adding the slate overflows no byte: the sum is 0x9D877B, which tells a box
// blended over the ground from a bar painted opaque in plain 0x8D776B.
constexpr plat::TColor kGrey = 0x101010;
constexpr plat::TColor kSlate = 0x8D776B;

// The HUD's pictures in plain colours, fonts of square glyphs (small 3, big 6 pixels) and a
// grey background, so every element can be found by its colour.
class HudTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadFonts(3, 6);
        int index = 0;
        for (const auto& [name, w, h] : {std::tuple{"status", 133, 73}, std::tuple{"status2", 30, 40},
                                         std::tuple{"skillselect", 84, 40}}) {
            listMain.Add(new plat::TAGFImage(MakeImage(w, h, {0x202020})));
            // The name takes the same index as its picture in listMain, so the two must be added
            // in step.
            ImageNamesMain[static_cast<std::size_t>(index++)] = name;
        }
        AddClickWave();
        ResetCharacterBlock();
        ResetScreens();
        Player.Life = 100;
        Energy = 42;
        Stamina = 26;
        Ammo = 30;
        // Skill 0 is an empty slot, so a test that wants a code or a frame has to fill the slots
        // itself.
        QuickSkillA = QuickSkillB = 0;
        PauseMenuOpen = false;
    }
    // Runs one drawing call in a frame of its own. The grey start wipes the case before, so a
    // pixel found afterwards comes from this call alone.
    template <typename Draw> void Frame(Draw draw) {
        BeginFrame(kGrey);
        draw();
        draw_.EndScene();
    }
    void DrawHudFrame() {
        Frame([] { DrawHUD(); });
    }
    // Inside the first glyph of a text centred on x.
    int FirstGlyph(const std::string& text, int x, const plat::TPowerFont& font) const {
        return x - font.TextWidth(text) / 2 + 1;
    }
    // The first and last columns of row y in [from, to) whose colour is `color`.
    std::pair<int, int> Span(int y, plat::TColor color, int from, int to) const {
        // Both ends stay -1 when the colour is missing. Gaps between the ends go unnoticed, which
        // is what lets a whole text count as one span.
        int first = -1, last = -1;
        for (int x = from; x < to; ++x)
            if (Pixel(x, y) == color) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    // The parameter of Frame hides the global draw, so the frame is closed through this second
    // name.
    plat::TPowerDraw& draw_ = draw;
};

TEST_F(HudTest, TheExperienceBarRoundsHalfToEven) {
    struct Case {
        int Experience, Next, Width;
    };
    // The width is 100 x Experience / Next, rounded: 1 of 200 is 0.5 and gives 0, 3 of 200 is 1.5
    // and gives 2, 5 of 200 is 2.5 and gives 2 again, 7 of 200 is 3.5 and gives 4.
    const Case cases[] = {
        {150, 300, 50}, {1, 300, 0}, {299, 300, 100}, {1, 200, 0}, {3, 200, 2},
        {5, 200, 2},    {7, 200, 4}, {0, 300, 0},     {25, 0, 0}, // a damaged save's 0 shows no bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Experience) + " of " + std::to_string(c.Next));
        Experience = c.Experience;
        NextLevelExp = c.Next;
        DrawHudFrame();
        constexpr int kRow = 550; // under the label, inside the bar
        EXPECT_EQ(Pixel(171, kRow), kSlate + kGrey) << "the box adds its slate";
        if (c.Width > 0) {
            // The bar starts at column 172, so a width of 50 ends at 221 and column 222 must show
            // the box again.
            EXPECT_EQ(Pixel(172 + c.Width - 1, kRow), kSlate) << "the bar paints it opaque";
        }
        EXPECT_EQ(Pixel(172 + c.Width, kRow), kSlate + kGrey);
    }
}

// Every text of the bar at its place: a text centred on X starts at X - width / 2 and its
// square glyphs reach width - 2 further, in its own colour from its top row.
TEST_F(HudTest, EveryTextOfTheBarAtItsPlaceInItsColour) {
    // Without a free point LEVEL UP would not be drawn and its case would find nothing.
    FreePoints = 20;
    QuickSkillA = 6; // "Ra"
    QuickSkillB = 7; // "WP"
    DrawHudFrame();
    struct Case {
        const char* Name;
        std::string Text;
        int X, Y, Font;
        plat::TColor Color;
        int From, To; // the columns searched for the colour
    };
    // Both skill codes are black and share row 567, so their searches are split at column 222;
    // over the whole row they would merge into one span.
    const Case cases[] = {
        {"ammunition", "30", 148, 561, kBigFont, 0xFFFFFF, 0, 800},
        {"stamina", "26", 15, 506, kBigFont, 0x00A8A8, 0, 800},
        {"health", "100", 41, 553, kBigFont, 0x0321AF, 0, 800},
        {"energy", "42", 106, 561, kBigFont, 0xFF8000, 0, 800},
        {"level up", "LEVEL UP", 750, 575, kBigFont, 255, 0, 800},
        {"ammo label", "Ammo", 148, 554, kSmallFont, 0xFFFFFF, 0, 800},
        {"stamina label", "Stamina", 18, 499, kSmallFont, 0xFFFFFF, 0, 800},
        {"experience label", "Experience", 221, 535, kBigFont, 0, 0, 800},
        {"quick skill A", "Ra", 201, 567, kBigFont, 0, 180, 222},
        {"quick skill B", "WP", 242, 567, kBigFont, 0, 222, 264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const plat::TPowerFont& font = c.Font == kBigFont ? fontBig : fontSmall;
        // The two glyphs of "30" are 14 wide together, so about 148 they start at 141 and end at
        // 153.
        const int left = c.X - font.TextWidth(c.Text) / 2;
        EXPECT_EQ(Span(c.Y, c.Color, c.From, c.To), std::make_pair(left, left + font.TextWidth(c.Text) - 2));
        EXPECT_NE(Pixel(left, c.Y - 1), c.Color) << "nothing of it above its top";
    }
}

// Each slot shows the code of its own skill, and an empty slot shows nothing.
TEST_F(HudTest, EachQuickSlotShowsItsOwnSkillsCode) {
    struct Case {
        const char* Name;
        int A, B;
        bool ShownA, ShownB;
    };
    const Case cases[] = {{"only A", 6, 0, true, false}, {"only B", 0, 7, false, true}};
    // What Span returns for a slot that draws no code.
    const std::pair<int, int> none{-1, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QuickSkillA = c.A;
        QuickSkillB = c.B;
        DrawHudFrame();
        // A code 14 wide about 201 starts at 194 and ends 12 columns further, at 206; about 242
        // the same sum gives 235 and 247.
        EXPECT_EQ(Span(567, 0, 180, 222), c.ShownA ? std::make_pair(194, 206) : none)
            << "two glyphs about 201";
        EXPECT_EQ(Span(567, 0, 222, 264), c.ShownB ? std::make_pair(235, 247) : none)
            << "two glyphs about 242";
    }
}

// The pictures of the bar at their places, each found by its corner and the pixel past it.
TEST_F(HudTest, ThePicturesOfTheBarAtTheirPlaces) {
    DrawHudFrame();
    struct Case {
        const char* Name;
        int X, Y;
        plat::TColor Color;
    };
    // A far edge is the start plus the size less 1: status, 133 x 73 at (0, 527), ends at (132,
    // 599). The picture status2 is drawn twice, and the right end of its high copy is tried at row
    // 510 because from row 527 on the status picture lies there too.
    const Case cases[] = {
        {"status top-left", 0, 527, 0x202020},         {"status above", 0, 526, kGrey},
        {"status bottom-right", 132, 599, 0x202020},   {"right of status", 133, 540, kGrey},
        {"status2 low top-left", 133, 560, 0x202020},  {"status2 low above", 133, 559, kGrey},
        {"status2 low right end", 162, 599, 0x202020}, {"right of status2 low", 163, 580, kGrey},
        {"status2 high top-left", 3, 505, 0x202020},   {"left of status2 high", 2, 505, kGrey},
        {"above status2 high", 3, 504, kGrey},         {"status2 high right end", 32, 510, 0x202020},
        {"right of status2 high", 33, 510, kGrey},     {"skillselect top-left", 180, 560, 0x202020},
        {"left of skillselect", 179, 580, kGrey},      {"above skillselect", 180, 559, kGrey},
        {"skillselect right end", 263, 599, 0x202020}, {"right of skillselect", 264, 580, kGrey},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.X, c.Y), c.Color) << c.Name;
}

// The box adds slate to the picture, its outline adds green on top of that (saturated), and
// the bar inside paints slate opaque.
TEST_F(HudTest, TheExperienceBoxItsFrameAndItsBar) {
    Experience = 150;
    NextLevelExp = 300;
    DrawHudFrame();
    // By bytes: 8D + 10 + 40 is DD, 77 + 10 + 80 passes FF and is held there, 6B + 10 + 00 is 7B.
    constexpr plat::TColor kFramed = 0xDDFF7B; // 0x8D776B + 0x101010 + 0x408000, each byte held to FF
    struct Case {
        const char* Name;
        int X, Y;
        plat::TColor Color;
    };
    // The top side is tried at column 175, left of the black "Experience" label that starts on the
    // same row 535. Half the experience makes the bar 50 wide, so it covers columns 172 to 221.
    const Case cases[] = {
        {"left side of the frame", 170, 545, kFramed},
        {"right side", 273, 545, kFramed},
        {"bottom side", 200, 558, kFramed},
        {"top side", 175, 535, kFramed},
        {"box inside the frame", 171, 545, kSlate + kGrey},
        {"below the box", 200, 559, kGrey},
        {"first column of the bar", 172, 545, kSlate},
        {"last column of the bar", 221, 550, kSlate},
        {"past the bar", 222, 550, kSlate + kGrey},
        {"row under the bar", 200, 557, kSlate + kGrey},
        {"right of the box", 274, 545, kGrey},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.X, c.Y), c.Color) << c.Name;
}

TEST_F(HudTest, TheLevelUpHintShowsWhileAnyPointIsFree) {
    struct Case {
        int Points;
        bool Shown;
    };
    // One point is enough, while zero and a negative count both hide the hint.
    const Case cases[] = {{20, true}, {1, true}, {0, false}, {-1, false}};
    const int first = 750 - fontBig.TextWidth("LEVEL UP") / 2;
    for (const Case& c : cases) {
        FreePoints = c.Points;
        DrawHudFrame();
        EXPECT_EQ(Pixel(first, 576) == 255, c.Shown) << c.Points << " points";
    }
}

TEST_F(HudTest, TheActiveQuickSkillIsFramed) {
    struct Case {
        const char* Name;
        int A, B, Active;
        bool FrameA, FrameB;
    };
    // In the first and last case ActiveSkill is 0 and so equals an empty slot; the match alone
    // must not draw a frame.
    const Case cases[] = {
        {"both slots empty", 0, 0, 0, false, false}, {"A active", 6, 7, 6, true, false},
        {"B active", 6, 7, 7, false, true},          {"another skill active", 6, 7, 8, false, false},
        {"an empty slot", 0, 7, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QuickSkillA = c.A;
        QuickSkillB = c.B;
        ActiveSkill = c.Active;
        DrawHudFrame();
        // The frame lifts the low byte of the picture's 0x202020 to FF and leaves the others.
        // Columns 183 and 224 are the left sides of the two slots' frames.
        EXPECT_EQ(Pixel(183, 580), c.FrameA ? 0x2020FFu : 0x202020u);
        EXPECT_EQ(Pixel(224, 580), c.FrameB ? 0x2020FFu : 0x202020u);
    }
}

// The frame of quick slot A is the outline of its 38 × 32 box at (183, 563).
TEST_F(HudTest, TheActiveSkillsFrameOutlinesItsWholeBox) {
    // The box covers columns 183 to 220 and rows 563 to 594, since 183 + 38 - 1 is 220 and 563 +
    // 32 - 1 is 594.
    QuickSkillA = ActiveSkill = 6;
    QuickSkillB = 7;
    DrawHudFrame();
    struct Case {
        const char* Name;
        int X, Y;
        bool Framed;
    };
    const Case cases[] = {
        {"left side", 183, 580, true}, {"left of it", 182, 580, false},  {"right side", 220, 580, true},
        {"inside", 219, 580, false},   {"right of it", 221, 580, false}, {"top", 190, 563, true},
        {"above it", 190, 562, false}, {"bottom", 190, 594, true},       {"under it", 190, 595, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.X, c.Y), c.Framed ? 0x2020FFu : 0x202020u) << c.Name;
}

TEST_F(HudTest, TheSurvivalTimeShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int Seconds;
        const char* Time;
    };
    // Only the seconds are padded: 125 is 2 x 60 + 5 and reads 2:05, while 610 gives 10:10 with
    // the minutes as they are.
    const Case cases[] = {{125, "2:05"}, {10, "0:10"},   {9, "0:09"},
                          {60, "1:00"},  {610, "10:10"}, {0, "0:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(SurvivalDeathText(c.Seconds),
                  std::string("YOU TRIED TO SURVIVE FOR ") + c.Time + " MINUTES!");
}

TEST_F(HudTest, DeathTextsOfBothModes) {
    SurvivalMode = true;
    SurvivalRunning = true;
    SurvivedSeconds = 125;
    Frame([] { DrawDeathTexts(); });
    const std::string survival = SurvivalDeathText(125);
    EXPECT_EQ(Extent(351, 0x0D0D8A),
              std::make_pair(400 - fontBig.TextWidth(survival) / 2,
                             400 - fontBig.TextWidth(survival) / 2 + fontBig.TextWidth(survival) - 2));
    EXPECT_FALSE(SurvivalRunning) << "the survival game is over";

    SurvivalMode = false;
    // The survival frame has just cleared this flag, so it is set again to show that the
    // campaign's texts leave it alone.
    SurvivalRunning = true;
    Frame([] { DrawDeathTexts(); });
    const std::pair<int, const char*> lines[] = {{272, "YOU ARE DEAD!"},
                                                 {292, "PRESS \"ESC\" TO RETURN TO MENU"},
                                                 {312, "PRESS \"Space\" TO LOAD GAME"}};
    for (const auto& [y, text] : lines) {
        SCOPED_TRACE(text);
        const int width = fontBig.TextWidth(text);
        // Read one row below each text's top, where the glyphs are solid; the colour differs from
        // the survival text's.
        EXPECT_EQ(Extent(y + 1, 0x0321AF), std::make_pair(400 - width / 2, 400 - width / 2 + width - 2));
    }
    EXPECT_TRUE(SurvivalRunning);
}

TEST_F(HudTest, PauseWordsAreHoveredOnTheirEdgesAndHighlighted) {
    PauseMenuOpen = true;
    struct Case {
        const char* Name;
        const char* Word;
        int Top;
        int Dx, Dy; // from the word's left and top; Dx or Dy 99 stand for its width or height
        bool Hovered;
    };
    const Case cases[] = {
        {"RETURN top-left corner", "RETURN", 292, 0, 0, true},
        {"RETURN bottom-right corner", "RETURN", 292, 99, 99, true},
        {"left of RETURN", "RETURN", 292, -1, 3, false},
        {"right of RETURN", "RETURN", 292, 100, 3, false},
        {"above RETURN", "RETURN", 292, 5, -1, false},
        {"below RETURN", "RETURN", 292, 5, 100, false},
        {"QUIT top-left corner", "QUIT", 315, 0, 0, true},
        {"QUIT bottom-right corner", "QUIT", 315, 99, 99, true},
        {"left of QUIT", "QUIT", 315, -1, 3, false},
        {"right of QUIT", "QUIT", 315, 100, 3, false},
        {"above QUIT", "QUIT", 315, 5, -1, false},
        {"below QUIT", "QUIT", 315, 5, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int w = fontBig.TextWidth(c.Word);
        const int h = fontBig.TextHeight(c.Word);
        // The hover area starts at (800 - w) / 2 but the word is drawn from 400 - w / 2. The two
        // agree for an even width; for an odd one the area starts a column further left.
        const int left = (800 - w) / 2;
        // Turns 99 into the full size and 100 into one more. The full size is already one past the
        // last column or row and still counts as hovered, so the first miss is at size + 1.
        auto offset = [](int d, int size) { return d == 99 ? size : d == 100 ? size + 1 : d; };
        MousePos = {left + offset(c.Dx, w), c.Top + offset(c.Dy, h)};
        Frame([] { DrawPauseMenu(); });
        const int highlight = 398 - w / 2 + 1;
        // The word starts at Top, so at Top - 2 only the highlight can show its colour.
        EXPECT_EQ(Pixel(highlight, c.Top - 2) == 0xA28279, c.Hovered)
            << "the highlight two pixels up and left";
        // The glyphs are 6 high: the word ends at Top + 5 and the highlight, drawn two rows
        // higher, at Top + 3, so this row shows the word whether it is hovered or not.
        EXPECT_EQ(Pixel(400 - w / 2 + 1, c.Top + 5), 0x71564Fu) << "the word itself, below its highlight";
    }
    EXPECT_EQ(Pixel(361, 330), 0x8D776B + kGrey) << "the box";
    EXPECT_EQ(Pixel(361, 336), 0xDDFF7Bu) << "its outline, added on top and saturated";
}

// The pause menu's box adds slate over (360, 290) to (439, 336) and its outline adds green.
TEST_F(HudTest, ThePauseBoxAndItsOutlineAtTheirEdges) {
    PauseMenuOpen = true;
    // Away from both words, so that no highlight covers the top edge of the box.
    MousePos = {100, 100};
    Frame([] { DrawPauseMenu(); });
    constexpr plat::TColor kFramed = 0xDDFF7B, kFilled = kSlate + kGrey;
    struct Case {
        const char* Name;
        int X, Y;
        plat::TColor Color;
    };
    const Case cases[] = {
        {"left side", 360, 300, kFramed},  {"left of it", 359, 300, kGrey},  {"inside", 361, 300, kFilled},
        {"right side", 439, 300, kFramed}, {"right of it", 440, 300, kGrey}, {"top", 365, 290, kFramed},
        {"above it", 365, 289, kGrey},     {"bottom", 365, 336, kFramed},    {"under it", 365, 337, kGrey},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.X, c.Y), c.Color) << c.Name;
}

// QUIT leaves the game for the main menu, with the click's sound and the debounce restarted.
TEST_F(HudTest, AClickOnQuitReturnsToTheMenu) {
    TMainForm mainForm;
    // The menu reaches the form through this global, so a local one is put in its place to watch
    // the change of screen.
    MainForm = &mainForm;
    mainForm.CurrentScreen = kScreenGame;
    PauseMenuOpen = true;
    Clicked = true;
    // The lowest delay at which the menu takes a click; at 10 it is still ignored.
    ClickDelay = 11;
    MousePos = {(800 - fontBig.TextWidth("QUIT")) / 2, 315};
    Frame([] { DrawPauseMenu(); });
    EXPECT_EQ(mainForm.CurrentScreen, kScreenMainMenu);
    EXPECT_EQ(CallsOf("Play", "click"), 1);
    EXPECT_EQ(ClickDelay, 0);
    // The local form dies with this test, so the pointer must go back to the fixture's. The checks
    // above are EXPECTs, which carry on after a failure and so still reach this line.
    MainForm = &form;
}

TEST_F(HudTest, APauseClickNeedsTheButtonReleasedAndTheDebounce) {
    const int w = fontBig.TextWidth("RETURN");
    struct Case {
        const char* Name;
        bool Clicked;
        int Delay;
        bool OnReturn;
        bool Closed;
    };
    const Case cases[] = {
        {"clicked after 11 ticks", true, 11, true, true},
        {"clicked after 10 ticks", true, 10, true, false},
        {"held, not clicked", false, 50, true, false},
        {"clicked beside the words", true, 50, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, or the click of an earlier one would be counted again.
        plat::AudioRecord.Calls.clear();
        PauseMenuOpen = true;
        Clicked = c.Clicked;
        ClickDelay = c.Delay;
        MousePos = c.OnReturn ? plat::TPoint{(800 - w) / 2 + 2, 295} : plat::TPoint{300, 400};
        Frame([] { DrawPauseMenu(); });
        EXPECT_EQ(PauseMenuOpen, !c.Closed);
        EXPECT_EQ(CallsOf("Play", "click"), c.Closed ? 1 : 0);
        // A click that is taken restarts the delay at 0. One that is not leaves it as it was:
        // drawing the menu does not count the delay up itself.
        EXPECT_EQ(ClickDelay, c.Closed ? 0 : c.Delay);
    }
}

TEST_F(HudTest, TheDeveloperOverlayCountsWhatTheFrameDrewSoFar) {
    FPS = 33;
    WorldOffsetX = -120;
    WorldOffsetY = 45;
    BeginFrame(kGrey);
    // Seven primitives to be counted, placed far from the overlay's lines in the top-left corner.
    for (int i = 0; i < 7; ++i) draw.FillRect(plat::Bounds(600, 500, 5, 5), 0, 0);
    DrawDevOverlay();
    draw.EndScene();
    const std::string fps = "FPS:33";
    // The count is taken after the FPS line and before its own: 7 rectangles and the 6 glyphs of
    // "FPS:33" make 13.
    const std::string primitives = "PrimitiveCount:" + std::to_string(7 + static_cast<int>(fps.size()));
    const std::string world = "World X:-120 Y:45";
    // The lines start at rows 2, 12 and 22, and each is read one row lower, inside its glyphs.
    int y = 2;
    for (const std::string& line : {fps, primitives, world}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Extent(y + 1, 0xA28279), std::make_pair(2, 2 + fontSmall.TextWidth(line) - 2));
        y += 10;
    }
}

} // namespace
} // namespace zen::test
