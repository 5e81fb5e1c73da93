// The game's random generator run by hand, so that a test can say which draw gave what without
// asking the code under test: seed := seed * 134775813 + 1 (mod 2^32), and Random(n) is the
// top half of the 64-bit product seed * n.
#pragma once

#include "platform/system/Rtl.h"

#include <cstdint>
#include <functional>

namespace zentest {

inline int HandRandom(std::uint32_t& seed, int n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
}

// The first seed from which the draws that `wanted` makes go its way, left in the generator.
inline std::uint32_t SeedWhere(const std::function<bool()>& wanted) {
    for (std::uint32_t seed = 1;; ++seed) {
        plat::RandSeed = seed;
        if (wanted()) return seed;
    }
}

} // namespace zentest
