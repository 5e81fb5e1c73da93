/*
 * Checks how images get into a TAGFImage: from an encoded record, from a named record in an
 * archive, and from a bitmap file. A record is a header of three 32-bit numbers, width, height and
 * pattern count, followed by four bytes for each texel. The failing cases start from an image that
 * already holds patterns, because a failed load must leave it empty and not keep the old picture.
 */
#include "platform/archive/VTDb.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Bitmap.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace plat;
using zentest::TScratchFolder;
using zentest::WriteAll;

namespace {

// Two 3×2 patterns whose texels all differ, so a swapped row, pattern or byte shows.
TAGFImage TwoPatterns() {
    std::vector<TColor> texels;
    // Twelve texels fill 3 × 2 × 2. The first is 0x81020304, whose four bytes all differ, so a
    // wrong byte order cannot go unnoticed.
    for (std::uint32_t i = 0; i < 12; ++i) texels.push_back(0x01020304u * (i + 1) ^ 0x80000000u);
    TAGFImage image;
    image.Assign(3, 2, 2, texels);
    return image;
}

// Writes each value low byte first by shifting, whatever the byte order of the machine, so 1
// becomes 1, 0, 0, 0. The expected bytes are thus built without the encoder under test.
std::vector<std::uint8_t> Le32s(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> out;
    for (const std::uint32_t v : values)
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    return out;
}

} // namespace

TEST(ImageRecord, RoundTripKeepsLayoutAndTexels) {
    const TAGFImage original = TwoPatterns();
    const std::vector<std::uint8_t> bytes = EncodeImageRecord(original);
    // The header takes 12 bytes and the 12 texels 4 bytes each, 60 in all.
    EXPECT_EQ(bytes.size(), 12u + 12u * 4u);
    TAGFImage decoded;
    ASSERT_TRUE(DecodeImageRecord(bytes, decoded));
    EXPECT_EQ(decoded.PatternWidth(), 3);
    EXPECT_EQ(decoded.PatternHeight(), 2);
    EXPECT_EQ(decoded.PatternCount(), 2);
    EXPECT_EQ(decoded.Texels(), original.Texels());
}

TEST(ImageRecord, TheLayoutIsLittleEndianFieldByField) {
    TAGFImage image;
    image.Assign(1, 1, 1, {0xAABBCCDDu});
    // The texel must end up as the bytes DD, CC, BB, AA.
    EXPECT_EQ(EncodeImageRecord(image), Le32s({1, 1, 1, 0xAABBCCDDu}));
}

TEST(ImageRecord, DamagedRecordsLeaveTheImageEmpty) {
    const std::vector<std::uint8_t> good = EncodeImageRecord(TwoPatterns());
    const std::vector<std::uint8_t> oneShort(good.begin(), good.end() - 1);
    auto oneOver = good;
    oneOver.push_back(0);
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    // Records of zero texels have exactly the 12 bytes their header asks for, so a length check
    // alone would accept them and the sides must be checked too. The count 0xFFFFFFFF reads as -1
    // when signed. The huge count asks for about 2^59 texels, which would wrap in 32-bit
    // arithmetic. The length must match exactly, so an extra byte fails just as a missing one
    // does.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header cut", {3, 0, 0, 0, 2, 0}},
        {"no texels", Le32s({0, 0, 0})},
        {"zero width", Le32s({0, 2, 1})},
        {"negative count", Le32s({1, 1, 0xFFFFFFFFu, 0})},
        {"huge count", Le32s({16384, 16384, 0x7FFFFFFFu, 0})},
        {"side too large", Le32s({1u << 20, 1, 1, 0})},
        {"one byte short", oneShort},
        {"one byte over", oneOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAGFImage image = TwoPatterns();
        EXPECT_FALSE(DecodeImageRecord(c.Bytes, image));
        EXPECT_TRUE(image.Empty());
        EXPECT_EQ(image.PatternWidth(), 0);
        // An empty image has no pattern 0, and asking for it gives a null pointer.
        EXPECT_EQ(image.PatternTexels(0), nullptr);
    }
}

