/*
 * Checks TStringList as an indexed list of lines and as a text file, where saving ends every line
 * with CR LF and loading accepts CR or LF alone.
 */
#include "platform/system/StringList.h"

#include "platform/system/Rtl.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(StringListTest, AddInsertDeleteAndIndex) {
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("d"), 1);
    list.Insert(0, "a");
    list.Insert(2, "c");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
    list.Delete(1);
    // Indexing gives a reference, so the line changes inside the list.
    list[0].push_back('!');
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a!", "c", "d"}));
    // Three lines are left after the deletion, so index 3 is one past the end.
    EXPECT_THROW(list[3], std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListTest, SavesWithCrlfAndLoadsEveryBreak) {
    zentest::TScratchFolder dir;
    TStringList list;
    list.BeginUpdate();
    list.Add("first");
    list.Add("");
    list.Add("third");
    list.EndUpdate();
    list.SaveToFile(dir.Path() + "ConsoleLog.txt");
    EXPECT_EQ(dir.ReadFile("ConsoleLog.txt"), "first\r\n\r\nthird\r\n");

    // The last line has no break and must still be loaded, without an empty fourth line.
    dir.WriteFile("item.txt", "line 1\rline 2\nline 3");
    TStringList loaded;
    // Loading must drop this line, not add to it.
    loaded.Add("replaced");
    loaded.LoadFromFile(dir.Path() + "ITEM.TXT");
    EXPECT_EQ(loaded.Lines(), (std::vector<std::string>{"line 1", "line 2", "line 3"}));
    EXPECT_THROW(loaded.LoadFromFile(dir.Path() + "none.txt"), EInOutError);
}

} // namespace
} // namespace plat
