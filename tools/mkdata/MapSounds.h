// The sounds a map's scripts start with playsound(, synthesised by the builder as WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

bool IsMapSoundRecipe(const std::string& recipe);

// Mono 16-bit samples at kSynthRate; the game plays them once.
std::vector<std::int16_t> SynthesiseMapSound(const std::string& recipe);

} // namespace mkdata
