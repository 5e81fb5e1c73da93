// The passwords the image archives were packed with, shared by the game that opens them and
// the builder that packs them. They are a check that the right file sits in the right place,
// not a protection, and they never go into a log or Config.ini.
#pragma once

#include <array>

namespace plat {

// In the order of the archive components: main, models, map objects, effects (none).
struct TArchiveKey {
    const char* Component;
    const char* Password;
};
inline constexpr std::array<TArchiveKey, 4> kArchiveKeys{{
    {"VTDMain", "KRAV"},
    {"VTDModels", "KRAVM"},
    {"VTDObjects", "KRAVO"},
    {"VTDEffects", ""},
}};

} // namespace plat
