#include "tests/engine/EngineFixture.h"

#include "character/GameConst.h"
#include "character/SkillTree.h"
#include "engine/ImageList.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <string>

namespace zen::test {
namespace {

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
            ImageNamesMain[static_cast<std::size_t>(index++)] = name;
        }
        AddClickWave();
        ResetCharacterBlock();
        ResetScreens();
        Player.Life = 100;
        Energy = 42;
        Stamina = 26;
        Ammo = 30;
        QuickSkillA = QuickSkillB = 0;
        PauseMenuOpen = false;
    }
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
    plat::TPowerDraw& draw_ = draw;
};

TEST_F(HudTest, TheExperienceBarRoundsHalfToEven) {
    struct Case {
        int Experience, Next, Width;
    };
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
            EXPECT_EQ(Pixel(172 + c.Width - 1, kRow), kSlate) << "the bar paints it opaque";
        }
        EXPECT_EQ(Pixel(172 + c.Width, kRow), kSlate + kGrey);
    }
}

TEST_F(HudTest, TheValuesShowInTheirColours) {
    FreePoints = 20;
    DrawHudFrame();
    struct Case {
        const char* Name;
        std::string Text;
        int X, Y, Font;
        plat::TColor Color;
    };
    const Case cases[] = {
        {"ammunition", "30", 148, 561, kBigFont, 0xFFFFFF},
        {"stamina", "26", 15, 506, kBigFont, 0x00A8A8},
        {"health", "100", 41, 553, kBigFont, 0x0321AF},
        {"energy", "42", 106, 561, kBigFont, 0xFF8000},
        {"level up", "LEVEL UP", 750, 575, kBigFont, 255},
        {"ammo label", "Ammo", 148, 554, kSmallFont, 0xFFFFFF},
        {"stamina label", "Stamina", 18, 499, kSmallFont, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const plat::TPowerFont& font = c.Font == kBigFont ? fontBig : fontSmall;
        EXPECT_EQ(Pixel(FirstGlyph(c.Text, c.X, font), c.Y + 1), c.Color);
    }
    EXPECT_EQ(Pixel(10, 590), 0x202020u) << "the status picture at (0, 527)";
    FreePoints = 0;
    DrawHudFrame();
    EXPECT_EQ(Pixel(FirstGlyph("LEVEL UP", 750, fontBig), 576), kGrey) << "no hint without points";
}

TEST_F(HudTest, TheActiveQuickSkillIsFramed) {
    struct Case {
        const char* Name;
        int A, B, Active;
        bool FrameA, FrameB;
    };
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
        EXPECT_EQ(Pixel(183, 580), c.FrameA ? 0x2020FFu : 0x202020u);
        EXPECT_EQ(Pixel(224, 580), c.FrameB ? 0x2020FFu : 0x202020u);
    }
}

TEST_F(HudTest, TheSurvivalTimeShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int Seconds;
        const char* Time;
    };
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
    SurvivalRunning = true;
    Frame([] { DrawDeathTexts(); });
    const std::pair<int, const char*> lines[] = {{272, "YOU ARE DEAD!"},
                                                 {292, "PRESS \"ESC\" TO RETURN TO MENU"},
                                                 {312, "PRESS \"Space\" TO LOAD GAME"}};
    for (const auto& [y, text] : lines) {
        SCOPED_TRACE(text);
        const int width = fontBig.TextWidth(text);
        EXPECT_EQ(Extent(y + 1, 0x0321AF), std::make_pair(400 - width / 2, 400 - width / 2 + width - 2));
    }
    EXPECT_TRUE(SurvivalRunning);
}

TEST_F(HudTest, PauseWordsAreHoveredOnTheirEdgesAndHighlighted) {
    PauseMenuOpen = true;
    const int w = fontBig.TextWidth("RETURN");
    const int h = fontBig.TextHeight("RETURN");
    const int left = (800 - w) / 2;
    struct Case {
        const char* Name;
        int X, Y;
        bool Hovered;
    };
    const Case cases[] = {
        {"top-left corner", left, 292, true}, {"bottom-right corner", left + w, 292 + h, true},
        {"left of it", left - 1, 295, false}, {"right of it", left + w + 1, 295, false},
        {"above it", left + 5, 291, false},   {"below it", left + 5, 292 + h + 1, false},
    };
    const int highlight = 398 - w / 2 + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MousePos = {c.X, c.Y};
        Frame([] { DrawPauseMenu(); });
        EXPECT_EQ(Pixel(highlight, 290) == 0xA28279, c.Hovered) << "the highlight two pixels up and left";
    }
    EXPECT_EQ(Pixel(400 - w / 2 + 1, 295), 0x71564Fu) << "the word itself";
    EXPECT_EQ(Pixel(361, 330), 0x8D776B + kGrey) << "the box";
    EXPECT_EQ(Pixel(361, 336), 0xDDFF7Bu) << "its outline, added on top and saturated";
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
        plat::AudioRecord.Calls.clear();
        PauseMenuOpen = true;
        Clicked = c.Clicked;
        ClickDelay = c.Delay;
        MousePos = c.OnReturn ? plat::TPoint{(800 - w) / 2 + 2, 295} : plat::TPoint{300, 400};
        Frame([] { DrawPauseMenu(); });
        EXPECT_EQ(PauseMenuOpen, !c.Closed);
        EXPECT_EQ(CallsOf("Play", "click"), c.Closed ? 1 : 0);
        EXPECT_EQ(ClickDelay, c.Closed ? 0 : c.Delay);
    }
}

TEST_F(HudTest, TheDeveloperOverlayCountsWhatTheFrameDrewSoFar) {
    FPS = 33;
    WorldOffsetX = -120;
    WorldOffsetY = 45;
    BeginFrame(kGrey);
    for (int i = 0; i < 7; ++i) draw.FillRect(plat::Bounds(600, 500, 5, 5), 0, 0);
    DrawDevOverlay();
    draw.EndScene();
    const std::string fps = "FPS:33";
    const std::string primitives = "PrimitiveCount:" + std::to_string(7 + static_cast<int>(fps.size()));
    const std::string world = "World X:-120 Y:45";
    int y = 2;
    for (const std::string& line : {fps, primitives, world}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Extent(y + 1, 0xA28279), std::make_pair(2, 2 + fontSmall.TextWidth(line) - 2));
        y += 10;
    }
}

} // namespace
} // namespace zen::test
