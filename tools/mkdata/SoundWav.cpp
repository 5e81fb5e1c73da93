/*
 * Writes a 44-byte RIFF header and then the samples, every number low byte first whatever the
 * host's byte order. The sizes come from the sample count before anything is written, so the
 * header is never revisited.
 */
#include "tools/mkdata/SoundWav.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace mkdata {

namespace {

class TLittleEndianOut {
public:
    explicit TLittleEndianOut(std::ofstream& out) : out_(out) {}
    void Tag(std::string_view tag) { out_.write(tag.data(), static_cast<std::streamsize>(tag.size())); }
    void U16(std::uint32_t value) { Bytes(value, 2); }
    void U32(std::uint32_t value) { Bytes(value, 4); }

private:
    void Bytes(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) out_.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    std::ofstream& out_;
};

} // namespace

void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int sampleRate,
              int channels) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    TLittleEndianOut out(file);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    // Bytes in one frame, a sample for each channel; samples.size() counts the samples of all
    // channels together.
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    out.Tag("RIFF");
    // Counts what follows this field: 1000 samples are 2000 data bytes, giving 2036.
    out.U32(36 + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(1); // PCM
    out.U16(static_cast<std::uint32_t>(channels));
    out.U32(rate);
    out.U32(rate * blockAlign);
    out.U16(blockAlign);
    out.U16(16);
    out.Tag("data");
    out.U32(dataBytes);
    for (std::int16_t sample : samples) out.U16(static_cast<std::uint16_t>(sample));
    // A failed open or write leaves the stream in a failed state, so one test here covers the
    // earlier steps.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

} // namespace mkdata
