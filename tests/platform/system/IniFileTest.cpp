/*
 * Checks the INI classes mostly by comparing whole files byte for byte, so the order of keys,
 * comments and line breaks count as much as the values. TIniFile goes to the disk on each call,
 * while TMemIniFile collects its writes until UpdateFile; one test runs both through the same
 * writes and expects equal files. Failed writes are provoked by putting a folder in the way, after
 * which the old file must be intact. The decimal separator is shared by the process and reset
 * after each test.
 */
#include "platform/system/IniFile.h"

#include "platform/system/Rtl.h"
#include "tests/support/ConfigFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    // The first-run test switches the separator to a comma, which would otherwise leak into later
    // tests.
    void TearDown() override { SetDecimalSeparator('.'); }

    // Only names the file. Each test decides whether it exists beforehand, as a missing file is a
    // case of its own.
    std::string Path() const { return dir.Path() + "Config.ini"; }

    zentest::TScratchFolder dir;
};

TEST_F(IniFileTest, AMissingKeyReadsAsTheDefault) {
    dir.WriteFile("Config.ini", "[Controls]\r\nAction=1\r\n");
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Controls", "Use skill", "0"), "0");
    // `Action` exists, but under Controls: a key is looked up only in the section asked for.
    EXPECT_EQ(ini.ReadString("Nowhere", "Action", "0"), "0");
    // A missing file reads like an empty one and does not throw.
    EXPECT_EQ(TIniFile(dir.Path() + "none.ini").ReadString("System", "VSync", "0"), "0");
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
    // Blanks around key and value are trimmed and the quotes around a value removed, so `
    // windowed MODE = 1 ` reads as `1` and `"a b"` as `a b`.
    dir.WriteFile("config.ini",
                  "; kept\r\n[system]\r\n  windowed MODE = 1 \r\nQuoted=\"a b\"\r\n[CONTROLS]\r\n"
                  "Game Menu=space\r\nEmpty=\r\n");
    const TIniFile ini(dir.Path() + "CONFIG.INI");
    EXPECT_EQ(ini.ReadString("System", "Windowed mode", "0"), "1");
    EXPECT_EQ(ini.ReadString("SYSTEM", "quoted", "0"), "a b");
    EXPECT_EQ(ini.ReadString("Controls", "game menu", "0"), "space");
    // A key with nothing after its `=` is present, so its empty value is returned and not the
    // default.
    EXPECT_EQ(ini.ReadString("Controls", "Empty", "0"), "");
    EXPECT_TRUE(ini.SectionExists("controls"));
    EXPECT_TRUE(ini.ValueExists("controls", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("System", "Game Menu"));
}

// Common editors save UTF-8 with a byte-order mark; the first section must still be found,
// or the next write would append a second one of defaults and the player's settings be lost.
TEST_F(IniFileTest, AByteOrderMarkBeforeTheFirstSectionIsSkipped) {
    dir.WriteFile("Config.ini", "\xEF\xBB\xBF[System]\r\nWindowed mode=1\r\n[Controls]\r\nRun=Shift\r\n");
    TIniFile ini(Path());
    EXPECT_TRUE(ini.SectionExists("System"));
    EXPECT_EQ(ini.ReadString("System", "Windowed mode", "0"), "1");
    ini.WriteString("System", "VSync", "1");
    // The mark is not written back, and the new key lands at the end of the section found behind
    // it.
    EXPECT_EQ(dir.ReadFile("Config.ini"),
              "[System]\r\nWindowed mode=1\r\nVSync=1\r\n[Controls]\r\nRun=Shift\r\n");
}

TEST_F(IniFileTest, TheWriterKeepsPlacesAndAppendsWhatIsMissing) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        std::string after;
    };
    // A changed line keeps the key's spelling from the file: writing `a` gives `A=9`. A new key
    // goes before the blank lines that close its section, so the gap before `[T]` stays. With a
    // repeated section only the first is changed, which is also the one a read finds.
    const Case cases[] = {
        {"an existing key keeps its place", "[System]\r\nA=1\r\nB=2\r\n", "system", "a",
         "[System]\r\nA=9\r\nB=2\r\n"},
        {"a missing key goes to the end of its section", "[S]\r\nA=1\r\n\r\n[T]\r\nX=1\r\n", "S", "B",
         "[S]\r\nA=1\r\nB=9\r\n\r\n[T]\r\nX=1\r\n"},
        {"a missing section goes to the end", "[S]\r\nA=1\r\n", "T", "B", "[S]\r\nA=1\r\n[T]\r\nB=9\r\n"},
        {"comments and blank lines stay", "; hand-made\r\n\r\n[S]\r\n; note\r\nA=1\r\n", "S", "A",
         "; hand-made\r\n\r\n[S]\r\n; note\r\nA=9\r\n"},
        {"a new file", "", "S", "A", "[S]\r\nA=9\r\n"},
        {"a file without its last break", "[S]\r\nA=1", "S", "B", "[S]\r\nA=1\r\nB=9\r\n"},
        {"only the first of two sections", "[S]\r\nA=1\r\n[S]\r\nA=2\r\n", "S", "A",
         "[S]\r\nA=9\r\n[S]\r\nA=2\r\n"},
    };
    for (const Case& c : cases) {
        // An empty `before` means no file at all, not an empty one.
        if (!c.before.empty()) dir.WriteFile("Config.ini", c.before);
        TIniFile ini(Path());
        ini.WriteString(c.section, c.key, "9");
        EXPECT_EQ(dir.ReadFile("Config.ini"), c.after) << c.name;
        // Read through a new object, so the value must come from the disk.
        EXPECT_EQ(TIniFile(Path()).ReadString(c.section, c.key, "-"), "9") << c.name;
        // Without this the row for a new file would find the file of the row before it.
        std::filesystem::remove(Path());
    }
}

