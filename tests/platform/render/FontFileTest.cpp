/*
 * Checks that fonts survive being written to disk and read back, and that bad input is refused at
 * both ends. A small sample font with an empty glyph, negative offsets and codes above 127 feeds
 * each test: it is saved into a scratch folder, loaded or damaged there, and compared field by
 * field with a freshly built copy. Because the sample is rebuilt the same way at each call, a test
 * may alter one copy and still compare against another.
 */
#include "platform/render/FontFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace plat;
using zentest::ReadAll;
using zentest::TScratchFolder;
using zentest::WriteAll;

namespace {

// Coverage holds width × height bytes counted up in steps of 37 from the advance and wrapped to a
// byte, so a shifted or reordered byte shows. With advance 8 it runs 8, 45, 82; a 0 × 0 glyph gets
// none.
TFontGlyph Glyph(int advance, int offsetX, int offsetY, int width, int height) {
    TFontGlyph g;
    g.Advance = advance;
    g.OffsetX = offsetX;
    g.OffsetY = offsetY;
    g.Width = width;
    g.Height = height;
    for (int i = 0; i < width * height; ++i) g.Alpha.push_back(static_cast<std::uint8_t>(i * 37 + advance));
    return g;
}

TFontFile SampleFont() {
    TFontFile font;
    font.LineHeight = 14;
    font.Glyphs[' '] = Glyph(4, 0, 0, 0, 0);
    font.Glyphs['A'] = Glyph(8, 1, 2, 6, 9);
    font.Glyphs[0xB4] = Glyph(3, -1, 0, 2, 3); // a byte above 127 is a glyph like any other
    font.Glyphs[255] = Glyph(9, 0, -2, 7, 11);
    return font;
}

void ExpectSameFont(const TFontFile& a, const TFontFile& b) {
    EXPECT_EQ(a.LineHeight, b.LineHeight);
    for (std::size_t code = 0; code < a.Glyphs.size(); ++code) {
        SCOPED_TRACE(code);
        const TFontGlyph& x = a.Glyphs[code];
        const TFontGlyph& y = b.Glyphs[code];
        EXPECT_EQ(x.Advance, y.Advance);
        EXPECT_EQ(x.OffsetX, y.OffsetX);
        EXPECT_EQ(x.OffsetY, y.OffsetY);
        EXPECT_EQ(x.Width, y.Width);
        EXPECT_EQ(x.Height, y.Height);
        EXPECT_EQ(x.Alpha, y.Alpha);
    }
}

} // namespace

TEST(FontFile, RoundTripKeepsEveryGlyph) {
    TScratchFolder dir;
    std::string error;
    ASSERT_TRUE(SaveFontFile(dir / "Techno7.fnt", SampleFont(), &error)) << error;
    TFontFile loaded;
    ASSERT_TRUE(LoadFontFile(dir / "Techno7.fnt", loaded));
    ExpectSameFont(loaded, SampleFont());
}

TEST(FontFile, DamagedFilesAreRefusedAndLeaveTheFontAsItWas) {
    TScratchFolder dir;
    ASSERT_TRUE(SaveFontFile(dir / "good.fnt", SampleFont()));
    const std::vector<std::uint8_t> good = ReadAll(dir / "good.fnt");
    auto hugeGlyph = good;
    hugeGlyph[12 + 12] = 0xFF; // the width of glyph 0
    hugeGlyph[12 + 13] = 0xFF;
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"cut in the middle", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
        {"one byte short", {good.begin(), good.end() - 1}},
        {"a glyph of absurd size", hugeGlyph},
        {"another format", {'V', 'T', 'D', 'B', 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteAll(dir / "bad.fnt", c.Bytes);
        // Loading into a filled font makes a loader that cleared its output before failing show up
        // in the comparison.
        TFontFile font = SampleFont();
        EXPECT_FALSE(LoadFontFile(dir / "bad.fnt", font));
        ExpectSameFont(font, SampleFont());
    }
    TFontFile font;
    EXPECT_FALSE(LoadFontFile(dir / "missing.fnt", font));
}

TEST(FontFile, SavingRefusesCoverageOfTheWrongSize) {
    TScratchFolder dir;
    TFontFile font = SampleFont();
    // 'A' is 6 × 9, so 54 bytes are due and 53 remain.
    font.Glyphs['A'].Alpha.pop_back();
    std::string error;
    EXPECT_FALSE(SaveFontFile(dir / "bad.fnt", font, &error));
    EXPECT_NE(error.find("65"), std::string::npos); // names the glyph
}
