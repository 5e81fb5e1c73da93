/*
 * Writes archives with TVTDbWriter, reads them back with TVTDb and compares the two. One helper
 * saves a list of records to a scratch folder; the other sets the file name and password before
 * calling Open, which takes no arguments. Open answers zero for success and a non-zero code for a
 * refusal, and a refused archive must leave the reader with no records. The damage tests change or
 * cut the bytes of a saved archive, so they depend on the layout the writer produces.
 */
#include "platform/archive/VTDb.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace plat;
using zentest::ReadAll;
using zentest::TScratchFolder;
using zentest::WriteAll;

namespace {

struct TStored {
    std::string Name;
    int Type;
    std::vector<std::uint8_t> Bytes;
};

// A failed save is reported without ending the test, as EXPECT_TRUE is not fatal, and the path is
// returned either way. Saving twice under one leaf in the same folder writes to the same path.
std::string SaveArchive(const TScratchFolder& dir, const std::vector<TStored>& records,
                        const std::string& password = "KRAV", const std::string& leaf = "test.pak") {
    TVTDbWriter writer;
    for (const TStored& r : records) writer.Add(r.Name, r.Type, r.Bytes);
    const std::string path = dir / leaf;
    std::string error;
    EXPECT_TRUE(writer.Save(path, password, &error)) << error;
    return path;
}

int OpenArchive(TVTDb& db, const std::string& path, const std::string& password = "KRAV") {
    db.FileName = path;
    db.Password = password;
    return db.Open();
}

} // namespace

TEST(VTDb, RecordsComeBackAsStored) {
    TScratchFolder dir;
    // The records cover the edges: no bytes, a name of 31 characters (the longest the writer
    // takes), a negative type and an empty name. The names must all differ, because the loop below
    // reads by name and would get the first of two equal ones.
    const std::vector<TStored> stored = {
        {"MenuBack", 1, {1, 2, 3}},
        {"smoke", 1, {}},
        {std::string(31, 'x'), 7, {255}},
        {"\xCD\xE5\xE2", -1, {9, 8}}, // code-page bytes are kept as they are
        {"", 0, {4}},
    };
    TVTDb db;
    ASSERT_EQ(OpenArchive(db, SaveArchive(dir, stored)), 0);
    ASSERT_EQ(db.RecordCount(), static_cast<int>(stored.size()));
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(db.RecordName(static_cast<int>(i)), stored[i].Name);
        EXPECT_EQ(db.RecordType(static_cast<int>(i)), stored[i].Type);
        // Starting with a stray byte shows that ReadRecord replaces the vector's contents; for the
        // empty record "smoke" the 42 has to go.
        std::vector<std::uint8_t> bytes{42};
        EXPECT_TRUE(db.ReadRecord(stored[i].Name, bytes));
        EXPECT_EQ(bytes, stored[i].Bytes);
    }
    EXPECT_EQ(db.RecordName(-1), "");
    EXPECT_EQ(db.RecordName(db.RecordCount()), "");
    // Zero is also the stored type of the last record, so a caller can't tell a bad index from the
    // type alone.
    EXPECT_EQ(db.RecordType(db.RecordCount()), 0);
}

TEST(VTDb, AnArchiveWithoutRecordsOpens) {
    TScratchFolder dir;
    TVTDb db;
    EXPECT_EQ(OpenArchive(db, SaveArchive(dir, {}, ""), ""), 0);
    // The count can't show success here, since a reader that failed to open reports zero records
    // too.
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.RecordCount(), 0);
}

TEST(VTDb, OpeningAnOpenArchiveAgainGivesZero) {
    TScratchFolder dir;
    const std::string path = SaveArchive(dir, {{"Cursor", 1, {1}}});
    TVTDb db;
    ASSERT_EQ(OpenArchive(db, path), 0);
    // The image lists open the archive a second time long after start-up.
    std::filesystem::remove(path);
    // With the file gone, zero can only come from a reader that notices it is already open and
    // doesn't go back to the disk.
    EXPECT_EQ(db.Open(), 0);
    EXPECT_EQ(db.RecordCount(), 1);
}

