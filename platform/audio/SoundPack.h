// The sound pack: named waves with their loop flag. Shared by the wave list, the content
// builder and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct TSoundPackEntry {
    std::string Name;
    bool Looped = false;
    int SampleRate = 44100;
    int Channels = 1;                  // 1 or 2, interleaved
    std::vector<std::int16_t> Samples; // signed 16-bit
};

bool SaveSoundPack(const std::string& path, const std::vector<TSoundPackEntry>& entries,
                   std::string* error = nullptr);
bool LoadSoundPack(const std::string& path, std::vector<TSoundPackEntry>& entries);

} // namespace plat
