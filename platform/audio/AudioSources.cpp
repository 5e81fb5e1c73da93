#include "platform/audio/AudioSources.h"

#include "platform/audio/SoundPack.h"

#include <libopenmpt/libopenmpt.hpp>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>

namespace plat {
namespace {

// Linear interpolation between two samples, `frac` in 1/kMixRate steps from a toward b.
std::int16_t Lerp(std::int16_t a, std::int16_t b, std::uint32_t frac) {
    const std::int64_t delta = std::int64_t(b) - a;
    return static_cast<std::int16_t>(a + delta * frac / kMixRate);
}

// A decoded sample on the 16-bit scale: full scale is 1.0, what lies beyond it is clipped, and
// a value that is no number (a damaged float file) is silence. A 16-bit file's samples come
// back exactly; halves round away from zero, with a cast the compiler keeps inline rather
// than a call into the maths library for every sample the mixer reads.
std::int16_t SampleOfLevel(float level) {
    const float scaled = level * 32768.0f;
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    if (std::isnan(scaled)) return 0;
    return static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}

} // namespace

TWaveData ConvertToMixRate(const TSoundPackEntry& entry) {
    TWaveData wave;
    wave.Channels = entry.Channels;
    const auto channels = static_cast<std::size_t>(entry.Channels);
    const std::uint64_t srcFrames = entry.Samples.size() / channels;
    const auto rate = static_cast<std::uint64_t>(entry.SampleRate);
    if (rate == kMixRate || srcFrames == 0) {
        wave.Samples = entry.Samples;
        return wave;
    }
    const std::uint64_t outFrames = (srcFrames * kMixRate + rate - 1) / rate;
    wave.Samples.resize(static_cast<std::size_t>(outFrames) * channels);
    for (std::uint64_t i = 0; i < outFrames; ++i) {
        const std::uint64_t pos = i * rate;
        const std::uint64_t at = pos / kMixRate;
        const auto frac = static_cast<std::uint32_t>(pos % kMixRate);
        const std::uint64_t next = std::min(at + 1, srcFrames - 1);
        for (std::size_t c = 0; c < channels; ++c) {
            wave.Samples[static_cast<std::size_t>(i) * channels + c] =
                Lerp(entry.Samples[at * channels + c], entry.Samples[next * channels + c], frac);
        }
    }
    return wave;
}

// ---- Tracker modules ----

struct TModuleSource::TImpl {
    explicit TImpl(const std::vector<std::uint8_t>& bytes) : Module(bytes, QuietLog()) {}

    // The decoder reports the oddities of old files on a log stream; the game has no use for them.
    static std::ostream& QuietLog() {
        static std::ostream quiet(nullptr);
        return quiet;
    }

    openmpt::module Module;
};

TModuleSource::TModuleSource(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}
TModuleSource::~TModuleSource() = default;

std::unique_ptr<TModuleSource> TModuleSource::Load(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    try {
        auto impl = std::make_unique<TImpl>(bytes);
        // The game restarts a finished piece itself; a module that looped on its own would
        // never report its end (and the credits must fall silent after theirs).
        impl->Module.set_repeat_count(0);
        // Samples are interpolated linearly, between two points: the decoder's eight-point default
        // costs the mixer's thread nearly twice as much.
        impl->Module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 2);
        return std::unique_ptr<TModuleSource>(new TModuleSource(std::move(impl)));
    } catch (...) {
        return nullptr;
    }
}

void TModuleSource::Rewind() {
    impl_->Module.set_position_order_row(0, 0);
}

int TModuleSource::Render(std::int16_t* stereo, int frames) {
    if (frames <= 0) return 0;
    return static_cast<int>(
        impl_->Module.read_interleaved_stereo(kMixRate, static_cast<std::size_t>(frames), stereo));
}

// ---- Streamed files ----

struct TStreamSource::TImpl {
    static constexpr std::size_t kBlockFrames = 1024;

    ~TImpl() {
        if (File) sf_close(File);
    }

    bool Refill();
    void AppendDecoded(std::size_t frames);

    SNDFILE* File = nullptr;
    std::size_t FileChannels = 1;
    std::uint32_t Rate = kMixRate;
    std::uint64_t Length = 0; // frames in the file, 0 when the decoder does not know
    bool Looped = false;

