// The mixer's share of one core: one second of audio with 32 overlapping effects, a tracker
// module and a looping stream. The "cpu_per_audio_second" counter is the ratio to hold under 2 %.
#include "platform/audio/Mixer.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace plat;

constexpr int kEffectVoices = 32;
constexpr int kDeviceBufferFrames = 1024; // what a device asks for at a time
const char* const kModulePath = "/usr/share/games/tecnoballz/musics/high-score.mod";

// A one-second stereo tone, written with the decoder's own library so the bench needs no tool.
std::string WriteStreamFile() {
    const std::string path = (std::filesystem::temp_directory_path() / "zen_audio_bench.wav").string();
    SF_INFO info{};
    info.samplerate = kMixRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return {};
    std::vector<std::int16_t> samples(kMixRate * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.01));
    sf_writef_short(file, samples.data(), kMixRate);
    sf_close(file);
    return path;
}

// Effects of a few seconds, like the game's shots and deaths, looped so that all of them
// stay in the mix for the whole measurement.
std::shared_ptr<const TWaveData> EffectWave(int seed) {
    auto wave = std::make_shared<TWaveData>();
    wave->Samples.resize(static_cast<std::size_t>(kMixRate) * 2 + static_cast<std::size_t>(seed) * 97);
    std::uint32_t noise = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    for (std::int16_t& s : wave->Samples) {
        noise = noise * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(static_cast<std::int32_t>(noise >> 16) - 32768) / 8;
    }
    return wave;
}

std::shared_ptr<TMusicVoice> LoadModuleVoice() {
    std::ifstream in(kModulePath, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto voice = std::make_shared<TMusicVoice>();
    voice->Module = TModuleSource::Load(bytes);
    return voice->Module ? voice : nullptr;
}

void PostMusic(TMixer& mixer, const std::shared_ptr<TMusicVoice>& voice, std::uint32_t play) {
    TMixCommand command;
    command.Op = TMixOp::PlayMusic;
    command.Music = voice;
    command.Play = play;
    mixer.Post(std::move(command));
}

void BM_MixOneSecond(benchmark::State& state) {
    THeadlessBackend backend;
    TMixer mixer;
    mixer.Start(backend);
    for (int i = 0; i < kEffectVoices; ++i) {
        TMixCommand command;
        command.Op = TMixOp::PlayWave;
        command.Wave = EffectWave(i);
        command.WaveId = i + 1;
        command.Looped = true;
        mixer.Post(std::move(command));
    }
    const auto module = LoadModuleVoice();
    auto stream = std::make_shared<TMusicVoice>();
    const std::string streamPath = WriteStreamFile();
    stream->Stream = TStreamSource::Open(streamPath, true);
    if (!module || !stream->Stream) {
        state.SkipWithError("the module (set-up script) or the stream file is missing");
        return;
    }
    std::uint32_t plays = 1;
    PostMusic(mixer, module, plays);
    PostMusic(mixer, stream, 1);

    std::vector<std::int16_t> buffer(kDeviceBufferFrames * 2);
    for (auto _ : state) {
        for (int done = 0; done < kMixRate; done += kDeviceBufferFrames) {
            backend.PullAudio(buffer.data(), std::min(kDeviceBufferFrames, kMixRate - done));
        }
        benchmark::DoNotOptimize(buffer.data());
        // The piece is about a minute long: start it over so the mix never thins out.
        if (module->EndedPlay.load() == plays) PostMusic(mixer, module, ++plays);
    }
    if (mixer.WaveVoiceCount() != kEffectVoices || mixer.MusicVoiceCount() != 2)
        state.SkipWithError("a voice dropped out of the mix");
    state.counters["cpu_per_audio_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    mixer.Stop();
    std::remove(streamPath.c_str());
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
