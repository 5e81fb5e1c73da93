#include "platform/render/PowerFont.h"

#include "platform/render/FontFile.h"
#include "platform/render/PowerDraw.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/VectorWidths.h"

#include <gtest/gtest.h>

using namespace plat;
using zentest::TScratchFolder;

namespace {

TFontGlyph Block(int advance, int offsetX, int offsetY, int width, int height, std::uint8_t alpha = 255) {
    TFontGlyph g;
    g.Advance = advance;
    g.OffsetX = offsetX;
    g.OffsetY = offsetY;
    g.Width = width;
    g.Height = height;
    g.Alpha.assign(static_cast<std::size_t>(width * height), alpha);
    return g;
}

// Known metrics: line height 12; 'A' steps 7 and is a 5×8 block one pixel right and two
// down of the pen; 'i' steps 3; the space steps 4 and has no bitmap; byte $B4 steps 6.
TFontFile KnownFont() {
    TFontFile font;
    font.LineHeight = 12;
    font.Glyphs['A'] = Block(7, 1, 2, 5, 8);
    font.Glyphs['i'] = Block(3, 1, 0, 1, 10);
    font.Glyphs[' '] = Block(4, 0, 0, 0, 0);
    font.Glyphs[0xB4] = Block(6, 0, 0, 2, 2);
    font.Glyphs['h'] = Block(4, 0, 0, 3, 3, 128);
    return font;
}

std::string SaveKnownFont(const TScratchFolder& dir, const TFontFile& font = KnownFont()) {
    const std::string path = dir / "Techno7.fnt";
    EXPECT_TRUE(SaveFontFile(path, font));
    return path;
}

} // namespace

TEST(PowerFont, StartsWithTheFormSettings) {
    const TPowerFont font;
    EXPECT_EQ(font.PowerDraw, nullptr);
    EXPECT_EQ(font.Scale, 256);
    EXPECT_EQ(font.Spacing, 0);
    EXPECT_FALSE(font.TextTags);
}

TEST(PowerFont, WidthIsTheSumOfTheStepsAndHeightTheLine) {
    TScratchFolder dir;
    TPowerFont font;
    ASSERT_EQ(font.LoadFromFile(SaveKnownFont(dir), 21), 0);
    struct Case {
        const char* Text;
        int Spacing;
        int Width;
        int Scale = 256;
        int Height = 12;
    };
    const Case cases[] = {
        {"", 0, 0},      {"A", 0, 7},
        {"Ai A", 0, 21}, {"\xB4", 0, 6},
        {"\x01", 0, 0},                            // a byte without a glyph takes no room
        {"Ai A", 2, 27},                           // spacing between glyphs, not after the last
        {"A", 2, 7},     {"Ai A", 0, 42, 512, 24}, // 512 is twice the font's own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        font.Spacing = c.Spacing;
        font.Scale = c.Scale;
        EXPECT_EQ(font.TextWidth(c.Text), c.Width);
        EXPECT_EQ(font.TextHeight(c.Text), c.Height);
    }
}

TEST(PowerFont, AFailedLoadKeepsTheFontLoadedBefore) {
    TScratchFolder dir;
    TPowerFont font;
    ASSERT_EQ(font.LoadFromFile(SaveKnownFont(dir), 21), 0);
    zentest::WriteAll(dir / "broken.fnt", {'Z', 'F', 'N', 'T'});
    EXPECT_NE(font.LoadFromFile(dir / "broken.fnt", 21), 0);
    EXPECT_NE(font.LoadFromFile(dir / "missing.fnt", 21), 0);
    EXPECT_EQ(font.TextWidth("Ai A"), 21);
    EXPECT_EQ(font.TextHeight("A"), 12);
}

TEST(PowerFont, FoundByThePathTheGameWrites) {
    TScratchFolder dir;
    std::filesystem::create_directories(dir.Folder() / "System");
    ASSERT_TRUE(SaveFontFile(dir / "System/Techno14.fnt", KnownFont()));
    TPowerFont font;
    EXPECT_EQ(font.LoadFromFile(dir.Folder().string() + "\\system\\TECHNO14.FNT", 21), 0);
    EXPECT_EQ(font.TextWidth("A"), 7);
}

namespace {

constexpr TColor kGrey = 0x00808080u;

TColor Rgb(const TPowerDraw& draw, int x, int y) {
    return draw.BackBuffer().At(x, y) & 0x00FFFFFFu;
}

class PowerFontDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        font.PowerDraw = &draw;
        ASSERT_EQ(font.LoadFromFile(SaveKnownFont(dir), 21), 0);
        draw.Clear(kGrey);
    }

    TScratchFolder dir;
    TPowerDraw draw;
    TPowerFont font;
};
// Text drawn at every width.
class PowerFontAtEachWidth : public zentest::TEachWidthOf<PowerFontDrawing> {};
ZEN_AT_EACH_WIDTH(PowerFontAtEachWidth);

} // namespace

