/*
 * Fills a map with extreme values, writes it to bytes and checks those bytes in two ways: by
 * reading them back into a second map, and by picking single fields out at literal offsets with
 * helpers that do not use the reader. Both are needed, because a layout mistake shared by writer
 * and reader would still round-trip. The remaining tests spoil one thing at a time, such as the
 * byte count, a stored text length or a text in memory, and check what is refused and what stays
 * intact.
 */
#include "game/MapFile.h"

#include "platform/system/Rtl.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A whole map is some 64 KB with its 612 script lines; the tests keep theirs on the heap.
std::unique_ptr<TMapFile> NewMap() {
    return std::make_unique<TMapFile>();
}

// Every block's first and last record filled, with full-length texts, negative numbers and
// bytes that only survive if no field is read as signed or as a neighbour's.
std::unique_ptr<TMapFile> FilledMap() {
    auto map = NewMap();
    map->Header.Background = -7;
    map->Header.Author = std::string(kMapTextLength, 'A');
    map->Header.Name = "Crash site";
    map->Header.Script[1] = "rain(3);";
    map->Header.Script[kMapScriptLines] = std::string(kMapScriptLineLength, 'z');
    map->MapObjectDefs[1] = {1, 1, -10, 20, 1, 3, 255};
    map->MapObjectDefs[kMaxMapObjectDefs] = {2, 200, 123456789, -123456789, 0, 0, 80};
    map->Triggers[1] = {1, 5, 6, 7, 8, {}};
    map->Triggers[1].Script[1] = "questis(2);";
    map->Triggers[kMaxTriggers] = {3, -1, -2, 300, 400, {}};
    map->Triggers[kMaxTriggers].Script[kMapScriptLines] = "loadmap(campaign\\next);";
    map->SpawnPoints[1] = {1, -70, 80, 13};
    // The lowest 32-bit number is spelled as a subtraction because 2147483648 does not fit an int
    // literal. 255 and 254 would turn negative if the byte fields were read as signed.
    map->SpawnPoints[kMaxSpawnPoints] = {255, 2147483647, -2147483647 - 1, 254};
    map->Walls[1] = {1, 0, 0, 1, 1};
    map->Walls[kMaxWalls] = {2, 640, -5, 32, 9};
    return map;
}

// Builds the number from its highest byte down, as the file stores the lowest first: F9 FF FF FF
// gives 0xFFFFFFF9, which is -7.
std::int32_t Get32(const plat::TBytes& bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | bytes[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(u);
}

// A text field is one length byte followed by its characters, so a 30-character field takes 31
// bytes and a 50-character line takes 51.
std::string GetString(const plat::TBytes& bytes, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(bytes.data()) + at + 1, bytes[at]);
}

TEST(MapFile, AWrittenMapReadsBackEqual) {
    const auto written = FilledMap();
    const plat::TBytes bytes = WriteMapFile(*written);
    ASSERT_EQ(bytes.size(), kMapFileSize);
    plat::TRecordReader reader(bytes);
    auto read = NewMap();
    ReadMapFile(reader, *read);
    EXPECT_TRUE(*read == *written);
    EXPECT_EQ(reader.Position(), kMapFileSize);
    // Writing the read map again also compares the padding bytes, which the comparison of the two
    // maps cannot see.
    EXPECT_EQ(WriteMapFile(*read), bytes);
}

// The offsets are written out as numbers, so a changed record size or field order fails here even
// when writer and reader agree with each other.
TEST(MapFile, FieldsLandAtTheirByteOffsets) {
    const plat::TBytes bytes = WriteMapFile(*FilledMap());
    EXPECT_EQ(Get32(bytes, 0), -7);
    EXPECT_EQ(GetString(bytes, 4), std::string(30, 'A'));
    EXPECT_EQ(GetString(bytes, 35), "Crash site");
    EXPECT_EQ(bytes[35 + 1 + 10], 0) << "unused string bytes are zero";
    EXPECT_EQ(GetString(bytes, 66), "rain(3);");
    EXPECT_EQ(GetString(bytes, 66 + 10 * 51), std::string(50, 'z'));
    EXPECT_EQ(bytes[627], 0) << "the header's reserved byte";

    // The header takes 4 + 31 + 31 + 11 * 51 + 1 = 628 bytes, so the first definition starts
    // there.
    const std::size_t def1 = 628;
    EXPECT_EQ(bytes[def1], 1);
    EXPECT_EQ(bytes[def1 + 1], 1);
    EXPECT_EQ(Get32(bytes, def1 + 4), -10);
    EXPECT_EQ(Get32(bytes, def1 + 16), 3);
    EXPECT_EQ(bytes[def1 + 20], 255);
    const std::size_t def1000 = 628 + 999 * 24;
    EXPECT_EQ(bytes[def1000 + 1], 200);
    EXPECT_EQ(Get32(bytes, def1000 + 8), -123456789);
    EXPECT_EQ(bytes[def1000 + 20], 80);

    // 628 + 1000 * 24 = 24628. Each trigger takes 584 bytes: 20 before the script, 11 * 51 = 561
    // of script and 3 left over.
    const std::size_t trigger1 = 24628;
    EXPECT_EQ(Get32(bytes, trigger1 + 12), 7);
    EXPECT_EQ(GetString(bytes, trigger1 + 20), "questis(2);");
    const std::size_t trigger50 = 24628 + 49 * 584;
    EXPECT_EQ(bytes[trigger50], 3);
    EXPECT_EQ(Get32(bytes, trigger50 + 16), 400);
    EXPECT_EQ(GetString(bytes, trigger50 + 20 + 10 * 51), "loadmap(campaign\\next);");

    // 24628 + 50 * 584 = 53828, and the 1000 spawn points of 16 bytes then end at 69828, where the
    // walls begin.
    const std::size_t spawn1 = 53828;
    EXPECT_EQ(Get32(bytes, spawn1 + 4), -70);
    EXPECT_EQ(bytes[spawn1 + 12], 13);
    const std::size_t spawn1000 = 53828 + 999 * 16;
    EXPECT_EQ(bytes[spawn1000], 255);
    EXPECT_EQ(Get32(bytes, spawn1000 + 8), -2147483647 - 1);
    EXPECT_EQ(bytes[spawn1000 + 12], 254);

    const std::size_t wall150 = 69828 + 149 * 20;
    EXPECT_EQ(bytes[wall150], 2);
    EXPECT_EQ(Get32(bytes, wall150 + 4), 640);
    EXPECT_EQ(Get32(bytes, wall150 + 16), 9);
    EXPECT_EQ(wall150 + 20, kMapFileSize) << "wall 150 ends the file";
}