// The key must match the stored name in upper and lower case, so "cursor" is missing although
// "Cursor" is there. A record that is found but cannot be decoded gives a different result from
// one that is absent.
TEST(ImageRecord, LoadFromVTDbFindsTheRecordByItsStoredName) {
    TScratchFolder dir;
    TVTDbWriter writer;
    writer.Add("readme", 2, {1, 2, 3});
    writer.Add("Cursor", kRecordTypeImage, EncodeImageRecord(TwoPatterns()));
    writer.Add("Broken", kRecordTypeImage, {1, 2, 3});
    ASSERT_TRUE(writer.Save(dir / "main.pak", "KRAV"));
    TVTDb db;
    db.FileName = dir / "main.pak";
    // The password has to be the one given to Save.
    db.Password = "KRAV";
    ASSERT_EQ(db.Open(), 0);

    struct Case {
        const char* Key;
        int Result;
    };
    const Case cases[] = {
        {"Cursor", 0},
        {"cursor", kImageRecordMissing},
        {"Nothing", kImageRecordMissing},
        {"Broken", kImageRecordDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        TAGFImage image = TwoPatterns(); // a failed load must not leave old patterns behind
        image.SetTransparent(0x123456);
        EXPECT_EQ(image.LoadFromVTDb(db, c.Key, kTexFormatA8R8G8B8), c.Result);
        EXPECT_EQ(image.Empty(), c.Result != 0);
        if (c.Result == 0) {
            EXPECT_EQ(image.Texels(), TwoPatterns().Texels());
        }
    }
    TVTDb closed;
    TAGFImage image;
    // A database that was never opened gives a negative result, not a crash or an empty success.
    EXPECT_LT(image.LoadFromVTDb(closed, "Cursor", kTexFormatA8R8G8B8), 0);
}

TEST(ImageFile, ABitmapLoadsAsOnePatternOfItsFullSize) {
    TScratchFolder dir;
    // Larger than the 256×256 textures the map loader asks for.
    const int w = 300, h = 260;
    // The casts wrap at 256, so column 256 has the same red as column 0. The constant blue of 7
    // keeps all these pixels from being black, which leaves the two set below as the only ones
    // that test the transparent colour.
    std::vector<TColor> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y * w + x)] =
                MakeColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255);
    pixels[0] = MakeColor(0, 0, 0, 255);
    pixels[1] = MakeColor(1, 0, 0, 255);
    WriteAll(dir / "big.bmp", EncodeBitmap(pixels.data(), w, h));

    TAGFImage image;
    // The requested texture size of 256×256 is smaller than the picture, yet the pattern must keep
    // all 300×260 pixels and not be cut or scaled.
    ASSERT_EQ(image.LoadFromFile(dir / "big.bmp", w, h, 256, 256, kTexFormatA8R8G8B8), 0);
    EXPECT_EQ(image.PatternWidth(), w);
    EXPECT_EQ(image.PatternHeight(), h);
    EXPECT_EQ(image.PatternCount(), 1);
    EXPECT_EQ(image.Texels(), pixels);

    // Black goes, near-black stays: the map loader's transparent colour is exact.
    image.SetTransparent(0);
    // The pixel has alpha 255 and the colour passed in has alpha 0, so the match is made on red,
    // green and blue alone. A red of 1 is already enough to stay opaque.
    EXPECT_EQ(AlphaOf(image.Texels()[0]), 0);
    EXPECT_EQ(AlphaOf(image.Texels()[1]), 255);
}

TEST(ImageFile, AMissingOrForeignFileFails) {
    TScratchFolder dir;
    // The name ends in .bmp but the content is plain text, so the load has to fail on what the
    // file holds.
    WriteAll(dir / "text.bmp", {'h', 'e', 'l', 'l', 'o'});
    for (const std::string& path : {dir / "none.bmp", dir / "text.bmp"}) {
        SCOPED_TRACE(path);
        TAGFImage image = TwoPatterns();
        EXPECT_NE(image.LoadFromFile(path, 128, 128, 128, 128, kTexFormatA4R4G4B4), 0);
        EXPECT_TRUE(image.Empty());
    }
}
