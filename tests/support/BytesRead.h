// How many bytes this process has read through read() so far, as the kernel counts them, so a
// test can show that a file was read no further than a bound. The count includes the bytes of
// the statistics file itself, which the helper also gives back.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace zentest {

struct TBytesRead {
    std::uint64_t Total = 0;  // the kernel's count before this sample was read
    std::uint64_t Sample = 0; // the bytes of the sample, counted into the next Total
};

inline TBytesRead BytesReadSoFar() {
    std::ifstream in("/proc/self/io");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    TBytesRead read;
    read.Sample = all.size();
    const std::string key = "rchar: ";
    const std::size_t at = all.find(key);
    if (at != std::string::npos) read.Total = std::stoull(all.substr(at + key.size()));
    return read;
}

// The bytes read between two samples, without the first sample's own.
inline std::uint64_t BytesReadBetween(const TBytesRead& before, const TBytesRead& after) {
    return after.Total - before.Total - before.Sample;
}

} // namespace zentest