TEST_F(IniFileTest, AFirstRunFileHasTheKeysInTheOrderTheyWereWritten) {
    SetDecimalSeparator(',');
    {
        // The shutdown's writes, in the game's order.
        TIniFile ini(Path());
        ini.WriteBool("System", "Windowed mode", false);
        ini.WriteBool("System", "Antialias", true);
        ini.WriteBool("System", "Alpha effects", true);
        ini.WriteBool("System", "VSync", false);
        ini.WriteBool("System", "True color", true);
        ini.WriteBool("Controls", "Dynamic controls", true);
        ini.WriteBool("System", "Play music", true);
        ini.WriteString("Controls", "Forward", "w");
        ini.WriteString("Controls", "Backward", "s");
        ini.WriteString("Controls", "Left", "a");
        ini.WriteString("Controls", "Right", "d");
        ini.WriteString("Controls", "Change skill", "q");
        ini.WriteString("Controls", "Game Menu", "space");
        ini.WriteString("Controls", "Reload", "r");
        ini.WriteInteger("Controls", "Action", 0);
        ini.WriteString("Controls", "Run", "Left Shift");
        ini.WriteInteger("Controls", "Use skill", 1);
        ini.WriteInteger("System", "Effects amount", 1);
        ini.WriteBool("Controls", "Dynamic camera", true);
        ini.WriteFloat("Controls", "Mouse sens", 1.5L);
    }
    // Keys are grouped by section whatever the order of the calls: `Play music` was written after
    // the first Controls key, yet stands under System. Booleans are stored as 0 or 1, and 1.5
    // takes the comma set above.
    EXPECT_EQ(dir.ReadFile("Config.ini"), "[System]\r\nWindowed mode=0\r\nAntialias=1\r\nAlpha effects=1\r\n"
                                          "VSync=0\r\nTrue color=1\r\nPlay music=1\r\nEffects amount=1\r\n"
                                          "[Controls]\r\nDynamic controls=1\r\nForward=w\r\nBackward=s\r\n"
                                          "Left=a\r\nRight=d\r\nChange skill=q\r\nGame Menu=space\r\n"
                                          "Reload=r\r\nAction=0\r\nRun=Left Shift\r\nUse skill=1\r\n"
                                          "Dynamic camera=1\r\nMouse sens=1,5\r\n");
    // A second shutdown changes values only.
    TIniFile again(Path());
    again.WriteBool("System", "Windowed mode", true);
    // 0.2 has no exact binary form; the text must still be `0,2`, without stray digits.
    again.WriteFloat("Controls", "Mouse sens", 0.2L);
    const std::string text = dir.ReadFile("Config.ini");
    EXPECT_NE(text.find("[System]\r\nWindowed mode=1\r\nAntialias=1"), std::string::npos);
    EXPECT_NE(text.find("Dynamic camera=1\r\nMouse sens=0,2\r\n"), std::string::npos);
}