    // One block as the decoder gives it, on one scale for every format: read as 16-bit
    // integers, a float file's samples (full scale 1.0) would round to silence, and the
    // decoder's own float-to-integer scaling stretches every file to its loudest sample.
    std::vector<float> Raw;
    std::vector<std::int16_t> Stereo; // decoded frames; [Pos] is the one being played
    std::size_t Count = 0;            // frames held in Stereo
    std::size_t Pos = 0;
    std::uint32_t Frac = 0; // the way from Pos to Pos + 1, in 1/kMixRate steps
    std::uint64_t Skip = 0; // frames stepped over past the buffer's end, dropped from the next read
    bool ReadSinceRewind = false;
    bool Exhausted = false;
};

void TStreamSource::TImpl::AppendDecoded(std::size_t frames) {
    const auto skipped = static_cast<std::size_t>(std::min<std::uint64_t>(Skip, frames));
    Skip -= skipped;
    for (std::size_t f = skipped; f < frames; ++f) {
        const float* in = &Raw[f * FileChannels];
        const std::int16_t left = SampleOfLevel(in[0]);
        Stereo[Count * 2] = left;
        Stereo[Count * 2 + 1] = FileChannels >= 2 ? SampleOfLevel(in[1]) : left;
        ++Count;
    }
}

// Keeps the frame in play, reads the next block behind it. False once the file has nothing more.
bool TStreamSource::TImpl::Refill() {
    if (Pos >= Count) {
        Skip += Pos - Count;
        // Stepping over whole turns of a looped file lands where stepping over the rest does;
        // consuming them a block at a time would hold the audio thread on a tiny file.
        if (Looped && Length > 0) Skip %= Length;
        Count = 0;
    } else {
        std::copy(Stereo.begin() + static_cast<std::ptrdiff_t>(Pos * 2),
                  Stereo.begin() + static_cast<std::ptrdiff_t>(Count * 2), Stereo.begin());
        Count -= Pos;
    }
    Pos = 0;
    sf_count_t got = sf_readf_float(File, Raw.data(), static_cast<sf_count_t>(kBlockFrames));
    if (got <= 0 && Looped && ReadSinceRewind) {
        // A file that gave nothing since the last rewind is empty: looping it would spin forever.
        ReadSinceRewind = false;
        if (sf_seek(File, 0, SEEK_SET) == 0)
            got = sf_readf_float(File, Raw.data(), static_cast<sf_count_t>(kBlockFrames));
    }
    if (got <= 0) return false;
    ReadSinceRewind = true;
    AppendDecoded(static_cast<std::size_t>(got));
    return true;
}

namespace {
std::atomic<int> liveStreams{0};
}

TStreamSource::TStreamSource(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {
    ++liveStreams;
}
TStreamSource::~TStreamSource() {
    --liveStreams;
}
int TStreamSource::LiveCount() {
    return liveStreams.load();
}

std::unique_ptr<TStreamSource> TStreamSource::Open(const std::string& path, bool looped, bool* refused) {
    if (refused) *refused = false;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return nullptr;
    auto impl = std::make_unique<TImpl>();
    impl->File = file;
    if (info.channels <= 0) return nullptr;
    if (!SourceRateValid(info.samplerate)) {
        if (refused) *refused = true;
        return nullptr;
    }
    impl->FileChannels = static_cast<std::size_t>(info.channels);
    impl->Rate = static_cast<std::uint32_t>(info.samplerate);
    impl->Length = info.frames > 0 ? static_cast<std::uint64_t>(info.frames) : 0;
    impl->Looped = looped;
    impl->Raw.resize(TImpl::kBlockFrames * impl->FileChannels);
    impl->Stereo.resize((TImpl::kBlockFrames + 1) * 2);
    return std::unique_ptr<TStreamSource>(new TStreamSource(std::move(impl)));
}

int TStreamSource::Render(std::int16_t* stereo, int frames) {
    TImpl& s = *impl_;
    int done = 0;
    for (; done < frames; ++done) {
        // Interpolation needs the frame after the one in play.
        while (s.Pos + 1 >= s.Count && !s.Exhausted) {
            if (!s.Refill()) s.Exhausted = true;
        }
        if (s.Pos >= s.Count) break;
        const bool hasNext = s.Pos + 1 < s.Count;
        for (std::size_t c = 0; c < 2; ++c) {
            const std::int16_t a = s.Stereo[s.Pos * 2 + c];
            stereo[done * 2 + static_cast<int>(c)] =
                Lerp(a, hasNext ? s.Stereo[(s.Pos + 1) * 2 + c] : a, s.Frac);
        }
        s.Frac += s.Rate;
        s.Pos += s.Frac / kMixRate;
        s.Frac %= kMixRate;
    }
    return done;
}

} // namespace plat
