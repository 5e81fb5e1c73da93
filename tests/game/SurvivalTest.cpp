/*
 * Exercises the best-times table of a survival map: its binary form, the insertion of a new time,
 * loading and saving, and the box where the player types a name. The conversions between table,
 * bytes and text run as plain tests, while the rest share a fixture that points the game at a
 * scratch folder. Those tests set program-wide state such as RecordsTable, TypedText and
 * RecordNameEntry, call one step, then read back the same state or the console's lines. A key
 * press reaches the name box only when the key is set, the input updated and the box drawn, in
 * that order.
 */
#include "game/Survival.h"

#include "console/Console.h"
#include "engine/Engine.h"
#include "shell/GameFrame.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/support/ScratchFolder.h"

#include "character/Inventory.h"
#include "platform/system/Files.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "shell/Boxes.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/ScanCodes.h"
#include "tests/support/Typing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zen::test {
namespace {

// Builds a table from times given best first. Rows count from 1, so the first name is only a
// filler, and the name list allows at most five times.
TRecordsTable Table(std::initializer_list<int> seconds) {
    TRecordsTable table;
    const char* names[] = {"", "ann", "bo", "cy", "di", "ed"};
    int row = 1;
    for (int s : seconds) {
        table[row] = TRecordEntry{names[row], s};
        ++row;
    }
    return table;
}

TEST(RecordFile, RowsLieTwentyBytesApartAndReadBack) {
    TRecordsTable table = Table({300, 200, 100, 50, 0});
    table[2].Name = "a name far too long for it";
    const plat::TBytes bytes = WriteRecordFile(table);
    ASSERT_EQ(bytes.size(), kRecordFileSize);
    EXPECT_EQ(bytes[20], 15) << "row 2's name cut to 15";
    // Row r starts at byte (r - 1) * 20, with the name's length first and the time at offset 16,
    // low byte first: 300 is stored as 44, 1, since 44 + 1 * 256 = 300.
    EXPECT_EQ(bytes[16] | bytes[17] << 8, 300);
    EXPECT_EQ(bytes[36] | bytes[37] << 8, 200);
    const TRecordsTable read = ReadRecordFile(bytes);
    // The blank after "too" is the fifteenth character, so the cut name keeps it.
    EXPECT_EQ(read[2].Name, "a name far too ");
    EXPECT_EQ(read[5].Seconds, 0);
    EXPECT_THROW(ReadRecordFile(plat::TBytes(99)), plat::EInOutError);
}

class Records : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetProgramState();
        // The path and map name are set after the reset, so it cannot undo them; together they
        // lead RecordsPath to arena.rec inside the scratch folder.
        GamePath = folder.Path();
        SelectedName = "arena";
        CreateConsole(&fontSmall);
    }
    void TearDown() override {
        FreeConsole();
        ResetProgramState();
        EngineFixture::TearDown();
    }
    // Compares whole lines, so a message that quotes a path must match to the last character.
    bool ConsoleHas(const std::string& line) const {
        for (int i = 0; i < Console->Lines.Count(); ++i)
            if (Console->Lines[i] == line) return true;
        return false;
    }
};

