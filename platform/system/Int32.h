// The game's integers are 32-bit and wrap silently on overflow.
// Values from saves, scripts and the console can be anything, so every sum or product that
// could leave 32 bits is taken through these helpers instead of relying on signed overflow.
#pragma once

#include "platform/system/Rtl.h"

#include <cstdint>

namespace plat {

// The low 32 bits of v as a signed integer (two's complement).
constexpr std::int32_t Wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

constexpr std::int32_t AddWrap(std::int32_t a, std::int32_t b) {
    return Wrap32(std::int64_t{a} + b);
}
constexpr std::int32_t SubWrap(std::int32_t a, std::int32_t b) {
    return Wrap32(std::int64_t{a} - b);
}
constexpr std::int32_t MulWrap(std::int32_t a, std::int32_t b) {
    return Wrap32(std::int64_t{a} * b);
}
// Integer division cutting toward zero; the one quotient that leaves 32 bits wraps back.
constexpr std::int32_t DivWrap(std::int32_t a, std::int32_t b) {
    return Wrap32(std::int64_t{a} / b);
}

// Trunc, cut to 32 bits: positions and sizes past the range wrap.
inline std::int32_t TruncTo32(long double v) {
    return Wrap32(Trunc(v));
}

} // namespace plat
