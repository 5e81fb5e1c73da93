// The two bitmap fonts of the built game folder.
#include "platform/render/FontFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>

namespace {

namespace fs = std::filesystem;

plat::TFontFile Load(const char* file) {
    plat::TFontFile font;
    EXPECT_TRUE(plat::LoadFontFile((fs::path(ZEN_GAME_DIR) / "System" / file).string(), font)) << file;
    return font;
}

int TextWidth(const plat::TFontFile& font, const std::string& text) {
    int width = 0;
    for (const char c : text) width += font.Glyphs[std::uint8_t(c)].Advance;
    return width;
}

// Bytes 32..255 of the code page; 0x98 is the one byte Windows-1251 leaves without a character.
bool HasCharacter(int byte) {
    return byte != 0x98;
}
bool IsBlank(int byte) {
    return byte == 0x20 || byte == 0xA0 || byte == 0xAD;
}

class FontsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FontsTest, CoversTheCodePageWithWhiteCoverageGlyphs) {
    const plat::TFontFile font = Load(GetParam());
    for (int byte = 32; byte < 256; ++byte) {
        if (!HasCharacter(byte)) continue;
        SCOPED_TRACE(byte);
        const plat::TFontGlyph& g = font.Glyphs[std::size_t(byte)];
        if (byte != 0xAD) {
            EXPECT_GT(g.Advance, 0);
        }
        ASSERT_EQ(g.Alpha.size(), std::size_t(g.Width) * std::size_t(g.Height));
        if (IsBlank(byte)) continue;
        EXPECT_GT(g.Width * g.Height, 0);
        EXPECT_EQ(*std::max_element(g.Alpha.begin(), g.Alpha.end()) > 128, true) << "a visible glyph";
    }
    // The typing caret and the character of the key of scan code 40.
    EXPECT_GT(font.Glyphs['_'].Width, 0);
    EXPECT_GT(font.Glyphs[0xB4].Width, 0);
}

TEST_P(FontsTest, GlyphsOfTheLatinLettersSitInsideTheirLine) {
    const plat::TFontFile font = Load(GetParam());
    for (int byte = 33; byte < 127; ++byte) {
        SCOPED_TRACE(char(byte));
        const plat::TFontGlyph& g = font.Glyphs[std::size_t(byte)];
        EXPECT_GE(g.OffsetY, -1);
        EXPECT_LE(g.OffsetY + g.Height, font.LineHeight + 3) << "descenders may hang a little below";
    }
}

INSTANTIATE_TEST_SUITE_P(BothFonts, FontsTest, ::testing::Values("Techno7.fnt", "Techno14.fnt"));

// The hover box sizes itself at 6 pixels a character; the HUD centres "Stamina" on x 18.
TEST(SmallFontTest, StepsFivePixelsACharacterInsideTheHoverBoxsSix) {
    const plat::TFontFile font = Load("Techno7.fnt");
    EXPECT_LE(font.LineHeight, 10) << "the file list is 10 px a row";
    EXPECT_GE(font.LineHeight, 8);
    for (int byte = 32; byte < 127; ++byte)
        EXPECT_EQ(font.Glyphs[std::size_t(byte)].Advance, 5) << char(byte);
    EXPECT_LE(TextWidth(font, "Stamina"), 36) << "centred on x 18 it starts inside the view";
    EXPECT_LE(TextWidth(font, "v 1.0.6"), 50) << "the console's version tag";
    // The file list writes a row every 10 pixels: no ink may reach into the next row.
    for (int byte = 33; byte < 127; ++byte) {
        const plat::TFontGlyph& g = font.Glyphs[std::size_t(byte)];
        EXPECT_GE(g.OffsetY, 0) << char(byte);
        EXPECT_LE(g.OffsetY + g.Height, 10) << char(byte);
        EXPECT_GE(g.OffsetX, 0) << char(byte);
        EXPECT_LE(g.OffsetX + g.Width, 6) << char(byte) << " stays in its cell, give or take a pixel";
    }
}

TEST(BigFontTest, FitsTheMenuAndPromptBoxes) {
    const plat::TFontFile font = Load("Techno14.fnt");
    EXPECT_GE(font.LineHeight, 14);
    EXPECT_LE(font.LineHeight, 20);
    struct Case {
        const char* Text;
        int Room;
    };
    const Case cases[] = {
        {"Press key for: Ch. Skill", 240},                // inside the key-capture box
        {"Dinamic Controls", 185},                        // before the check box
        {"it will be also your savegame filename.", 440}, // the name box
        {"CONTINUE", 120},                                // a main-menu button
        {"PRESS \"ESC\" TO RETURN TO MENU", 800},         // the death text
    };
    for (const Case& c : cases) EXPECT_LE(TextWidth(font, c.Text), c.Room) << c.Text;
    int letters = 0;
    for (int byte = 'a'; byte <= 'z'; ++byte) letters += font.Glyphs[std::size_t(byte)].Advance;
    for (int byte = 'A'; byte <= 'Z'; ++byte) letters += font.Glyphs[std::size_t(byte)].Advance;
    EXPECT_LE(letters / 52, 10) << "average advance";
}

} // namespace
