/*
 * Builds BMP files byte by byte in memory and checks what the bitmap reader and writer make of
 * them. TBmpSpec and MakeBmp describe and write the files, and several read tests compare the
 * result with kExpected, which is in top-down order whatever order the file stores. Run-length
 * files are tried with hand-written code streams, with fixtures that have an uncompressed twin,
 * and with the fixtures cut at each length. The writing tests go the other way: they encode a
 * frame, check sizes or header bytes, then decode it again.
 */
#include "platform/system/Bitmap.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace plat;
using zentest::ReadAll;
using zentest::TScratchFolder;
using zentest::WriteAll;

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The bytes are widened before the shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. The caller must see to it that four bytes exist at that position.
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// A file as another program would write it: the info header, an optional palette, then rows
// of `rowBytes(y)` padded to four bytes, in file order.
struct TBmpSpec {
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitCount = 24;
    // 0 is uncompressed, 1 run-length codes for 8-bit pixels, 2 run-length codes for 4-bit pixels
    // and 3 bit fields with masks.
    std::uint32_t Compression = 0;
    std::vector<std::uint32_t> Palette;     // 0x00RRGGBB as stored (B, G, R, 0)
    std::uint32_t HeaderBytes = 40;         // 108 and 124 are the later headers
    std::vector<std::uint32_t> HeaderMasks; // red, green, blue, inside a later header
};

TBmpSpec Spec(int width, int height, bool topDown, int bitCount, std::uint32_t compression = 0) {
    TBmpSpec spec;
    spec.Width = width;
    spec.Height = height;
    spec.TopDown = topDown;
    spec.BitCount = bitCount;
    spec.Compression = compression;
    return spec;
}

std::vector<std::uint8_t> MakeBmp(const TBmpSpec& spec, const std::vector<std::vector<std::uint8_t>>& rows) {
    std::vector<std::uint8_t> pixels;
    // Each earlier row already ends on a multiple of four, so the total size tells how much
    // padding this row needs: three 24-bit pixels take 9 bytes and get 3 more.
    for (const auto& row : rows) {
        pixels.insert(pixels.end(), row.begin(), row.end());
        while (pixels.size() % 4 != 0) pixels.push_back(0xEE); // padding must be skipped
    }
    const std::uint32_t offset = 14 + spec.HeaderBytes + static_cast<std::uint32_t>(spec.Palette.size()) * 4;
    std::vector<std::uint8_t> b = {'B', 'M'};
    Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, spec.HeaderBytes);
    Put32(b, static_cast<std::uint32_t>(spec.Width));
    // A negative height marks a file whose top row comes first; -2 is stored as 0xFFFFFFFE.
    Put32(b, static_cast<std::uint32_t>(spec.TopDown ? -spec.Height : spec.Height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(spec.BitCount));
    Put32(b, spec.Compression);
    Put32(b, static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<std::uint32_t>(spec.Palette.size()));
    Put32(b, 0);
    for (const std::uint32_t mask : spec.HeaderMasks) Put32(b, mask);
    // Fills the rest of a 108- or 124-byte header with zeros. A 40-byte header is already complete
    // here, and masks given with it would be cut off, so HeaderMasks needs a longer HeaderBytes.
    b.resize(14 + spec.HeaderBytes, 0);
    for (const std::uint32_t entry : spec.Palette) Put32(b, entry);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The picture every read test expects: 3×2, top row red, green, blue; bottom row white,
// black, a grey of 0x80402010.
const std::vector<TColor> kExpected = {
    MakeColor(255, 0, 0, 255),     MakeColor(0, 255, 0, 255), MakeColor(0, 0, 255, 255),
    MakeColor(255, 255, 255, 255), MakeColor(0, 0, 0, 255),   MakeColor(0x10, 0x20, 0x40, 255),
};

// File rows of the picture for a bit count: B, G, R order, a fourth byte for 32 bits.
std::vector<std::vector<std::uint8_t>> TopDownRows(int bitCount) {
    std::vector<std::vector<std::uint8_t>> rows(2);
    for (std::size_t i = 0; i < kExpected.size(); ++i) {
        auto& row = rows[i / 3];
        row.push_back(BlueOf(kExpected[i]));
        row.push_back(GreenOf(kExpected[i]));
        row.push_back(RedOf(kExpected[i]));
        if (bitCount == 32) row.push_back(0x55); // unused byte: the texel is opaque anyway
    }
    return rows;
}

} // namespace