TEST_F(IniFileTest, AFailedWriteThrowsAndLeavesTheOldFile) {
    dir.WriteFile("Config.ini", "[S]\r\nA=1\r\n");
    TIniFile ini(Path());
    // A folder where the temporary file would go: the rename can never succeed.
    dir.MakeFolder("Config.ini.tmp/blocker");
    // The new text goes to Config.ini.tmp first and replaces the old file by a rename, so a
    // failure before that leaves Config.ini as it was.
    EXPECT_THROW(ini.WriteString("S", "A", "2"), EInOutError);
    EXPECT_EQ(dir.ReadFile("Config.ini"), "[S]\r\nA=1\r\n");

    // The missing folder is no error until something is written.
    EXPECT_THROW(TIniFile(dir.Path() + "missing\\Config.ini").WriteString("S", "A", "1"), EInOutError);
}

TEST_F(IniFileTest, EveryCallSeesTheFileAsItIsOnDisk) {
    // Both objects are made before the file exists. If either kept a copy from that moment, the
    // second write would drop the first one's key.
    TIniFile first(Path());
    TIniFile second(Path());
    first.WriteString("S", "A", "1");
    second.WriteString("S", "B", "2");
    EXPECT_EQ(dir.ReadFile("Config.ini"), "[S]\r\nA=1\r\nB=2\r\n") << "the second keeps the first's key";
    // Changes the file behind both objects, as a player with an editor might; the next read must
    // see it.
    dir.WriteFile("Config.ini", "[S]\r\nA=edited\r\n");
    EXPECT_EQ(first.ReadString("S", "A", "0"), "edited");
}

// Read once and written once, the file ends as the same writes one by one to disk leave it, from
// every kind of starting file.
TEST_F(IniFileTest, AFileWrittenOnceHoldsWhatWritesOneByOneLeave) {
    for (const zentest::TConfigStart& start : zentest::ConfigStartFiles()) {
        SCOPED_TRACE(start.Name);
        if (start.Exists) {
            dir.WriteFile("OneByOne.ini", start.Bytes);
            dir.WriteFile("Once.ini", start.Bytes);
        }
        TIniFile oneByOne(dir.Path() + "OneByOne.ini");
        TMemIniFile once(dir.Path() + "Once.ini");
        // Gives each key a value of its own, so two keys swapped or written to the wrong place
        // would show.
        int n = 0;
        for (const zentest::TConfigKey& key : zentest::kShutdownConfigKeys) {
            const std::string value = "v" + std::to_string(n++);
            oneByOne.WriteString(key.Section, key.Key, value);
            once.WriteString(key.Section, key.Key, value);
        }
        // Some starts have no file, and there none may appear before UpdateFile.
        EXPECT_EQ(dir.Has("Once.ini"), start.Exists) << "nothing is written before UpdateFile";
        if (start.Exists) {
            EXPECT_EQ(dir.ReadFile("Once.ini"), start.Bytes);
        }
        once.UpdateFile();
        EXPECT_EQ(dir.ReadFile("Once.ini"), dir.ReadFile("OneByOne.ini"));
        EXPECT_FALSE(dir.Has("Once.ini.tmp"));
        // Both files must go, or a following start without a file would find these.
        std::filesystem::remove(dir.Path() + "OneByOne.ini");
        std::filesystem::remove(dir.Path() + "Once.ini");
    }
}

TEST_F(IniFileTest, AFileReadOnceThatCannotBeWrittenIsKept) {
    dir.MakeFolder("Folder.ini");
    // The whole expression is under the check, construction included, so the test does not say
    // which step throws.
    EXPECT_THROW(TMemIniFile(dir.Path() + "Folder.ini").UpdateFile(), EInOutError);
    dir.WriteFile("Config.ini", "[S]\r\nA=1\r\n");
    TMemIniFile ini(Path());
    // Changes only the copy in memory; the failure comes with UpdateFile below.
    ini.WriteString("S", "A", "2");
    dir.MakeFolder("Config.ini.tmp/blocker");
    EXPECT_THROW(ini.UpdateFile(), EInOutError);
    EXPECT_EQ(dir.ReadFile("Config.ini"), "[S]\r\nA=1\r\n");
}

TEST_F(IniFileTest, NoTemporaryFileIsLeftBehind) {
    TIniFile ini(Path());
    ini.WriteString("S", "A", "1");
    ini.WriteString("S", "B", "2");
    // Checked after two writes, since the second has to create and rename the temporary file once
    // more.
    EXPECT_FALSE(dir.Has("Config.ini.tmp"));
    EXPECT_TRUE(dir.Has("Config.ini"));
}

} // namespace
} // namespace plat
