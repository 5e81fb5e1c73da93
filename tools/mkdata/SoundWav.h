// Map sounds: plain 16-bit PCM WAV files, which the game's stream player reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace mkdata {

// Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate,
              int channels = 1);

} // namespace mkdata