TEST(Bitmap, ReadsTrueColourFilesInEitherRowOrder) {
    struct Case {
        const char* Name;
        int BitCount;
        bool TopDown;
    };
    const Case cases[] = {
        {"24-bit bottom-up", 24, false},
        {"24-bit top-down", 24, true},
        {"32-bit bottom-up", 32, false},
        {"32-bit top-down", 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto rows = TopDownRows(c.BitCount);
        // MakeBmp writes the rows as it gets them and only sets the sign of the height, so a
        // bottom-up file needs its rows swapped here.
        if (!c.TopDown) std::swap(rows[0], rows[1]);
        TBitmap bitmap;
        ASSERT_TRUE(DecodeBitmap(MakeBmp(Spec(3, 2, c.TopDown, c.BitCount), rows), bitmap));
        EXPECT_EQ(bitmap.Width, 3);
        EXPECT_EQ(bitmap.Height, 2);
        EXPECT_EQ(bitmap.Pixels, kExpected);
    }
}

TEST(Bitmap, ReadsPalettedAndSixteenBitFiles) {
    TBmpSpec paletted = Spec(3, 2, false, 8);
    // The entries stand in the order of kExpected, so index n gives pixel n: the bottom row is 3,
    // 4, 5 and the top row 0, 1, 2. With four bits the high half of a byte comes first, so 0x34
    // 0x50 is 3, 4, 5 and an unused half.
    paletted.Palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x102040};
    TBmpSpec fourBit = paletted;
    fourBit.BitCount = 4;
    struct Case {
        const char* Name;
        TBmpSpec Spec;
        std::vector<std::vector<std::uint8_t>> Rows; // file order: bottom row first
        std::vector<TColor> Expected;
    };
    TBmpSpec oneBit = Spec(3, 1, false, 1);
    oneBit.Palette = {0x000000, 0xFFFFFF};
    // With bit fields the three masks stand where a palette would.
    TBmpSpec fields565 = Spec(2, 1, false, 16, 3);
    // The second pixel of this case is 0x8410: 16 of 31 for red and blue, which widens to 132, and
    // 32 of 63 for green, which widens to 130.
    fields565.Palette = {0xF800, 0x07E0, 0x001F};
    // A later header with the masks inside it, here in red-green-blue-alpha byte order.
    TBmpSpec v5 = Spec(1, 1, true, 32, 3);
    v5.HeaderBytes = 124;
    // The bytes 11 22 33 44 read as 0x44332211, so red is 0x11 and blue 0x33. No mask covers the
    // 0x44, and the texel comes out opaque.
    v5.HeaderMasks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    const TColor white = MakeColor(255, 255, 255, 255), black = MakeColor(0, 0, 0, 255);
    const std::vector<Case> cases = {
        {"1-bit", oneBit, {{0xA0}}, {white, black, white}},
        {"16-bit 5-6-5 bit fields",
         fields565,
         {{0x00, 0xF8, 0x10, 0x84}},
         {MakeColor(255, 0, 0, 255), MakeColor(132, 130, 132, 255)}},
        {"32-bit with a later header", v5, {{0x11, 0x22, 0x33, 0x44}}, {MakeColor(0x11, 0x22, 0x33, 255)}},
        {"8-bit", paletted, {{3, 4, 5}, {0, 1, 2}}, kExpected},
        {"4-bit", fourBit, {{0x34, 0x50}, {0x01, 0x20}}, kExpected},
        // 5-5-5: 0x7C00 red, 0x03E0 green, 0x001F blue, 0x4210 half of each
        {"16-bit",
         Spec(2, 1, false, 16),
         {{0x00, 0x7C, 0x10, 0x42}},
         {MakeColor(255, 0, 0, 255), MakeColor(132, 132, 132, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        ASSERT_TRUE(DecodeBitmap(MakeBmp(c.Spec, c.Rows), bitmap));
        EXPECT_EQ(bitmap.Pixels, c.Expected);
    }
}

TEST(Bitmap, RefusesWhatItCannotRead) {
    const auto good = MakeBmp(Spec(3, 2, false, 24), TopDownRows(24));
    // The last byte is row padding, as 9 bytes of pixels are filled up to 12, so a file that lacks
    // nothing but padding is refused too.
    const std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    auto notBm = good;
    notBm[0] = 'X';
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
    };
    // The run-length case gets its codes from MakeBmp's rows: 0 0 ends a row, then 0 0xEE
    // announces 238 literal pixels with only four bytes left.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not BM", notBm},
        {"pixels cut short", cut},
        {"header only", {good.begin(), good.begin() + 30}},
        {"a damaged run-length stream", MakeBmp(Spec(3, 2, false, 8, 1), {{0, 0, 0}, {0, 0, 0}})},
        {"zero width", MakeBmp(Spec(0, 2, false, 24), {{}, {}})},
        {"bit count 7", MakeBmp(Spec(3, 2, false, 7), TopDownRows(24))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        EXPECT_FALSE(DecodeBitmap(c.Bytes, bitmap));
        EXPECT_TRUE(bitmap.Pixels.empty());
    }
}

TEST(Bitmap, EveryTruncationIsRefused) {
    TBmpSpec paletted = Spec(3, 2, false, 8);
    paletted.Palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x102040};
    const auto whole = MakeBmp(paletted, {{3, 4, 5}, {0, 1, 2}});
    // Lengths 0 to 85 of an 86-byte file: the cuts fall in both headers, the palette, the pixels
    // and the final padding.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        TBitmap bitmap;
        EXPECT_FALSE(DecodeBitmap(std::span(whole).first(size), bitmap));
    }
}

