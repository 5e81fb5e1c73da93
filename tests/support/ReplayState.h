// The game's state as named checksums, for replays: each part hashes its globals field by
// field (never the bytes of a record, whose padding holds nothing of the state).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zentest {

// One field of a part: its name as the code has it ("Enemies[3].Life") and its value in words.
struct TStateField {
    std::string Name;
    std::string Value;
};
using TStateFields = std::map<std::string, std::vector<TStateField>>;

// Every part by name, each an 8-digit hexadecimal checksum. Texts that hold `root` (the game
// folder of the run, a fresh scratch folder each time) have it cut out first.
std::map<std::string, std::string> GameStateSums(const std::string& root);

// Every part's fields, in the order the sums take them: what a part that differs is made of.
TStateFields GameStateFields(const std::string& root);

// The checksum of a frame's pixels.
std::string FrameSum(const std::vector<std::uint32_t>& pixels);

} // namespace zentest