TEST(VTDb, LookupIsByExactNameAndTheFirstMatchWins) {
    TScratchFolder dir;
    TVTDb db;
    ASSERT_EQ(OpenArchive(db, SaveArchive(dir, {{"Smoke", 1, {1}}, {"smoke", 1, {2}}, {"Smoke", 1, {3}}})),
              0);
    struct Case {
        const char* Key;
        bool Found;
        std::uint8_t Byte;
    };
    // The third record, also "Smoke" but holding 3, can't be reached by name: the key gives 1,
    // from the first. A different case or a trailing space makes another key.
    const Case cases[] = {{"Smoke", true, 1}, {"smoke", true, 2}, {"SMOKE", false, 0}, {"Smoke ", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        std::vector<std::uint8_t> bytes{42};
        EXPECT_EQ(db.ReadRecord(c.Key, bytes), c.Found);
        // A failed lookup must empty the vector, so the 42 may not survive it.
        EXPECT_EQ(bytes, c.Found ? std::vector<std::uint8_t>{c.Byte} : std::vector<std::uint8_t>{});
    }
}

TEST(VTDb, PasswordMustMatch) {
    struct Case {
        const char* Name;
        const char* Written;
        const char* Given;
        int Result;
    };
    // The match is exact in both directions: a password given for an archive written without one
    // is refused just like a missing one.
    const Case cases[] = {
        {"same", "KRAVM", "KRAVM", 0},
        {"none on both", "", "", 0},
        {"another archive's", "KRAV", "KRAVM", kVTDbWrongPassword},
        {"case differs", "KRAV", "krav", kVTDbWrongPassword},
        {"missing", "KRAVO", "", kVTDbWrongPassword},
        {"where none is set", "", "KRAV", kVTDbWrongPassword},
    };
    TScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TVTDb db;
        // Each round overwrites the same test.pak and uses a new reader, because one that is
        // already open would answer zero without checking the password.
        EXPECT_EQ(OpenArchive(db, SaveArchive(dir, {{"a", 1, {1}}}, c.Written), c.Given), c.Result);
        EXPECT_EQ(db.IsOpen(), c.Result == 0);
        EXPECT_EQ(db.RecordCount(), c.Result == 0 ? 1 : 0);
    }
}

TEST(VTDb, PasswordIsNotStoredInTheFile) {
    TScratchFolder dir;
    // Without records, no name or content could contain the searched text by chance.
    const std::vector<std::uint8_t> file = ReadAll(SaveArchive(dir, {}, "KRAVO"));
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text.find("KRAVO"), std::string::npos);
}

TEST(VTDb, EveryTruncationIsRefused) {
    TScratchFolder dir;
    const std::vector<std::uint8_t> whole =
        ReadAll(SaveArchive(dir, {{"first", 1, {1, 2, 3, 4}}, {"second", 2, {5, 6}}}));
    const std::string cut = dir / "cut.pak";
    // The sizes run from 0 to one byte short of the whole, so some cuts fall exactly between
    // records. A file that ends after "first" still announces two records and must be refused.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        WriteAll(cut, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)});
        TVTDb db;
        EXPECT_NE(OpenArchive(db, cut), 0);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.RecordCount(), 0);
    }
}

TEST(VTDb, ForeignAndDamagedFilesAreRefused) {
    TScratchFolder dir;
    const std::vector<std::uint8_t> good = ReadAll(SaveArchive(dir, {{"a", 1, {1}}}));
    auto withTail = good;
    withTail.push_back(0);
    auto hugeCount = good;
    // All four bytes are 0xFF, so the count is absurd in either byte order and the reader has to
    // check it against the file's size.
    hugeCount[12] = hugeCount[13] = hugeCount[14] = hugeCount[15] = 0xFF; // the record count
    auto longName = good;
    // The first record follows the count directly, so offset 16 is its name length; 32 is the
    // first value over the limit.
    longName[16] = 32; // a name past 31 characters
    auto otherVersion = good;
    // Each damaged copy differs from the good file in one respect, which ties the expected code to
    // that one check.
    otherVersion[4] = 2;
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        int Result;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, kVTDbCannotRead},
        {"a bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kVTDbNotAnArchive},
        {"other version", otherVersion, kVTDbNotAnArchive},
        {"bytes after the last record", withTail, kVTDbDamaged},
        {"record count beyond the file", hugeCount, kVTDbDamaged},
        {"name too long", longName, kVTDbDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteAll(dir / "bad.pak", c.Bytes);
        TVTDb db;
        EXPECT_EQ(OpenArchive(db, dir / "bad.pak"), c.Result);
        EXPECT_EQ(db.RecordCount(), 0);
    }
    TVTDb missing;
    EXPECT_EQ(OpenArchive(missing, dir / "none.pak"), kVTDbCannotRead);
    TVTDb folder;
    EXPECT_EQ(OpenArchive(folder, dir.Folder().string()), kVTDbCannotRead);
}

TEST(VTDb, PathsWrittenTheGameWayAreFound) {
    TScratchFolder dir;
    std::filesystem::create_directories(dir.Folder() / "Data");
    SaveArchive(dir, {{"a", 1, {1}}}, "KRAV", "Data/GraphMain.pak");
    TVTDb db;
    // The folder was created as "Data" and the file as "GraphMain.pak", so the reader must accept
    // backslashes and ignore case in both parts.
    EXPECT_EQ(OpenArchive(db, dir.Folder().string() + "\\data\\GRAPHMAIN.PAK"), 0);
    EXPECT_EQ(db.RecordCount(), 1);
}

TEST(VTDbWriter, RefusesNamesPastThirtyOneCharacters) {
    TScratchFolder dir;
    TVTDbWriter writer;
    // Add gives no verdict; the name is refused when the archive is saved.
    writer.Add(std::string(32, 'n'), 1, {});
    std::string error;
    EXPECT_FALSE(writer.Save(dir / "long.pak", "", &error));
    // The message has to name the limit, so changing its wording is fine as long as "31" stays in
    // it.
    EXPECT_NE(error.find("31"), std::string::npos);
    EXPECT_FALSE(writer.Save(dir / "missing-folder/x.pak", ""));
}
