#include "platform/system/Rtl.h"

#include "platform/backend/Backend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <optional>

namespace plat {

std::uint32_t RandSeed = 0;

namespace {

// 2^63 is exact in an 80-bit real, so the range test is exact too.
constexpr long double kTwoPow63 = 9223372036854775808.0L;

static_assert(std::numeric_limits<long double>::digits == 64, "the extended real of x86");

// Truncation read off the number's bits. The x87's own conversion switches the control word
// to chop and back on every call, and each switch waits for the stores in flight: in the
// per-tile loops of a frame that cost more than the drawing. This covers every zero and
// normal value below 2^63 in magnitude; anything else (denormals, 2^63 and up, infinities,
// NaN) is left to the library's path, which also raises.
std::optional<std::int64_t> TruncBits(long double x) {
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    std::memcpy(&signExponent, bytes + sizeof mantissa, sizeof signExponent);
    const int biased = signExponent & 0x7FFF;
    if (biased == 0 && mantissa == 0) return 0;
    if ((mantissa >> 63) == 0) return std::nullopt; // denormals and the x87's unnormals
    const int exponent = biased - 16383;
    if (exponent < 0) return 0;
    if (exponent > 62) return std::nullopt;
    const std::uint64_t magnitude = mantissa >> (63 - exponent);
    return static_cast<std::int64_t>((signExponent & 0x8000) != 0 ? 0 - magnitude : magnitude);
}

std::int64_t ToInt64(long double whole, const char* what) {
    if (const std::optional<std::int64_t> quick = TruncBits(whole)) return *quick;
    if (!(whole >= -kTwoPow63 && whole < kTwoPow63)) throw EInvalidOp(std::string(what) + ": invalid value");
    return static_cast<std::int64_t>(whole);
}

[[noreturn]] void BadInteger(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

[[noreturn]] void BadFloat(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A hexadecimal text may use all 32 bits: "$FFFFFFFF" is -1.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Decimal magnitudes up to 2^31, which only a negative sign can use.
std::optional<std::uint32_t> ParseDecimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0x80000000u) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

char& Separator() {
    static char separator = LocaleDecimalSeparator();
    return separator;
}

struct TDecimal {
    bool Negative = false;
    std::string Digits; // significant digits, no trailing zeros, at least one
    int Exponent = 0;   // of the first digit
};

TDecimal ToDecimal(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", v); // 15 significant digits, rounded
    const std::string text = buffer;
    TDecimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.Negative = true;
        ++i;
    }
    const std::size_t e = text.find_first_of("eE");
    for (; i < e; ++i)
        if (IsDigit(text[i])) d.Digits += text[i];
    d.Exponent = std::atoi(text.c_str() + e + 1);
    while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
    return d;
}

std::string FixedNotation(const TDecimal& d, char sep) {
    std::string s;
    if (d.Exponent < 0) {
        s = "0";
        s += sep;
        s.append(static_cast<std::size_t>(-d.Exponent - 1), '0');
        s += d.Digits;
        return s;
    }
    const auto whole = static_cast<std::size_t>(d.Exponent) + 1;
    if (d.Digits.size() <= whole) return d.Digits + std::string(whole - d.Digits.size(), '0');
    return d.Digits.substr(0, whole) + sep + d.Digits.substr(whole);
}

std::string ScientificNotation(const TDecimal& d, char sep) {
    std::string s = d.Digits.substr(0, 1);
    if (d.Digits.size() > 1) s += sep + d.Digits.substr(1);
    return s + "E" + std::to_string(d.Exponent);
}

bool IsBlank(char c) {
    return c == ' ';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// [sign] digits [sep digits] [(e|E) [sign] digits], at least one mantissa digit, rewritten
// with '.' for the C reader.
std::optional<std::string> NormaliseReal(std::string_view s, char sep) {
    std::string out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    int mantissaDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) out += s[i];
    if (i < s.size() && s[i] == sep) {
        out += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) out += s[i];
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
        int exponentDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++exponentDigits) out += s[i];
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return out;
}

} // namespace

std::int64_t Round(long double x) {
    return ToInt64(std::nearbyintl(x), "Round");
}

std::int64_t Trunc(long double x) {
    if (const std::optional<std::int64_t> quick = TruncBits(x)) return *quick;
    return ToInt64(std::truncl(x), "Trunc");
}

std::int32_t Random(std::int32_t n) {
    RandSeed = RandSeed * 134775813u + 1u;
    const std::uint64_t product = static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

void Randomize() {
    RandSeed = static_cast<std::uint32_t>(Backend().Counter());
}

std::int32_t StrToInt(std::string_view s) {
    std::string_view rest = s;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::optional<std::uint32_t> magnitude;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        magnitude = ParseHex(rest.substr(2));
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        magnitude = ParseHex(rest.substr(1));
    } else {
        magnitude = ParseDecimal(rest);
        if (magnitude && *magnitude == 0x80000000u && !negative) magnitude.reset();
    }
    if (!magnitude) BadInteger(s);
    // Two's complement wrap, written out: negating the unsigned value is defined.
    const std::uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    return static_cast<std::int32_t>(bits);
}

std::string IntToStr(std::int64_t v) {
    return std::to_string(v);
}

long double StrToFloat(std::string_view s) {
    const std::optional<std::string> text = NormaliseReal(TrimBlanks(s), DecimalSeparator());
    if (!text) BadFloat(s);
    const long double v = strtold_l(text->c_str(), nullptr, CLocale());
    if (std::isinf(v)) BadFloat(s); // out of range for an extended real
    return v;
}

std::string FloatToStr(long double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    if (v == 0) return "0";
    const TDecimal d = ToDecimal(v);
    const char sep = DecimalSeparator();
    // Fixed notation while the whole part fits the 15 digits and the value is not below 1E-4.
    const bool fixed = d.Exponent < 15 && d.Exponent >= -4;
    const std::string body = fixed ? FixedNotation(d, sep) : ScientificNotation(d, sep);
    return d.Negative ? "-" + body : body;
}

char LocaleDecimalSeparator() {
    // The user's setting without touching the process locale, which the rest of the program
    // (and every library in it) expects to stay "C".
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    const char separator = radix && radix[0] != '\0' && radix[1] == '\0' ? radix[0] : '.';
    freelocale(user);
    return separator;
}

char DecimalSeparator() {
    return Separator();
}

void SetDecimalSeparator(char separator) {
    Separator() = separator;
}

std::string FormatLongTime(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return "00:00:00";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

} // namespace plat
