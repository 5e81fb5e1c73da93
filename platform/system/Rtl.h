// The run-time library the game was written against: rounding, the one random generator,
// number conversions and their errors, and the long time format.
#pragma once

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

// Raised when a text is not the number it was expected to be.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by file access: a file that cannot be opened, read or written, or a short read.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by Round and Trunc when the value has no 64-bit integer (NaN, infinities, too large).
class EInvalidOp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Nearest integer, ties to the even one (12.5 gives 12, 13.5 gives 14).
std::int64_t Round(long double x);
// Cuts toward zero (-2.7 gives -2).
std::int64_t Trunc(long double x);

// The one random generator of the whole game: a 32-bit linear congruential generator.
extern std::uint32_t RandSeed;
// 0 .. n-1 for n > 0, and 0 for n = 0. Every draw advances the seed, Random(0) included.
std::int32_t Random(std::int32_t n);
// Seeds the generator from the low 32 bits of the backend's high-resolution counter.
void Randomize();

// Leading blanks, an optional sign, then decimal digits, or hexadecimal after "$", "x" or "0x".
// Anything else (an empty text, a trailing blank, letters, a value beyond 32 bits) throws.
std::int32_t StrToInt(std::string_view s);
std::string IntToStr(std::int64_t v);

// Reals are read and written with DecimalSeparator(): the user's own, as players expect.
// Leading and trailing blanks are ignored; a bad text throws EConvertError.
long double StrToFloat(std::string_view s);
// General format: at most 15 significant digits, no trailing zeros ("1.5", "0.1", "1E20").
std::string FloatToStr(long double v);

// Taken once from the user's LC_NUMERIC (LocaleDecimalSeparator), '.' when there is none.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
// Reads the user's numeric locale as it is now, without touching the process locale.
char LocaleDecimalSeparator();

// "HH:MM:SS" in local time.
std::string FormatLongTime(std::time_t t);

} // namespace plat