TEST_F(Records, ANewTimeTakesTheBestRowItStrictlyBeats) {
    struct Case {
        const char* Name;
        int Seconds;
        int Row; // 0: no record
    };
    // The new time goes in above the first row it exceeds. 150 passes 300 and 200, beats 100 and
    // takes row 3; 100 and 50 move down a row and the old last row drops out. A tie stays below
    // the earlier holder, so 300 lands in row 2.
    const Case cases[] = {{"150 between 200 and 100", 150, 3},
                          {"a tie with the best", 300, 2},
                          {"better than all", 301, 1},
                          {"a tie with row 4 takes the last row", 50, 5},
                          {"one second beats only the last row", 1, 5},
                          {"a tie with the last row: nothing", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // InsertRecord changes the table in place, so each case needs a fresh one.
        RecordsTable = Table({300, 200, 100, 50, 0});
        RecordNameEntry = false;
        SurvivedSeconds = c.Seconds;
        InsertRecord();
        EXPECT_EQ(RecordNameEntry, c.Row != 0);
        if (c.Row == 0) {
            EXPECT_EQ(RecordsTable, Table({300, 200, 100, 50, 0}));
            continue;
        }
        EXPECT_EQ(NewRecordPos, c.Row);
        // The placeholder name holds the row until the player's own is entered.
        EXPECT_EQ(RecordsTable[c.Row], (TRecordEntry{"--YOUR NAME--", c.Seconds}));
        if (c.Row < 5) {
            EXPECT_EQ(RecordsTable[5].Seconds, 50) << "the rows below move down and row 5 is lost";
        }
        EXPECT_EQ(RecordsTable[4].Seconds, c.Row == 5 ? 50 : c.Row == 4 ? c.Seconds : 100);
    }
}

// Only the seconds are padded: 75 is 1 * 60 + 15, giving "1:15", while 9 needs a leading zero.
TEST(RecordTime, MinutesAndTwoDigitSeconds) {
    EXPECT_EQ(RecordTime(10), "0:10");
    EXPECT_EQ(RecordTime(9), "0:09");
    EXPECT_EQ(RecordTime(75), "1:15");
    EXPECT_EQ(RecordTime(600), "10:00");
}

TEST_F(Records, AMissingOrDamagedFileIsFiveEmptyRows) {
    LoadRecords(RecordsPath());
    EXPECT_TRUE(ConsoleHas("No records list found for this game."));
    for (int row = 1; row <= kRecordRows; ++row) EXPECT_EQ(RecordsTable[row], (TRecordEntry{"<empty>", 0}));
    std::filesystem::create_directories(folder.Path() + "Maps/Survive/Records");
    std::ofstream(folder.Path() + "Maps/Survive/Records/arena.rec") << "short";
    // A value the first load did not leave, so the check below proves that the second load cleared
    // the row.
    RecordsTable[1].Seconds = 9;
    LoadRecords(RecordsPath());
    EXPECT_EQ(RecordsTable[1], (TRecordEntry{"<empty>", 0}));
    EXPECT_TRUE(ConsoleHas("Records list is damaged, a new one is started: \"" + RecordsPath() + "\""));
}

// The table is the file's first 100 bytes: a byte appended does not make it damaged, and
// only a shorter file is.
TEST_F(Records, ALongerFileIsReadForItsFirstHundredBytes) {
    std::filesystem::create_directories(folder.Path() + "Maps/Survive/Records");
    plat::TBytes bytes = WriteRecordFile(Table({30, 20, 10, 5, 1}));
    bytes.push_back(0x7F);
    // Binary mode matters: row 3's time is 10, the newline byte, which text mode on Windows would
    // widen to two bytes and so shift all that follows.
    std::ofstream(folder.Path() + "Maps/Survive/Records/arena.rec", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    LoadRecords(RecordsPath());
    EXPECT_TRUE(ConsoleHas("Records list for this map has been loaded."));
    EXPECT_EQ(RecordsTable, Table({30, 20, 10, 5, 1}));
    // Drops the added byte and the last of the hundred, leaving 99.
    bytes.resize(kRecordFileSize - 1);
    EXPECT_THROW(ReadRecordFile(bytes), plat::EInOutError);
}

TEST_F(Records, SavingCreatesTheFolderAndTheTableComesBack) {
    RecordsTable = Table({30, 20, 10, 5, 1});
    SaveRecords(RecordsPath());
    EXPECT_TRUE(ConsoleHas("Records list has been saved."));
    EXPECT_EQ(std::filesystem::file_size(folder.Path() + "Maps/Survive/Records/arena.rec"), kRecordFileSize);
    // Emptied so that the times compared below can only have come from the file.
    RecordsTable = TRecordsTable();
    LoadRecords(RecordsPath());
    EXPECT_TRUE(ConsoleHas("Records list for this map has been loaded."));
    EXPECT_EQ(RecordsTable, Table({30, 20, 10, 5, 1}));
}

TEST_F(Records, TheNameBoxTakesFifteenCharactersAndBackspaceStopsAtEmpty) {
    RecordNameEntry = true;
    NewRecordPos = 1;
    SurvivedSeconds = 12;
    struct Case {
        const char* Name;
        int Key;
        std::string Before;
        std::string After;
    };
    const Case cases[] = {
        {"a letter is typed", zentest::kScanA, "Ann", "Anna"},
        {"fifteen take no more", zentest::kScanA, std::string(15, 'x'), std::string(15, 'x')},
        {"backspace removes the last", zentest::kScanBackspace, "Ann", "An"},
        {"backspace on empty", zentest::kScanBackspace, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TypedText = c.Before;
        UIClickDelay = 5;
        backend.SetKey(c.Key, true);
        input.Update();
        DrawRecordNameEntry();
        // Released and polled before the next case, so that its press counts as a new one.
        backend.SetKey(c.Key, false);
        input.Update();
        EXPECT_EQ(TypedText, c.After);
        EXPECT_TRUE(RecordNameEntry);
    }
    UIClickDelay = 3;
    TypedText = "Bo";
    backend.SetKey(zentest::kScanEnter, true);
    input.Update();
    DrawRecordNameEntry();
    EXPECT_FALSE(RecordNameEntry);
    EXPECT_EQ(RecordsTable[1], (TRecordEntry{"Bo", 12}));
    EXPECT_TRUE(ConsoleHas("Records list has been saved.")) << "the name is kept at once";
}

// The letter that goes down in the tick Enter keeps the record is not typed after it, and the
// name takes its fifteenth character.
TEST_F(Records, AKeyGoingDownIsTypedOnlyWhileTheNameIsEnteredAndUpToItsLength) {
    NewRecordPos = 1;
    SurvivedSeconds = 12;
    struct Case {
        const char* Name;
        std::string Before;
        bool Enter;
        std::string After;
    };
    const Case cases[] = {
        {"a letter alone", "Bo", false, "Boa"},
        {"a letter in the tick Enter keeps the record", "Bo", true, "Bo"},
        {"the fifteenth character", std::string(14, 'x'), false, std::string(14, 'x') + "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Raised again for each case, because the one with Enter closes the box.
        RecordNameEntry = true;
        TypedText = c.Before;
        input.Update();
        DrawRecordNameEntry(); // the open box sees every key up
        UIClickDelay = 3;
        backend.SetKey(zentest::kScanA, true);
        backend.SetKey(zentest::kScanEnter, c.Enter);
        // One update takes in both keys, so the letter and Enter go down in the same tick.
        input.Update();
        DrawRecordNameEntry();
        backend.SetKey(zentest::kScanA, false);
        backend.SetKey(zentest::kScanEnter, false);
        input.Update();
        EXPECT_EQ(TypedText, c.After);
        EXPECT_EQ(RecordNameEntry, !c.Enter);
        if (c.Enter) {
            EXPECT_EQ(RecordsTable[1], (TRecordEntry{c.Before, 12}));
        }
    }
}

TEST_F(Records, AKeyThatGoesDownIsTypedAtOnceAndAHeldOneStillRepeats) {
    RecordNameEntry = true;
    TypedText.clear();
    UIClickDelay = 0;
    const auto tick = [this] {
        input.Update();
        DrawRecordNameEntry();
    };
    zentest::TypeAtPace(
        "Kestrel", 3, 2, [this](int code, bool down) { backend.SetKey(code, down); }, tick);
    EXPECT_EQ(TypedText, "Kestrel");
    backend.SetKey(zentest::kScanA, true);
    // The held key types in ticks 1, 6 and 11, five apart, which adds three letters. With the
    // seven already there the name reaches ten, short of the fifteen that would stop the repeat.
    for (int t = 0; t < 11; ++t) tick();
    EXPECT_EQ(TypedText, "Kestrelaaa") << "at once, then in the sixth and the eleventh tick";
    EXPECT_TRUE(RecordNameEntry);
}

TEST_F(Records, AMapNameOutsideTheFolderHasNoRecordsFile) {
    // The name climbs two folders up, so RecordsPath gives no path for it, and a save handed that
    // result must not report success.
    SelectedName = "..\\..\\Config";
    EXPECT_EQ(RecordsPath(), "");
    SaveRecords(RecordsPath());
    EXPECT_FALSE(ConsoleHas("Records list has been saved."));
}

} // namespace
} // namespace zen::test
