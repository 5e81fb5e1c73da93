/*
 * Pins down the runtime routines for rounding, truncation, random numbers, number parsing and
 * formatting, the decimal separator and the time of day. Most tests run a table of inputs through
 * one call and name the failing case. Several routines depend on state of the whole process:
 * RandSeed, the backend, the decimal separator and environment variables. Tests that change the
 * last three reset them at the end, while RandSeed is left where it stopped, so a test that draws
 * numbers sets its own seed first.
 */
#include "platform/system/Rtl.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/support/ScratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>

// glibc keeps the folder list of LOCPATH for good once a locale was looked up there, which
// the leak checker of the sanitizer build reports; it is the C library's, not ours. The
// allocating frame is named argz_add_sep from libc's own symbols and __argz_add_sep from its
// debug symbols: a suppression matches a frame's name anywhere in it, so this one holds for both.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its plain C name, hence the extern "C", and reads one
    // pattern a line.
    return "leak:argz_add_sep\n";
}

namespace plat {
namespace {

TEST(RtlTest, RoundGoesToTheEvenNeighbourOnTies) {
    struct Case {
        const char* name;
        long double value;
        std::int64_t expected;
    };
    // A tie goes to the even neighbour: 2.5 gives 2 and 13.5 gives 14. A value just off the tie
    // goes to the nearer integer, so 2.5000000001 gives 3. The large case lies above 2^52, where a
    // double has no halves left, so it passes only if the value stays a long double.
    const Case cases[] = {
        {"half", 0.5L, 0},
        {"one and a half", 1.5L, 2},
        {"two and a half", 2.5L, 2},
        {"minus half", -0.5L, 0},
        {"minus 1.5", -1.5L, -2},
        {"minus 2.5", -2.5L, -2},
        {"twelve and a half", 12.5L, 12},
        {"thirteen and a half", 13.5L, 14},
        {"just above a tie", 2.5000000001L, 3},
        {"just below a tie", 2.4999999999L, 2},
        {"1.5 over 3 is a half", 1.5L / 3, 0},
        {"3 over 2", 3.0L / 2, 2},
        {"large", 4503599627370497.5L, 4503599627370498},
    };
    for (const Case& c : cases) EXPECT_EQ(Round(c.value), c.expected) << c.name;
}

TEST(RtlTest, TruncCutsTowardZero) {
    struct Case {
        const char* name;
        long double value;
        std::int64_t expected;
    };
    // Cutting toward zero differs from rounding down below zero: -2.7 gives -2, not -3, and -0.98
    // gives 0.
    const Case cases[] = {
        {"positive", 2.7L, 2}, {"negative", -2.7L, -2},   {"tiny negative", -0.98L, 0},
        {"whole", 7.0L, 7},    {"casing step", 9.95L, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(Trunc(c.value), c.expected) << c.name;
}

TEST(RtlTest, RoundAndTruncRefuseValuesWithoutAnInteger) {
    // 1e19 is beyond the 64-bit range, which ends near 9.22e18.
    const long double bad[] = {std::numeric_limits<long double>::quiet_NaN(),
                               std::numeric_limits<long double>::infinity(), 1e19L, -1e19L};
    for (long double v : bad) {
        EXPECT_THROW(Round(v), EInvalidOp) << static_cast<double>(v);
        EXPECT_THROW(Trunc(v), EInvalidOp) << static_cast<double>(v);
    }
    // The range is lopsided: -2^63 is a valid result, while +2^63 has no 64-bit integer.
    EXPECT_EQ(Trunc(-9223372036854775808.0L), std::numeric_limits<std::int64_t>::min());
}

// The routine Trunc replaced: the library's truncation and the compiler's conversion. Trunc
// must agree with it on every input, raising exactly where it raised.
std::optional<std::int64_t> LibraryTrunc(long double x) {
    const long double whole = std::truncl(x);
    // The condition is a negated "in range" so that NaN, which fails every comparison, is refused
    // too. The upper bound is strict because 2^63 itself does not fit. The check has to come
    // before the cast, as converting a value out of range is undefined.
    if (!(whole >= -9223372036854775808.0L && whole < 9223372036854775808.0L)) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

// Turns the exception into an empty result, so that one comparison with LibraryTrunc covers both
// the value and the refusal.
std::optional<std::int64_t> TruncOrNothing(long double x) {
    try {
        return Trunc(x);
    } catch (const EInvalidOp&) {
        return std::nullopt;
    }
}

// Builds an 80-bit real from its parts: eight bytes of mantissa, then two of sign and exponent, as
// a little-endian x87 value lies in memory. The rest of the long double is padding and stays zero.
// Copying bytes also allows patterns that no literal can express.
long double FromBits(std::uint64_t mantissa, std::uint16_t signExponent) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mantissa, sizeof mantissa);
    std::memcpy(bytes + sizeof mantissa, &signExponent, sizeof signExponent);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

TEST(RtlTest, TruncAgreesWithTheLibraryOnEveryKindOfValue) {
    using Limits = std::numeric_limits<long double>;
    // The values crowd around the limits. 9223372036854775807.5 still truncates to the largest
    // 64-bit integer, 9223372036854775808 is refused, and on the negative side 9223372036854775808
    // passes while 9223372036854775809 does not.
    const long double table[] = {0.0L,
                                 -0.0L,
                                 0.5L,
                                 -0.5L,
                                 0.9999999999999999999L,
                                 -0.9999999999999999999L,
                                 1.0L,
                                 -1.0L,
                                 1.5L,
                                 -1.5L,
                                 399.99999L,
                                 -400.00001L,
                                 2147483647.5L,
                                 -2147483648.5L,
                                 4294967296.25L,
                                 4503599627370497.5L,
                                 9223372036854775807.0L,
                                 -9223372036854775807.0L,
                                 9223372036854775807.5L,
                                 -9223372036854775807.5L,
                                 9223372036854775808.0L,
                                 -9223372036854775808.0L,
                                 -9223372036854775809.0L,
                                 1e19L,
                                 -1e19L,
                                 1e300L,
                                 -1e4000L,
                                 Limits::max(),
                                 Limits::lowest(),
                                 Limits::min(),
                                 -Limits::min(),
                                 Limits::denorm_min(),
                                 -Limits::denorm_min(),
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::quiet_NaN(),
                                 -Limits::quiet_NaN(),
                                 Limits::signaling_NaN()};
    for (long double v : table) EXPECT_EQ(TruncOrNothing(v), LibraryTrunc(v)) << static_cast<double>(v);

    // Random bit patterns, most of them with exponents around the 64-bit range, some anywhere
    // (unnormals, pseudo-denormals and NaN payloads included).
    std::mt19937_64 random(23);
    // The generator's seed is fixed, so every run tries the same 200000 patterns and a failure can
    // be repeated.
    for (int i = 0; i < 200000; ++i) {
        // The random shift of 0 to 63 varies the number of leading zeros, so short mantissas come
        // up as well as long ones.
        const std::uint64_t mantissa = random() >> (random() % 64);
        const std::uint64_t pick = random();
        const auto sign = static_cast<std::uint16_t>((pick & 1) << 15);
        // Bit 1 of pick chooses between any 15-bit exponent and one from 16379 to 16450, which is
        // 2^-4 to 2^67 and so spans the refusal limit at 2^63.
        const auto exponent = static_cast<std::uint16_t>(
            pick & 2 ? (pick >> 8) & 0x7FFF : 16383 - 4 + static_cast<int>((pick >> 8) % 72));
        // Bit 2 of pick leaves the mantissa as drawn, perhaps without its integer bit; otherwise
        // bit 63 is set, as a normal number needs.
        const std::uint64_t normal = pick & 4 ? mantissa : mantissa | std::uint64_t{1} << 63;
        const long double v = FromBits(normal, static_cast<std::uint16_t>(sign | exponent));
        // Stops at the first mismatch and prints the raw bits, from which FromBits can rebuild the
        // value.
        ASSERT_EQ(TruncOrNothing(v), LibraryTrunc(v)) << std::hex << normal << " " << (sign | exponent);
    }
}

TEST(RtlTest, RandomFollowsTheLinearCongruentialSequence) {
    // Worked out independently with big integers: seed = seed * 134775813 + 1 mod 2^32.
    RandSeed = 0;
    const std::uint32_t seeds[] = {1, 134775814, 3698175007u, 870078620, 1172187917, 2884733762u};
    // A draw is the high half of the new seed times the range: for the second, 134775814 * 100 =
    // 13477581400, and dividing by 2^32 leaves 3. The seeds above are those after each draw.
    const std::int32_t draws[] = {0, 3, 86, 20, 27, 67};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Random(100), draws[i]) << "draw " << i;
        EXPECT_EQ(RandSeed, seeds[i]) << "draw " << i;
    }
}

// The first five draws share one running seed, so removing or reordering one changes the numbers
// after it; Random(7) gives 4 only because Random(0) advanced the seed.
TEST(RtlTest, RandomOfZeroAndNegativeRangesUseTheSameFormula) {
    RandSeed = 12345;
    EXPECT_EQ(Random(10), 3);
    EXPECT_EQ(Random(1000), 289);
    EXPECT_EQ(Random(-5), 342459379); // (seed * 0xFFFFFFFB) >> 32, read as signed
    EXPECT_EQ(Random(0), 0);          // and the seed still moves on
    EXPECT_EQ(Random(7), 4);
    EXPECT_EQ(RandSeed, 2721613530u);

    RandSeed = 0x80000000u; // next seed 0x80000001: the high half of seed * (2^32 - 1) is 2^31
    EXPECT_EQ(Random(-1), std::numeric_limits<std::int32_t>::min());
}

TEST(RtlTest, RandomStaysInRange) {
    RandSeed = 99;
    for (int i = 0; i < 2000; ++i) {
        // For a positive range the high half of a 32-bit seed times the range is always below the
        // range.
        const std::int32_t r = Random(360);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 360);
    }
}

TEST(RtlTest, RandomizeTakesTheLow32BitsOfTheCounter) {
    THeadlessBackend backend;
    // The counter comes from the current backend, so the backend must be set before Randomize is
    // called.
    SetBackend(&backend);
    backend.CounterValue = 0x123456789ABCDEF0ull;
    Randomize();
    EXPECT_EQ(RandSeed, 0x9ABCDEF0u);
    // The backend is a local object, so its pointer is withdrawn before it goes out of scope.
    SetBackend(nullptr);
}

TEST(RtlTest, StrToIntAcceptsDelphiForms) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Leading spaces are skipped, and a sign comes before the hex prefix, which may be $, x or 0x
    // in either case. Hex digits fill the 32 bits as they are, so $FFFFFFFF is -1, while a decimal
    // must lie within the signed range.
    const Case cases[] = {
        {"42", 42},
        {"   42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"  -0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(RtlTest, StrToIntRefusesEverythingElse) {
    // Spaces are accepted only in front, and a tab is not a space here. A sign after the prefix is
    // refused, and so is a value that does not fit: 2147483648 is one too large, and $100000000
    // needs 33 bits.
    const char* refused[] = {"",           " ",          "42 ",         "4 2",        "abc",  "12a",
                             "-",          "+",          "$",           "0x",         "x",    "- 5",
                             "1.5",        "\t5",        "5\r",         "$FG",        "0x-1", "--1",
                             "2147483648", "$100000000", "-2147483649", "99999999999"};
    for (const char* text : refused) EXPECT_THROW(StrToInt(text), EConvertError) << '"' << text << '"';
}

class DecimalSeparatorTest : public ::testing::Test {
protected:
    // The separator is global, so it is put back after every test, even one that stopped at a
    // failed assertion.
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(DecimalSeparatorTest, FloatToStrUsesTheGeneralFormat) {
    struct Case {
        const char* name;
        long double value;
        const char* point;
        const char* comma;
    };
    // At most fifteen significant digits are written. A whole number of sixteen digits turns to
    // the exponent form, and so does 0.00001, while 0.0001 does not. The tenth in double carries
    // an error past the fifteenth digit, which rounding hides. Only the point changes with the
    // separator.
    const Case cases[] = {
        {"mouse sens", 1.5L, "1.5", "1,5"},
        {"a tenth", 0.1L, "0.1", "0,1"},
        {"a tenth in double", 0.1, "0.1", "0,1"},
        {"whole", 100.0L, "100", "100"},
        {"zero", 0.0L, "0", "0"},
        {"negative", -2.25L, "-2.25", "-2,25"},
        {"fifteen digits", 123456789012345.0L, "123456789012345", "123456789012345"},
        {"sixteen digits", 1234567890123456.0L, "1.23456789012346E15", "1,23456789012346E15"},
        {"rounded to fifteen", 2.0L / 3, "0.666666666666667", "0,666666666666667"},
        {"small", 0.0001L, "0.0001", "0,0001"},
        {"tiny", 0.00001L, "1E-5", "1E-5"},
        {"tiny with digits", -0.000015L, "-1.5E-5", "-1,5E-5"},
        {"large", 1e20L, "1E20", "1E20"},
        {"largest double", 1.7976931348623157e308, "1.79769313486232E308", "1,79769313486232E308"},
    };
    for (const Case& c : cases) {
        SetDecimalSeparator('.');
        EXPECT_EQ(FloatToStr(c.value), c.point) << c.name;
        SetDecimalSeparator(',');
        EXPECT_EQ(FloatToStr(c.value), c.comma) << c.name;
    }
}

TEST_F(DecimalSeparatorTest, StrToFloatReadsOnlyTheCurrentSeparator) {
    struct Case {
        const char* text;
        char separator;
        long double expected;
    };
    // Spaces are allowed on both sides, unlike in StrToInt, and digits may be missing on one side
    // of the separator. The comparison is exact, so "0.1" must be read at long double precision: a
    // double's 0.1 differs from 0.1L.
    const Case cases[] = {
        {"1.5", '.', 1.5L}, {"1,5", ',', 1.5L},    {" 2.5 ", '.', 2.5L},    {"-0.25", '.', -0.25L},
        {"+3", '.', 3.0L},  {"1e3", '.', 1000.0L}, {"1,5E-2", ',', 0.015L}, {".5", '.', 0.5L},
        {"5.", '.', 5.0L},  {"0.1", '.', 0.1L},
    };
    for (const Case& c : cases) {
        SetDecimalSeparator(c.separator);
        EXPECT_EQ(StrToFloat(c.text), c.expected) << '"' << c.text << '"';
    }
    // The wrong separator refuses the whole text instead of ending the number there. "1e99999" is
    // too large for a long double. The expected value is not used in these cases.
    const Case refused[] = {{"", '.', 0},    {"1,5", '.', 0},    {"1.5", ',', 0}, {"abc", '.', 0},
                            {"1e", '.', 0},  {"1.5.5", '.', 0},  {"--1", '.', 0}, {".", '.', 0},
                            {"1 5", '.', 0}, {"1e99999", '.', 0}};
    for (const Case& c : refused) {
        SetDecimalSeparator(c.separator);
        EXPECT_THROW(StrToFloat(c.text), EConvertError) << '"' << c.text << '"';
    }
}

TEST_F(DecimalSeparatorTest, WrittenRealsReadBackTheSame) {
    for (char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        // Texts are compared, not values: FloatToStr keeps fifteen digits and a long double holds
        // more.
        for (long double v : {1.5L, 0.2L, 4.0L, 0.1L, 123.456L})
            EXPECT_EQ(FloatToStr(StrToFloat(FloatToStr(v))), FloatToStr(v)) << separator;
    }
}

TEST(DecimalSeparatorLocaleTest, ComesFromTheUsersNumericLocale) {
    zentest::TScratchFolder dir;
    const std::string build = "localedef -i de_DE -f ISO-8859-1 " + dir.Path() + "de_DE >/dev/null 2>&1";
    // A negative result means that no process could be made. The command's own exit status is not
    // judged; whether the compiled LC_NUMERIC is there decides.
    if (std::system(build.c_str()) < 0 || !dir.Has("de_DE/LC_NUMERIC"))
        GTEST_SKIP() << "no locale sources to build a comma locale from";
    // Makes glibc look for locales in the scratch folder, where de_DE was just built.
    setenv("LOCPATH", dir.Path().c_str(), 1);
    struct Case {
        const char* name;
        const char* lcAll;
        const char* lcNumeric;
        char expected;
    };
    // An empty LC_ALL counts as unset and lets LC_NUMERIC decide; a set one overrides it. A locale
    // that cannot be found gives the point.
    const Case cases[] = {
        {"comma locale", "", "de_DE", ','},
        {"C locale", "", "C", '.'},
        {"a locale that does not exist", "", "xx_XX", '.'},
        {"LC_ALL wins", "C", "de_DE", '.'},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_NUMERIC", c.lcNumeric, 1);
        EXPECT_EQ(LocaleDecimalSeparator(), c.expected) << c.name;
    }
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    unsetenv("LOCPATH");
}

TEST(RtlTest, IntToStrWritesDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-15), "-15");
    // The smallest value has no positive counterpart in 64 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(RtlTest, FormatLongTimeIsHoursMinutesSecondsInLocalTime) {
    setenv("TZ", "UTC0", 1);
    // The C library takes up a changed TZ for certain only after tzset, so each change is followed
    // by one.
    tzset();
    EXPECT_EQ(FormatLongTime(14 * 3600 + 5 * 60 + 33), "14:05:33");
    EXPECT_EQ(FormatLongTime(0), "00:00:00");
    setenv("TZ", "XYZ-3", 1); // three hours east of UTC
    tzset();
    // Three hours on from 23:59:59 is 02:59:59 of the next day; the day is dropped and the hour
    // wraps.
    EXPECT_EQ(FormatLongTime(23 * 3600 + 59 * 60 + 59), "02:59:59");
    unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace plat
