#include "platform/audio/Mixer.h"

#include "platform/backend/Backend.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace plat {

TAudioRecord AudioRecord;

TMixer& AudioMixer() {
    static TMixer* mixer = new TMixer;
    return *mixer;
}

TMixer::~TMixer() {
    Stop();
}

void TMixer::Start(IBackend& backend) {
    if (running_) return;
    // Room for every voice up front, so that the audio thread does not allocate while it mixes.
    waves_.reserve(kMaxWaveVoices);
    if (backend.OpenAudio(kMixRate, [this](std::int16_t* frames, int count) { Render(frames, count); })) {
        device_ = &backend;
    } else {
        silentStop_.store(false, std::memory_order_release);
        silent_ = std::thread([this] { RunSilentOutput(); });
    }
    running_ = true;
}

void TMixer::Stop() {
    if (!running_) return;
    if (device_) {
        device_->CloseAudio();
        device_ = nullptr;
    } else {
        // The output sees it at its next wake, a tenth of a second at most.
        silentStop_.store(true, std::memory_order_release);
        silent_.join();
    }
    // No renderer runs any more, so the audio side's state may be dropped from here.
    {
        std::lock_guard lock(queueMutex_);
        pending_.clear();
    }
    waves_.clear();
    for (auto& voice : music_) voice->Active = false;
    music_.clear();
    waveVoiceCount_ = 0;
    musicVoiceCount_ = 0;
    running_ = false;
}

void TMixer::Post(TMixCommand command) {
    if (!running_) return;
    std::lock_guard lock(queueMutex_);
    pending_.push_back(std::move(command));
}

void TMixer::Render(std::int16_t* frames, int frameCount) {
    TakeCommands();
    for (int done = 0; done < frameCount;) {
        const int count = std::min(kChunkFrames, frameCount - done);
        MixChunk(frames + done * 2, count);
        done += count;
    }
    waveVoiceCount_ = static_cast<int>(waves_.size());
    musicVoiceCount_ = static_cast<int>(music_.size());
    // Last, so that whoever sees the count also sees the voices as of these frames.
    renderedFrames_ += static_cast<std::uint64_t>(std::max(frameCount, 0));
}

void TMixer::TakeCommands() {
    {
        // Swapping keeps the lock to a pointer exchange; the emptied vector goes back to the
        // game thread with its capacity, so posting rarely allocates.
        std::lock_guard lock(queueMutex_);
        taken_.swap(pending_);
    }
    for (TMixCommand& command : taken_) Apply(command);
    taken_.clear();
}

void TMixer::Apply(TMixCommand& command) {
    TMusicVoice* music = command.Music.get();
    switch (command.Op) {
    case TMixOp::PlayWave:
        PlayWave(command);
        break;
    case TMixOp::StopWave:
        std::erase_if(waves_, [&](const TWaveVoice& v) { return v.WaveId == command.WaveId; });
        break;
    case TMixOp::PlayMusic:
        if (!music->Module && !music->Stream) break; // a stream that has ended or was stopped
        if (music->Module) music->Module->Rewind();
        music->CurrentPlay = command.Play;
        music->Paused = false;
        if (!music->Active) {
            music->Active = true;
            music_.push_back(std::move(command.Music));
        }
        break;
    case TMixOp::PauseMusic:
        music->Paused = command.Flag;
        break;
    case TMixOp::StopMusic:
        music->Active = false;
        music->Stream.reset();
        std::erase_if(music_, [&](const auto& v) { return v.get() == music; });
        break;
    case TMixOp::StopAllMusic:
        for (auto& voice : music_) {
            voice->Active = false;
            voice->Stream.reset();
        }
        music_.clear();
        break;
    }
}

void TMixer::PlayWave(TMixCommand& command) {
    if (command.Looped) {
        // A looping wave has one instance: playing it again starts that one over.
        for (TWaveVoice& voice : waves_) {
            if (voice.WaveId == command.WaveId) {
                voice.Pos = 0;
                return;
            }
        }
    }
    if (waves_.size() >= kMaxWaveVoices) waves_.erase(waves_.begin());
    waves_.push_back({std::move(command.Wave), command.WaveId, command.Looped, 0});
}

void TMixer::MixChunk(std::int16_t* out, int frames) {
    const auto samples = static_cast<std::size_t>(frames) * 2;
    std::fill_n(sum_.begin(), samples, 0);
    MixWaves(frames);
    MixMusic(frames);
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], lo, hi));
}

void TMixer::MixWaves(int frames) {
    const auto wanted = static_cast<std::size_t>(frames);
    for (TWaveVoice& voice : waves_) {
        const TWaveData& wave = *voice.Wave;
        const std::size_t length = wave.Frames();
        std::size_t done = 0;
        while (done < wanted && length > 0) {
            if (voice.Pos >= length) {
                if (!voice.Looped) break;
                voice.Pos = 0;
            }
            const std::size_t take = std::min(length - voice.Pos, wanted - done);
            std::int32_t* sum = sum_.data() + done * 2;
            if (wave.Channels == 1) {
                const std::int16_t* in = wave.Samples.data() + voice.Pos;
                for (std::size_t i = 0; i < take; ++i) {
                    sum[i * 2] += in[i];
                    sum[i * 2 + 1] += in[i];
                }
            } else {
                const std::int16_t* in = wave.Samples.data() + voice.Pos * 2;
                for (std::size_t i = 0; i < take * 2; ++i) sum[i] += in[i];
            }
            voice.Pos += take;
            done += take;
        }
    }
    std::erase_if(waves_, [](const TWaveVoice& v) {
        const std::size_t length = v.Wave->Frames();
        return length == 0 || (!v.Looped && v.Pos >= length);
    });
}

void TMixer::MixMusic(int frames) {
    for (auto& voice : music_) {
        if (voice->Paused) continue;
        const int got = voice->Module ? voice->Module->Render(scratch_.data(), frames)
                                      : voice->Stream->Render(scratch_.data(), frames);
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(got, 0)) * 2; ++i)
            sum_[i] += scratch_[i];
        if (got < frames) {
            voice->Active = false;
            voice->Stream.reset(); // a stream that has ended is never played again
            voice->EndedPlay.store(voice->CurrentPlay, std::memory_order_release);
        }
    }
    std::erase_if(music_, [](const auto& v) { return !v->Active; });
}

void TMixer::RunSilentOutput() {
    using namespace std::chrono;
    // Renders as fast as a device would take the frames, into nothing, waking ten times a
    // second: no one hears them, so longer waits only gather the renders, and each wake costs
    // a timer and two thread switches. After a stall it catches up a quarter of a second at
    // most, as a device's buffer would.
    constexpr auto kWake = milliseconds(100);
    constexpr std::uint64_t kMaxCatchUp = kMixRate / 4;
    std::vector<std::int16_t> discard(kChunkFrames * 2);
    const auto start = steady_clock::now();
    std::uint64_t rendered = 0;
    while (!silentStop_.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(kWake);
        if (silentStop_.load(std::memory_order_acquire)) break;
        const auto elapsed = duration_cast<microseconds>(steady_clock::now() - start).count();
        const std::uint64_t due = static_cast<std::uint64_t>(elapsed) * kMixRate / 1'000'000;
        if (due > rendered + kMaxCatchUp) rendered = due - kMaxCatchUp;
        while (rendered < due) {
            const int count = static_cast<int>(std::min<std::uint64_t>(kChunkFrames, due - rendered));
            Render(discard.data(), count);
            rendered += static_cast<std::uint64_t>(count);
        }
    }
}

} // namespace plat
