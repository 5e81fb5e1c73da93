/*
 * Checks how TRecordWriter lays fields out as bytes, how TRecordReader takes them back, and how
 * record files are loaded, saved, replaced and read in part. The in-memory tests write fields,
 * compare the bytes or the size with fixed values, and hand the bytes to a reader. Nothing in the
 * bytes names a field, so a reader must make the same calls in the same order as the writer did.
 * The file tests work in a scratch folder and spell paths with backslashes and changing case, so
 * that each path has to be matched to the name on disk.
 */
#include "platform/system/Records.h"

#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "tests/support/BytesRead.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace plat {
namespace {

TEST(RecordsTest, FieldsAreLittleEndianAndPacked) {
    TRecordWriter w;
    w.WriteInt32(0x01020304);
    w.WriteInt32(-1);
    w.WriteUInt16(0xA1B2);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteUInt8(200);
    w.Pad(2);
    // The low byte goes first: 0x01020304 becomes 04 03 02 01 and 0xA1B2 becomes B2 A1. The sizes
    // 4+4+2+1+1+1+2 give 15 bytes, with no alignment gaps, and Pad fills with zeros.
    const TBytes expected = {0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xB2, 0xA1, 1, 0, 200, 0, 0};
    EXPECT_EQ(w.Bytes(), expected);

    TRecordReader r(w.Bytes());
    EXPECT_EQ(r.ReadInt32(), 0x01020304);
    EXPECT_EQ(r.ReadInt32(), -1);
    EXPECT_EQ(r.ReadUInt16(), 0xA1B2);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadUInt8(), 200);
    r.Skip(2);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(RecordsTest, AnyNonZeroByteReadsAsTrue) {
    TRecordReader r({0, 1, 2, 0xFF});
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
}

TEST(RecordsTest, ShortStringsKeepTheirFixedSize) {
    struct Case {
        const char* name;
        std::string text;
        std::string stored; // what reads back
    };
    // The code-page text is built from a char pointer and ends at its zero byte, so what is
    // written is the two bytes CD E5.
    const Case cases[] = {
        {"short", "ab", "ab"},
        {"exactly full", "Hello", "Hello"},
        {"too long is cut", "Hello World", "Hello"},
        {"empty", "", ""},
        {"code-page bytes", "\xCD\xE5\x00z", std::string("\xCD\xE5", 2)},
    };
    for (const Case& c : cases) {
        TRecordWriter w;
        w.WriteShortString<5>(c.text);
        w.WriteInt32(7);
        // One length byte, five bytes of capacity and four of the integer: ten bytes however long
        // the text is.
        ASSERT_EQ(w.Size(), 1u + 5u + 4u) << c.name;
        EXPECT_EQ(w.Bytes()[0], c.stored.size()) << c.name;
        TRecordReader r(w.Bytes());
        EXPECT_EQ(r.ReadShortString<5>(), c.stored) << c.name;
        EXPECT_EQ(r.ReadInt32(), 7) << c.name << ": the next field follows the full capacity";
    }
    TRecordWriter padded;
    // The capacity can also be given at run time; the two unused bytes are zeros.
    padded.WriteShortString("ab", 4);
    EXPECT_EQ(padded.Bytes(), (TBytes{2, 'a', 'b', 0, 0}));
}

TEST(RecordsTest, AStoredLengthBeyondTheCapacityReadsAsTheCapacity) {
    // The length byte claims 200, but the capacity is 3: the text stops at "abc" and the position
    // moves by 1+3 bytes, so the integer starts at the 9.
    TRecordReader r({200, 'a', 'b', 'c', 9, 0, 0, 0});
    EXPECT_EQ(r.ReadShortString<3>(), "abc");
    EXPECT_EQ(r.ReadInt32(), 9);
}

TEST(RecordsTest, AShortReadThrows) {
    // Three bytes are one too few for both reads below: an integer takes four, and a short string
    // of capacity 3 takes 1+3.
    TRecordReader r({1, 2, 3});
    EXPECT_THROW(r.ReadInt32(), EInOutError);
    EXPECT_EQ(r.Position(), 0u) << "a failed read consumes nothing";
    EXPECT_THROW(r.ReadShortString<3>(), EInOutError) << "the length byte alone is not enough";
    EXPECT_THROW(TRecordReader({}).ReadUInt8(), EInOutError);
    EXPECT_THROW(TRecordReader({1}).Skip(2), EInOutError);
}

TEST(RecordsTest, RealsKeepEveryBit) {
    TRecordWriter w;
    w.WriteSingle(1.5f);
    w.WriteDouble(0.1);
    w.WriteExtended(1.1L);
    w.WriteExtended(-2.0L / 3);
    // An extended takes ten bytes in a record, whatever sizeof(long double) is in memory.
    ASSERT_EQ(w.Size(), 4u + 8u + 10u + 10u);
    TRecordReader r(w.Bytes());
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), 0.1);
    // Exact equality is meant: 1.1L and -2.0L / 3 have more mantissa bits than a double holds, so
    // a detour through double would fail here.
    EXPECT_EQ(r.ReadExtended(), 1.1L);
    EXPECT_EQ(r.ReadExtended(), -2.0L / 3);
    // 1.0 as an 80-bit real: explicit integer bit, exponent 0x3FFF.
    TRecordWriter one;
    one.WriteExtended(1.0L);
    // The mantissa comes first, low byte first, which puts the integer bit in the eighth byte as
    // 0x80; the exponent follows as FF 3F.
    EXPECT_EQ(one.Bytes(), (TBytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
}

TEST(RecordsTest, RecordFilesRoundTripThroughTheResolver) {
    zentest::TScratchFolder dir;
    dir.MakeFolder("Save");
    TRecordWriter w;
    w.WriteShortString<20>("Hero");
    // The string field takes 1+20 bytes, so 79 zeros bring the record to 100.
    w.Pad(100 - w.Size());
    w.SaveToFile(dir.Path() + "SAVE\\hero.sav");
    // The file must land in the existing Save folder although the path said SAVE.
    EXPECT_TRUE(dir.Has("Save/hero.sav"));
    const TBytes bytes = LoadRecordFile(dir.Path() + "save\\HERO.SAV");
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_EQ(TRecordReader(bytes).ReadShortString<20>(), "Hero");
    // A missing file on load and a missing folder on save both raise; saving does not make the
    // folder.
    EXPECT_THROW(LoadRecordFile(dir.Path() + "save\\none.sav"), EInOutError);
    EXPECT_THROW(SaveRecordFile(dir.Path() + "none\\x.sav", bytes), EInOutError);
}

// The old file stays whole until the new one is complete on disk; no temporary file is left.
TEST(RecordsTest, AReplacedFileIsNeverHalfWritten) {
    zentest::TScratchFolder dir;
    dir.MakeFolder("Save");
    ReplaceRecordFile(dir.Path() + "SAVE\\hero.sav", TBytes(100, 1));
    // The other spelling must find the first file. The new content is shorter, 50 bytes after 100,
    // so anything left of the old would show in the comparison.
    ReplaceRecordFile(dir.Path() + "save\\HERO.SAV", TBytes(50, 2));
    EXPECT_EQ(LoadRecordFile(dir.Path() + "Save\\hero.sav"), TBytes(50, 2))
        << "the one file, in its own case";
    EXPECT_FALSE(dir.Has("Save/hero.sav.tmp"));
    EXPECT_FALSE(dir.Has("Save/HERO.SAV"));
    dir.MakeFolder("Save/hero.sav.tmp"); // the temporary file cannot be made
    EXPECT_THROW(ReplaceRecordFile(dir.Path() + "Save\\hero.sav", TBytes(9, 3)), EInOutError);
    // The failed replacement must leave the earlier 50 bytes as they were.
    EXPECT_EQ(LoadRecordFile(dir.Path() + "Save\\hero.sav"), TBytes(50, 2));
    EXPECT_THROW(ReplaceRecordFile(dir.Path() + "none\\x.sav", TBytes(1)), EInOutError);
    EXPECT_TRUE(ForceDirectories(dir.Path() + "Maps\\Survive\\Records"));
    EXPECT_TRUE(DirectoryExists(dir.Path() + "maps\\survive\\records"));
}

// A head read takes what a short file has and stops at the limit of a long one, reading nothing
// past it: a file of 16 MiB costs no more than the limit.
TEST(RecordsTest, AHeadReadStopsAtItsLimit) {
    zentest::TScratchFolder dir;
    dir.MakeFolder("Save");
    dir.WriteFile("Save/short.sav", "abc");
    const std::string big = dir.Path() + "Save/big.sav";
    {
        std::string start(100, 'x');
        // The mark sits at index 99, the last byte a limit of 100 lets through.
        start[99] = 'y';
        dir.WriteFile("Save/big.sav", start);
    }
    // Growing the file fills it with zeros after the mark, without writing 16 MiB from here.
    std::filesystem::resize_file(big, 16u << 20);
    TBytes bytes;
    ASSERT_TRUE(ReadFileHead(dir.Path() + "SAVE\\SHORT.SAV", 5721, bytes));
    EXPECT_EQ(bytes, (TBytes{'a', 'b', 'c'}));
    // The counter is a running total, so it is taken right before and right after the one read it
    // has to measure.
    const zentest::TBytesRead before = zentest::BytesReadSoFar();
    ASSERT_TRUE(ReadFileHead(dir.Path() + "save\\big.sav", 100, bytes));
    const zentest::TBytesRead after = zentest::BytesReadSoFar();
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes[98], 'x');
    EXPECT_EQ(bytes[99], 'y');
    EXPECT_EQ(zentest::BytesReadBetween(before, after), 100u) << "nothing past the limit is read";
    for (const char* missing : {"Save\\none.sav", "Save"}) {
        SCOPED_TRACE(missing);
        // The buffer starts non-empty to show that a failed read clears it. A folder fails in the
        // same way as a missing file.
        bytes = {1};
        EXPECT_FALSE(ReadFileHead(dir.Path() + missing, 100, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

// A file exactly as long as the limit is read whole, one byte shorter too, and one byte longer
// loses only that byte.
TEST(RecordsTest, AHeadReadAtItsLimitAndOneEitherSide) {
    zentest::TScratchFolder dir;
    struct Case {
        const char* Name;
        std::size_t Size;
        std::size_t Read;
    };
    const Case cases[] = {{"one byte short", 99, 99}, {"the limit", 100, 100}, {"one byte over", 101, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text(c.Size, 'x');
        // The mark is the file's last byte: with 99 or 100 bytes it is read, with 101 it is the
        // byte cut off and an 'x' ends the result.
        text.back() = 'y';
        dir.WriteFile("head.rec", text);
        TBytes bytes;
        ASSERT_TRUE(ReadFileHead(dir.Path() + "head.rec", 100, bytes));
        ASSERT_EQ(bytes.size(), c.Read);
        EXPECT_EQ(bytes.back(), c.Read == c.Size ? 'y' : 'x');
    }
}

} // namespace
} // namespace plat
