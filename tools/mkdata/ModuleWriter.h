// Writes ProTracker-style modules (the "M.K." layout, or "<n>CHN" for more than four
// channels): 31 sample slots, an order list and 64-row patterns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

inline constexpr int kModuleRows = 64;
inline constexpr int kModuleSampleSlots = 31;
inline constexpr int kNoNote = -1;

struct TModuleSample {
    std::string Name;              // at most 22 characters
    std::vector<std::int8_t> Data; // even length, at most 131,070 bytes
    int Volume = 64;               // 0..64
    int LoopStart = 0;             // bytes, even
    int LoopLength = 0;            // bytes, even; 0 or 2: no loop
};

struct TModuleCell {
    int Note = kNoNote; // 0..35: C-1 to B-3; kNoNote: none
    int Sample = 0;     // 1..31; 0: keep the channel's sample
    int Effect = 0;     // 0..15
    int Param = 0;      // 0..255
};

struct TModulePattern {
    // Rows[row][channel]
    std::vector<std::vector<TModuleCell>> Rows;
};

struct TModule {
    std::string Title;                  // at most 20 characters
    int Channels = 4;                   // 4, 6 or 8
    std::vector<TModuleSample> Samples; // slot 1 first; at most 31
    std::vector<int> Orders;            // pattern numbers, 1..128 entries
    std::vector<TModulePattern> Patterns;
};

TModulePattern EmptyPattern(int channels);

// The module's bytes. Throws std::runtime_error when a field is out of range.
std::vector<std::uint8_t> EncodeModule(const TModule& module);

// The period of a note (0 = C-1) at finetune 0.
int NotePeriod(int note);

} // namespace mkdata