// A short file fails at its first incomplete block, which is left untouched as a whole;
// the blocks before it are read.
TEST(MapFile, AShortFileFailsAtItsFirstIncompleteBlock) {
    struct Case {
        const char* Name;
        std::size_t Size;
        bool HeaderRead, DefsRead, TriggersRead, SpawnsRead;
    };
    // The sizes sit around the block ends: 627 is one byte short of the header, 24627 one short of
    // the definitions and 69827 one short of the spawn points.
    const Case cases[] = {
        {"empty", 0, false, false, false, false},
        {"inside the header", 627, false, false, false, false},
        {"inside the last map object", 24627, true, false, false, false},
        {"inside the triggers", 30000, true, true, false, false},
        {"inside the spawn points", 69827, true, true, true, false},
        {"one byte short", kMapFileSize - 1, true, true, true, true},
    };
    const plat::TBytes whole = WriteMapFile(*FilledMap());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        plat::TRecordReader reader(
            plat::TBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.Size)));
        auto map = NewMap();
        map->Walls[kMaxWalls].Height = 77; // stale: must survive the refused block
        EXPECT_THROW(ReadMapFile(reader, *map), plat::EInOutError);
        // A fresh map has the background -1, so that value shows the header was not touched.
        EXPECT_EQ(map->Header.Background, c.HeaderRead ? -7 : -1);
        EXPECT_EQ(map->MapObjectDefs[kMaxMapObjectDefs].ImageIndex, c.DefsRead ? 80 : 0);
        EXPECT_EQ(map->MapObjectDefs[1].Active, c.DefsRead ? 1 : 0);
        EXPECT_EQ(map->Triggers[1].Script[1], c.TriggersRead ? "questis(2);" : "");
        EXPECT_EQ(map->SpawnPoints[1].SpawnType, c.SpawnsRead ? 13 : 0);
        // Wall 1 is whole in the file even when only the last byte is missing, yet it stays empty
        // because the walls are taken as one block or not at all.
        EXPECT_EQ(map->Walls[1].Active, 0);
        EXPECT_EQ(map->Walls[kMaxWalls].Height, 77);
    }
}

TEST(MapFile, ADamagedTextLengthReadsAsItsFieldAndNeverIntoTheNext) {
    plat::TBytes bytes = WriteMapFile(*FilledMap());
    bytes[4] = 255;  // Author claims 255 characters in a 30-character field
    bytes[66] = 200; // header line 1 claims 200 in 50
    plat::TRecordReader reader(bytes);
    auto map = NewMap();
    ReadMapFile(reader, *map);
    EXPECT_EQ(map->Header.Author, std::string(30, 'A'));
    EXPECT_EQ(map->Header.Name, "Crash site");
    // The length is cut to the field's 50 characters. Only the first 8 are compared with the text,
    // since the rest is whatever filled the field.
    EXPECT_EQ(map->Header.Script[1].size(), 50u);
    EXPECT_EQ(map->Header.Script[1].substr(0, 8), "rain(3);");
    EXPECT_EQ(map->Header.Script[kMapScriptLines], std::string(50, 'z'));
}

// The writer throws instead of cutting the text. Each case is one character over its limit: 31 in
// a 30-character field, 51 in a 50-character one.
TEST(MapFile, ATextLongerThanItsFieldIsNotWritten) {
    struct Case {
        const char* Name;
        void (*Spoil)(TMapFile&);
    };
    const Case cases[] = {
        {"author", [](TMapFile& m) { m.Header.Author = std::string(31, 'a'); }},
        {"header line", [](TMapFile& m) { m.Header.Script[11] = std::string(51, 'a'); }},
        {"trigger line", [](TMapFile& m) { m.Triggers[50].Script[1] = std::string(51, 'a'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto map = NewMap();
        c.Spoil(*map);
        EXPECT_THROW(WriteMapFile(*map), std::runtime_error);
    }
}

} // namespace