// The run-length encoded pictures of bitmaps/ and their twins stored uncompressed, written by
// ImageMagick and Pillow (bitmaps/make_bitmaps.py says how).
const char* const kRunLengthPictures[] = {"im_rle8",    "im_rle8_v5", "im_rle8_long",
                                          "rle8_codes", "rle4_codes", "rle4_runs"};

std::string Fixture(const std::string& name) {
    return std::string(ZEN_BITMAP_FIXTURES) + name;
}

TEST(Bitmap, RunLengthPicturesHoldThePixelsOfTheirUncompressedTwins) {
    for (const char* name : kRunLengthPictures) {
        SCOPED_TRACE(name);
        TBitmap packed, plain;
        ASSERT_TRUE(LoadBitmapFile(Fixture(name) + ".plain.bmp", plain));
        ASSERT_TRUE(LoadBitmapFile(Fixture(name) + ".bmp", packed));
        EXPECT_EQ(packed.Width, plain.Width);
        EXPECT_EQ(packed.Height, plain.Height);
        EXPECT_EQ(packed.Pixels, plain.Pixels);
        int width = 0, height = 0;
        EXPECT_TRUE(ReadBitmapSize(Fixture(name) + ".bmp", width, height));
        EXPECT_EQ(width, plain.Width);
        EXPECT_EQ(height, plain.Height);
    }
}

// Each file ends with its end-of-picture code: whatever is cut off, the stream is incomplete.
TEST(Bitmap, EveryTruncationOfARunLengthPictureIsRefused) {
    for (const char* name : kRunLengthPictures) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> whole = ReadAll(Fixture(name) + ".bmp");
        for (std::size_t size = 0; size < whole.size(); ++size) {
            TBitmap bitmap;
            ASSERT_FALSE(DecodeBitmap(std::span(whole).first(size), bitmap)) << size << " bytes";
            ASSERT_TRUE(bitmap.Pixels.empty());
        }
    }
}

