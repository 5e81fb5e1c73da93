#include "platform/audio/Mixer.h"

#include "platform/audio/DXSound.h"
#include "platform/audio/FMod.h"
#include "platform/audio/SoundPack.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/platform/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace plat {
namespace {

std::shared_ptr<const TWaveData> ConstantWave(std::int16_t value, int frames) {
    auto wave = std::make_shared<TWaveData>();
    wave->Samples.assign(static_cast<std::size_t>(frames), value);
    return wave;
}

TMixCommand PlayWave(std::shared_ptr<const TWaveData> wave, int id) {
    TMixCommand command;
    command.Op = TMixOp::PlayWave;
    command.Wave = std::move(wave);
    command.WaveId = id;
    return command;
}

std::int16_t RenderOneLeft(THeadlessBackend& backend) {
    std::int16_t frame[2] = {};
    EXPECT_TRUE(backend.PullAudio(frame, 1));
    return frame[0];
}

class MixerTest : public ::testing::Test {
protected:
    void TearDown() override { mixer_.Stop(); }

    THeadlessBackend backend_;
    TMixer mixer_;
};

TEST_F(MixerTest, OpensTheDeviceAtTheMixingRate) {
    mixer_.Start(backend_);
    EXPECT_TRUE(mixer_.Running());
    EXPECT_TRUE(mixer_.HasDevice());
    EXPECT_TRUE(backend_.AudioOpen);
    EXPECT_EQ(backend_.AudioRate, 44100);
    mixer_.Stop();
    EXPECT_FALSE(backend_.AudioOpen);
}

TEST_F(MixerTest, VoicesBeyondTheCapReplaceTheOldest) {
    mixer_.Start(backend_);
    const int plays = static_cast<int>(TMixer::kMaxWaveVoices) + 1;
    for (int i = 1; i <= plays; ++i) mixer_.Post(PlayWave(ConstantWave(static_cast<std::int16_t>(i), 10), i));
    // Every voice but the first: 2 + 3 + ... + plays.
    EXPECT_EQ(RenderOneLeft(backend_), plays * (plays + 1) / 2 - 1);
    EXPECT_EQ(mixer_.WaveVoiceCount(), static_cast<int>(TMixer::kMaxWaveVoices));
}

TEST_F(MixerTest, StoppingForgetsVoicesAndCommandsPostedWhileStoppedAreDropped) {
    mixer_.Start(backend_);
    mixer_.Post(PlayWave(ConstantWave(500, 1000), 1));
    EXPECT_EQ(RenderOneLeft(backend_), 500);
    mixer_.Stop();
    mixer_.Post(PlayWave(ConstantWave(300, 1000), 2));
    mixer_.Start(backend_);
    EXPECT_EQ(RenderOneLeft(backend_), 0);
    EXPECT_EQ(mixer_.WaveVoiceCount(), 0);
}

// Polls the output's own count of rendered frames until `done` says it has come far enough;
// the deadline only keeps a stuck output from hanging the run.
template <typename Done> bool WaitForOutput(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done(AudioMixer().RenderedFrames())) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A machine without a sound device: the quiet backend has none, so the silent output takes
// the frames on the wall clock and sources still reach their ends.
TEST(MixerWithoutDevice, SilentOutputStandsInAndSoundsStillEnd) {
    SetBackend(nullptr);
    TDXSound sound;
    EXPECT_EQ(sound.Initialize(), 0);
    EXPECT_TRUE(sound.Initialized());
    EXPECT_FALSE(AudioMixer().HasDevice());
    EXPECT_TRUE(FSOUND_Init(44100, 32, 0));

    // A second long: more than the output renders at one wake, even catching up after a stall,
    // so it is seen playing before it ends.
    constexpr std::uint64_t kLength = 44100;
    TWaveCollection waves;
    const std::uint64_t posted = AudioMixer().RenderedFrames();
    waves.Add({"Teleport", false, 44100, 1, std::vector<std::int16_t>(kLength, 1000)}).Play(false);
    // Two buffers on, a buffer begun after the post has taken it: the count of voices is as of
    // a later buffer than the count read before it.
    constexpr std::uint64_t kTaken = 2 * 512;
    bool seenPlaying = false;
    ASSERT_TRUE(WaitForOutput([&](std::uint64_t rendered) {
        if (rendered >= posted + kTaken && AudioMixer().WaveVoiceCount() == 1 &&
            AudioMixer().RenderedFrames() < posted + kLength - kTaken)
            seenPlaying = true;
        return rendered >= posted + kLength + kTaken;
    })) << "the silent output stopped rendering";
    EXPECT_TRUE(seenPlaying);
    EXPECT_EQ(AudioMixer().WaveVoiceCount(), 0) << "its last frame has been rendered";
    FSOUND_Close();
    sound.Finalize();
    EXPECT_FALSE(sound.Initialized());
}

// The game thread keeps calling while the output renders on its own thread; the thread
// sanitizer's tree runs it to show any state the two share outside the queue.
TEST(MixerWithoutDevice, GameThreadCallsWhileTheOutputRuns) {
    SetBackend(nullptr);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    TWaveCollection waves;
    TWaveCollectionItem& shot = waves.Add({"pistol", false, 44100, 1, std::vector<std::int16_t>(2000, 100)});
    TWaveCollectionItem& rain = waves.Add({"Rain", true, 44100, 2, std::vector<std::int16_t>(2000, 50)});
    const FMusicModule module = FMUSIC_LoadSong(testing::TrackerModule());
    ASSERT_GT(module, 0);
    // The calls go on until the output has rendered three tenths of a second, a few of its
    // wakes, each taking what the calls posted since the last.
    const std::uint64_t first = AudioMixer().RenderedFrames();
    int calls = 0;
    ASSERT_TRUE(WaitForOutput([&](std::uint64_t rendered) {
        shot.Play(false);
        rain.Play(false);
        if (calls % 3 == 0) rain.Stop();
        FMUSIC_PlaySong(module);
        FMUSIC_SetPaused(module, calls % 2 == 0);
        FMUSIC_IsFinished(module);
        ++calls;
        return rendered >= first + 3 * 4410;
    })) << "the silent output stopped rendering";
    FMUSIC_PlaySong(module);
    EXPECT_TRUE(FMUSIC_IsPlaying(module));
    FMUSIC_StopSong(module);
    FMUSIC_FreeSong(module);
    FSOUND_Close();
    AudioMixer().Stop();
    EXPECT_EQ(AudioMixer().WaveVoiceCount(), 0);
}

} // namespace
} // namespace plat
