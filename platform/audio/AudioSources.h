// What the mixer plays: waves held in memory at the mixing rate, tracker modules and streamed
// files. The decoders render on the audio thread; only loading and opening happen on the
// game thread, before a source is handed over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct TSoundPackEntry;

inline constexpr int kMixRate = 44100;
// The sample rates a wave or a stream may have. Far outside what the game's sounds need on
// both sides: a wave is converted to the mixing rate at load, so a low rate multiplies its
// memory (at 1 Hz a 50 KB wave would ask for gigabytes, at 4,000 Hz it grows eleven-fold at
// most), and a stream steps over rate / kMixRate frames of its file per frame it plays.
inline constexpr std::int64_t kMinSourceRate = 4000;
inline constexpr std::int64_t kMaxSourceRate = 384000;
inline constexpr bool SourceRateValid(std::int64_t rate) {
    return rate >= kMinSourceRate && rate <= kMaxSourceRate;
}

// A sound effect converted once, at load, to the mixing rate.
struct TWaveData {
    int Channels = 1; // 1 or 2, interleaved
    std::vector<std::int16_t> Samples;

    std::size_t Frames() const { return Samples.size() / static_cast<std::size_t>(Channels); }
};

TWaveData ConvertToMixRate(const TSoundPackEntry& entry);

// Every source renders interleaved stereo frames at the mixing rate and says how many it gave:
// fewer than asked means it has reached its end.
class TModuleSource {
public:
    // Nothing when the bytes are no tracker module the decoder knows, whatever the file's name.
    static std::unique_ptr<TModuleSource> Load(const std::vector<std::uint8_t>& bytes);
    ~TModuleSource();

    void Rewind();
    int Render(std::int16_t* stereo, int frames);

private:
    struct TImpl;
    explicit TModuleSource(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> impl_;
};

class TStreamSource {
public:
    // Nothing when the file is missing, holds no audio the decoder reads or has a sample rate
    // out of range; `refused` tells the last case.
    static std::unique_ptr<TStreamSource> Open(const std::string& path, bool looped, bool* refused = nullptr);
    ~TStreamSource();
    // Decoders alive in the process: a stopped or finished stream must give its own back.
    static int LiveCount();

    int Render(std::int16_t* stereo, int frames);

private:
    struct TImpl;
    explicit TStreamSource(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> impl_;
};

} // namespace plat