// A run-length file: the header and palette of `spec`, then the stream as given.
std::vector<std::uint8_t> RunLengthBmp(const TBmpSpec& spec, const std::vector<std::uint8_t>& stream) {
    // With no rows, MakeBmp writes an image size of 0 and a file size that ends at the pixel
    // offset. The stream added here is counted in neither, so the decoder has to go by the bytes
    // it is given.
    std::vector<std::uint8_t> b = MakeBmp(spec, {});
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

TEST(Bitmap, PixelsOutsideARunLengthPictureAreDroppedAndADamagedStreamIsRefused) {
    TBmpSpec eight = Spec(3, 2, false, 8, 1);
    // Pixels that no code touches take entry 0, which is given a colour of its own here so that
    // they can be told from drawn ones and from plain black.
    eight.Palette = {0x102040, 0xFF0000, 0x00FF00};
    TBmpSpec four = eight;
    four.BitCount = 4;
    four.Compression = 2;
    TBmpSpec topDown = eight;
    topDown.TopDown = true;
    TBmpSpec eightBitCodesAtFour = eight;
    eightBitCodesAtFour.BitCount = 4;
    TBmpSpec fourBitCodesAtEight = four;
    fourBitCodesAtEight.BitCount = 8;
    const TColor skipped = MakeColor(0x10, 0x20, 0x40, 255); // palette entry 0
    const TColor red = MakeColor(255, 0, 0, 255), green = MakeColor(0, 255, 0, 255);
    struct Case {
        const char* Name;
        TBmpSpec Spec;
        std::vector<std::uint8_t> Stream;
        std::vector<TColor> Expected; // empty: refused
    };
    // A pair is a count and a value. After a zero count, 0 ends the row, 1 ends the picture, 2
    // moves by the next two bytes, and 3 or more starts that many literal pixels, filled up to an
    // even number of bytes. Rows come from the bottom, so the first codes fill the last three
    // pixels of Expected. In 1 1, 0 2 3 0, 2 2, 0 0, 1 2, 0 1 one red pixel is drawn, the move
    // lands at column 4, two green ones are dropped, and the next row starts with green.
    const std::vector<Case> cases = {
        {"the picture ended before its top row",
         eight,
         {3, 1, 0, 0, 0, 1},
         {skipped, skipped, skipped, red, red, red}},
        {"a move to the top row's end", eight, {0, 2, 3, 1, 0, 1}, std::vector<TColor>(6, skipped)},
        {"4-bit: a run of two pixels in turn",
         four,
         {3, 0x12, 0, 1},
         {skipped, skipped, skipped, red, green, red}},
        // Writers encode a row's padding as pixels: what falls outside the picture is dropped.
        {"a run past the row's end", eight, {4, 1, 0, 1}, {skipped, skipped, skipped, red, red, red}},
        {"4-bit: a run past the row's end",
         four,
         {4, 0x12, 0, 1},
         {skipped, skipped, skipped, red, green, red}},
        {"a literal run past the row's end",
         eight,
         {0, 4, 1, 1, 1, 2, 0, 1},
         {skipped, skipped, skipped, red, red, red}},
        {"a move past the right edge",
         eight,
         {1, 1, 0, 2, 3, 0, 2, 2, 0, 0, 1, 2, 0, 1},
         {green, skipped, skipped, red, skipped, skipped}},
        {"a move above the top row", eight, {0, 2, 0, 3, 1, 1, 0, 1}, std::vector<TColor>(6, skipped)},
        {"pixels past the top row", eight, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, std::vector<TColor>(6, skipped)},
        // Damaged: the stream ends before its end-of-picture code.
        {"a literal run cut short", eight, {0, 3, 1, 1}, {}},
        {"a literal run without its padding", eight, {0, 3, 1, 1, 1}, {}},
        {"a move cut short", eight, {0, 2, 1}, {}},
        {"no end-of-picture code", eight, {3, 1, 0, 0, 3, 2, 0, 0}, {}},
        {"a lone byte", eight, {0}, {}},
        {"no stream at all", eight, {}, {}},
        {"run-length codes in a top-down file", topDown, {0, 1}, {}},
        {"8-bit codes in a 4-bit file", eightBitCodesAtFour, {0, 1}, {}},
        {"4-bit codes in an 8-bit file", fourBitCodesAtEight, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        // An empty Expected stands for refusal, so one field checks both the return value and that
        // no pixels are left.
        EXPECT_EQ(DecodeBitmap(RunLengthBmp(c.Spec, c.Stream), bitmap), !c.Expected.empty());
        EXPECT_EQ(bitmap.Pixels, c.Expected);
    }
}

// Two bytes of codes may stand for a picture of any size: the size is told without decoding,
// and only a picture within the bound is allocated.
TEST(Bitmap, ARunLengthPictureBeyondTheBoundIsRefusedBeforeItIsAllocated) {
    TScratchFolder dir;
    TBmpSpec largest = Spec(4096, 4096, false, 8, 1);
    largest.Palette = {0x102040};
    TBmpSpec wider = largest;
    wider.Width = 4097;
    // Ties the test to the bound: 4096 × 4096 is 16,777,216 texels. If the bound changes, both
    // sizes here must follow.
    ASSERT_EQ(std::int64_t{largest.Width} * largest.Height, kMaxRunLengthTexels);
    // The two-byte stream is complete, being just the end code, so it is the width alone that
    // makes this file too large to load. Its size can still be read.
    WriteAll(dir / "wider.bmp", RunLengthBmp(wider, {0, 1}));
    int width = 0, height = 0;
    EXPECT_TRUE(ReadBitmapSize(dir / "wider.bmp", width, height));
    EXPECT_EQ(width, 4097);
    TBitmap bitmap;
    EXPECT_FALSE(LoadBitmapFile(dir / "wider.bmp", bitmap));
    EXPECT_TRUE(DecodeBitmap(RunLengthBmp(largest, {0, 1}), bitmap));
    EXPECT_EQ(bitmap.Pixels.size(), 4096u * 4096u);
}

TEST(Bitmap, ReadBitmapSizeGivesTheSizeOrThrows) {
    TScratchFolder dir;
    WriteAll(dir / "ok.bmp", MakeBmp(Spec(3, 2, true, 32), TopDownRows(32)));
    WriteAll(dir / "garbage.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'i', 't', 'm', 'a', 'p'});
    const std::vector<std::uint8_t> runLength = ReadAll(Fixture("rle8_codes.bmp"));
    WriteAll(dir / "cut.bmp", {runLength.begin(), runLength.end() - 2}); // without its end code
    int w = 0, h = 0;
    EXPECT_TRUE(ReadBitmapSize(dir / "OK.BMP", w, h)); // found the way the game spells paths
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Reading the size reports failure by throwing, where decoding returns false. Damaged content,
    // a missing file and a folder give the same EInOutError.
    EXPECT_THROW(ReadBitmapSize(dir / "garbage.bmp", w, h), EInOutError);
    EXPECT_THROW(ReadBitmapSize(dir / "cut.bmp", w, h), EInOutError);
    EXPECT_THROW(ReadBitmapSize(dir / "missing.bmp", w, h), EInOutError);
    EXPECT_THROW(ReadBitmapSize(dir.Folder().string(), w, h), EInOutError);
}

TEST(Bitmap, ScreenshotFileHasTheExactHeaderAndSize) {
    std::vector<TColor> frame(800 * 600, MakeColor(1, 2, 3, 0));
    frame[0] = MakeColor(10, 20, 30, 255);         // top-left
    frame[599 * 800] = MakeColor(40, 50, 60, 255); // bottom-left: the first row in the file
    // 800 × 3 is 2400 bytes, already a multiple of four, so no padding is added and the file is 54
    // + 1,440,000 bytes.
    const std::vector<std::uint8_t> file = EncodeBitmap(frame.data(), 800, 600);
    ASSERT_EQ(file.size(), 1'440'054u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    struct Case {
        const char* Field;
        std::size_t At;
        std::uint32_t Value;
    };
    // Planes and bit count are two 16-bit fields read as one number: 1 in the lower half and 24 in
    // the upper.
    const Case fields[] = {
        {"file size", 2, 1'440'054}, {"pixel offset", 10, 54},        {"header size", 14, 40},
        {"width", 18, 800},          {"height (bottom-up)", 22, 600}, {"planes and bits", 26, 1 | 24 << 16},
        {"compression", 30, 0},      {"image size", 34, 1'440'000},
    };
    for (const Case& f : fields) EXPECT_EQ(Get32(file, f.At), f.Value) << f.Field;
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.begin() + 57),
              (std::vector<std::uint8_t>{60, 50, 40}));
    EXPECT_EQ(std::vector<std::uint8_t>(file.end() - 2400, file.end() - 2397),
              (std::vector<std::uint8_t>{30, 20, 10}));

    TBitmap back;
    ASSERT_TRUE(DecodeBitmap(file, back));
    EXPECT_EQ(back.Pixels[0], MakeColor(10, 20, 30, 255));
    EXPECT_EQ(back.Pixels[599 * 800], MakeColor(40, 50, 60, 255));
}

TEST(Bitmap, RowsArePaddedToFourBytes) {
    const std::vector<TColor> pixels = kExpected;
    const std::vector<std::uint8_t> file = EncodeBitmap(pixels.data(), 3, 2);
    // Three pixels take 9 bytes and are filled up to 12, so the file has 54 + 24 = 78 bytes.
    EXPECT_EQ(file.size(), 54u + 2 * 12u);
    TBitmap back;
    ASSERT_TRUE(DecodeBitmap(file, back));
    EXPECT_EQ(back.Pixels, kExpected);
}

TEST(DIB, SavesACopyOfTheFrame) {
    TScratchFolder dir;
    std::vector<TColor> frame(800 * 600);
    // The multiplier is odd, so the low 24 bits differ for each of the 480,000 pixels and a
    // misplaced one shows up. The top byte is set to 255, because a decoded texel comes back
    // opaque.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<TColor>(i * 2654435761u) | 0xFF000000u;
    TDIB dib;
    dib.SetSize(800, 600, 24);
    dib.CopyFrom(frame.data(), 800, 600);
    dib.SaveToFile(dir / "screen0.bmp");
    const std::vector<std::uint8_t> file = ReadAll(dir / "screen0.bmp");
    EXPECT_EQ(file.size(), 1'440'054u);
    TBitmap back;
    ASSERT_TRUE(DecodeBitmap(file, back));
    EXPECT_EQ(back.Pixels, frame);
}

TEST(DIB, CopiesOnlyTheOverlapOfASmallerFrame) {
    const std::vector<TColor> frame = kExpected; // 3×2
    TDIB dib;
    dib.SetSize(4, 3);
    // The row lengths differ, so a single block copy would not do: pixel 3 of the frame starts its
    // second row and must land at index 4 here. What the frame does not cover stays opaque black.
    dib.CopyFrom(frame.data(), 3, 2);
    const TColor black = MakeColor(0, 0, 0, 255);
    const std::vector<TColor> expected = {kExpected[0], kExpected[1], kExpected[2], black,
                                          kExpected[3], kExpected[4], kExpected[5], black,
                                          black,        black,        black,        black};
    EXPECT_EQ(dib.Pixels(), expected);
}

TEST(DIB, SaveFailureThrows) {
    TScratchFolder dir;
    TDIB dib;
    dib.SetSize(2, 2);
    // Saving creates no folders: a missing one is an error that the caller has to catch.
    EXPECT_THROW(dib.SaveToFile(dir / "no-such-folder/screen0.bmp"), EInOutError);
}
