// The one mixer behind the sound effects and the music calls: 44,100 Hz stereo, any number of
// effect voices (up to a cap), and the music and map-sound sources, summed with saturation.
// The game thread posts commands into a short locked queue; the audio thread takes them at
// the start of each buffer and decodes and mixes without holding the lock.
#pragma once

#include "platform/audio/AudioSources.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

class IBackend;

// A module or a stream while it is known to the game. The game thread creates it and never
// touches the source again once posted; the audio thread owns the source from then on.
struct TMusicVoice {
    std::unique_ptr<TModuleSource> Module; // one of the two
    std::unique_ptr<TStreamSource> Stream;
    // The number of the play that ran to its end, written by the audio thread. Plays are
    // numbered from 1, so 0 means no play has ended.
    std::atomic<std::uint32_t> EndedPlay{0};

    // Audio thread only.
    std::uint32_t CurrentPlay = 0;
    bool Paused = false;
    bool Active = false;
};

enum class TMixOp {
    PlayWave,   // Wave, WaveId, Looped
    StopWave,   // WaveId: every instance
    PlayMusic,  // Music from its start, numbered Play
    PauseMusic, // Music, Flag
    StopMusic,  // Music: silenced; a stream's decoder is freed
    StopAllMusic,
};

struct TMixCommand {
    TMixOp Op = TMixOp::StopAllMusic;
    std::shared_ptr<const TWaveData> Wave;
    int WaveId = 0;
    bool Looped = false;
    std::shared_ptr<TMusicVoice> Music;
    std::uint32_t Play = 0;
    bool Flag = false;
};

class TMixer {
public:
    // Effect voices beyond this replace the oldest: a burst of shots never grows without bound.
    static constexpr std::size_t kMaxWaveVoices = 64;

    TMixer() = default;
    TMixer(const TMixer&) = delete;
    TMixer& operator=(const TMixer&) = delete;
    ~TMixer();

    // Opens the backend's audio device; without one a silent output runs on the wall clock,
    // so sources still play, end and free themselves. Starting a running mixer does nothing.
    void Start(IBackend& backend);
    // Closes the device or the silent output and forgets every voice and pending command.
    void Stop();
    bool Running() const { return running_; }
    bool HasDevice() const { return device_ != nullptr; }

    // Game thread. Dropped while the mixer is not running.
    void Post(TMixCommand command);

    // Audio thread: fills `frameCount` interleaved stereo frames.
    void Render(std::int16_t* frames, int frameCount);

    // As of the end of the last rendered buffer; for tests and the benchmark.
    int WaveVoiceCount() const { return waveVoiceCount_.load(); }
    int MusicVoiceCount() const { return musicVoiceCount_.load(); }
    // Every frame rendered since the program started, by the device or the silent output: what
    // a wait on the output's progress waits for.
    std::uint64_t RenderedFrames() const { return renderedFrames_.load(); }

private:
    struct TWaveVoice {
        std::shared_ptr<const TWaveData> Wave;
        int WaveId = 0;
        bool Looped = false;
        std::size_t Pos = 0; // frames played
    };

    static constexpr int kChunkFrames = 512;

    void TakeCommands();
    void Apply(TMixCommand& command);
    void PlayWave(TMixCommand& command);
    void MixChunk(std::int16_t* out, int frames);
    void MixWaves(int frames);
    void MixMusic(int frames);
    void RunSilentOutput();

    // Shared with the game thread under queueMutex_.
    std::mutex queueMutex_;
    std::vector<TMixCommand> pending_;

    // Audio thread only.
    std::vector<TMixCommand> taken_;
    std::vector<TWaveVoice> waves_;
    std::vector<std::shared_ptr<TMusicVoice>> music_;
    std::vector<std::int32_t> sum_ = std::vector<std::int32_t>(kChunkFrames * 2);
    std::vector<std::int16_t> scratch_ = std::vector<std::int16_t>(kChunkFrames * 2);

    std::atomic<int> waveVoiceCount_{0};
    std::atomic<int> musicVoiceCount_{0};
    std::atomic<std::uint64_t> renderedFrames_{0};

    // Game thread only.
    bool running_ = false;
    IBackend* device_ = nullptr;
    std::thread silent_;
    std::atomic<bool> silentStop_{false};
};

// The one mixer of the process. It is never destroyed: an audio thread may still call it while
// the program's statics are torn down.
TMixer& AudioMixer();

// What the game asked of the audio layer, in order: wave plays and stops by name, and the
// music calls with their handles. Kept only while Enabled (tests); game thread only.
struct TAudioCall {
    std::string Call; // "Play", "Stop", or the music call's name ("FMUSIC_PlaySong", ...)
    std::string Name; // the wave's name, or the path given to a load or open
    int Handle = 0;   // the handle passed in, or the one a load or open returned
    int Result = 0;   // the call's result as a number (true = 1)
    friend bool operator==(const TAudioCall&, const TAudioCall&) = default;
};

struct TAudioRecord {
    bool Enabled = false;
    std::vector<TAudioCall> Calls;

    void Add(std::string call, std::string name, int handle, int result) {
        if (Enabled) Calls.push_back({std::move(call), std::move(name), handle, result});
    }
};

extern TAudioRecord AudioRecord;

} // namespace plat
