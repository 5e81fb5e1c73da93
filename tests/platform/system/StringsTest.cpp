/*
 * Checks that changing and comparing case affects only A to Z and leaves bytes above 127 alone.
 */
#include "platform/system/Strings.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(StringsTest, CaseFoldingTouchesOnlyAsciiLetters) {
    // "\xCD\xE5" are Cyrillic letters in the game's code page: they stay as they are.
    EXPECT_EQ(LowerCase("Left Shift \xCD\xE5 [Z]"), "left shift \xCD\xE5 [z]");
    // '@', '`' and '{' lie just outside the letter ranges and would show a bound that is off by
    // one.
    EXPECT_EQ(UpperCase("left shift \xED\xE5 @`{"), "LEFT SHIFT \xED\xE5 @`{");
}

TEST(StringsTest, SameTextAndCompareTextIgnoreAsciiCase) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Letters compare as capitals: '_' comes after 'A' and 'Z' before '['; small letters would
    // reverse both.
    const Case cases[] = {
        {"LEFT SHIFT", "left shift", 0},
        {"a", "B", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"_", "a", 1},
        {"\xCD", "\xED", -1},
        {"Z", "[", -1},
    };
    for (const Case& c : cases) {
        const int order = CompareText(c.a, c.b);
        // Only the sign of the result is compared, not its size.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(SameText(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    }
}

} // namespace
} // namespace plat