TEST_P(PowerFontAtEachWidth, TheColourTintsTheGlyphAndItsAlphaPlaysNoPart) {
    struct Case {
        const char* Name;
        TColor Color;
        TColor Seen;
    };
    const Case cases[] = {
        {"0 is black", 0, 0x000000},
        {"$0FFFFFFF is white", 0x0FFFFFFF, 0xFFFFFF},
        {"red without alpha", 0x000000FF, 0x0000FF},
        {"azure", 0xFFFF8000, 0xFF8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        draw.Clear(kGrey);
        font.TextOut("A", 10, 20, c.Color);
        // The 5×8 block sits one right and two down of the text's top-left (10, 20).
        for (int y = 22; y < 30; ++y)
            for (int x = 11; x < 16; ++x) ASSERT_EQ(Rgb(draw, x, y), c.Seen) << x << "," << y;
        const TPoint outside[] = {{10, 22}, {16, 22}, {11, 21}, {11, 30}, {15, 30}};
        for (const TPoint p : outside) EXPECT_EQ(Rgb(draw, p.X, p.Y), kGrey) << p.X << "," << p.Y;
    }
}

TEST_P(PowerFontAtEachWidth, GlyphsFollowThePenAndSpacing) {
    font.TextOut("A A", 0, 0, 0);
    // Pens at 0, 7 and 11: blocks at x 1..5 and 12..16.
    EXPECT_EQ(Rgb(draw, 5, 4), 0u);
    EXPECT_EQ(Rgb(draw, 6, 4), kGrey);
    EXPECT_EQ(Rgb(draw, 11, 4), kGrey);
    EXPECT_EQ(Rgb(draw, 12, 4), 0u);
    EXPECT_EQ(Rgb(draw, 16, 4), 0u);
    EXPECT_EQ(Rgb(draw, 17, 4), kGrey);

    draw.Clear(kGrey);
    font.Spacing = 3;
    font.TextOut("AA", 0, 0, 0);
    EXPECT_EQ(Rgb(draw, 10, 4), kGrey);
    EXPECT_EQ(Rgb(draw, 11, 4), 0u); // second pen at 7 + 3
}

TEST_P(PowerFontAtEachWidth, CoverageBlendsOverWhatIsThere) {
    draw.Clear(0);
    font.TextOut("h", 0, 0, 0x0FFFFFFF);
    const TColor seen = Rgb(draw, 1, 1);
    for (int shift = 0; shift < 24; shift += 8) EXPECT_NEAR(static_cast<int>((seen >> shift) & 255), 128, 1);
}

TEST_P(PowerFontAtEachWidth, TextOffTheScreenIsClippedNotDrawnElsewhere) {
    font.TextOut("AAAA", -60, -60, 0);
    font.TextOut("AAAA", 790, 596, 0);
    EXPECT_EQ(Rgb(draw, 791, 598), 0u); // the visible corner of the last text
    std::size_t dark = 0;
    for (const TColor p : draw.BackBuffer().Pixels) dark += (p & 0x00FFFFFFu) == 0;
    EXPECT_EQ(dark, 5u * 2u + 2u * 2u); // columns 791..795 and 798..799 of rows 598..599
    TPowerFont detached;
    detached.TextOut("A", 0, 0, 0); // no renderer: nothing to draw on, nothing happens
}

// Four million glyphs, most of them left or right of the view: only those that reach into it
// are handed to the renderer, and the frame is the one a text just wide enough gives.
TEST_F(PowerFontDrawing, OnlyTheGlyphsInTheViewAreDrawn) {
    const std::string huge(4'000'000, 'A');
    struct Case {
        const char* Name;
        int X, Y;
        int MostGlyphs;
    };
    // 'A' steps 7, its block one pixel right of the pen and five wide.
    const Case cases[] = {
        {"starting far left", -1000, 10, 800 / 7 + 2},
        {"starting on the view", 0, 10, 800 / 7 + 1},
        {"below the view", 0, 600, 0},
        {"right of the view", 800, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        draw.Clear(kGrey);
        draw.BeginScene();
        font.TextOut(huge, c.X, c.Y, 0);
        const int drawn = draw.PrimitiveCount();
        draw.EndScene();
        const std::vector<TColor> seen = draw.BackBuffer().Pixels;
        EXPECT_LE(drawn, c.MostGlyphs);
        draw.Clear(kGrey);
        font.TextOut(std::string_view(huge).substr(0, 400), c.X, c.Y, 0); // 2,800 pixels
        EXPECT_EQ(seen, draw.BackBuffer().Pixels) << "the same pixels";
    }
    draw.BeginScene();
    font.Spacing = -7; // every glyph on one spot: no walk can stop early, yet nothing is lost
    font.TextOut(std::string(1000, 'A'), 10, 10, 0);
    EXPECT_EQ(draw.PrimitiveCount(), 1000);
    draw.EndScene();
}
