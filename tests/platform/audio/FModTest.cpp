#include "platform/audio/FMod.h"

#include "platform/audio/AudioSources.h"
#include "tests/platform/audio/AudioTestSupport.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace plat {
namespace {

using testing::AudioTest;
using testing::IsSilent;
using testing::TrackerModule;

// The frames of a 16-bit file as the file itself holds them, read past our stream code.
std::vector<std::int16_t> ReadFileSamples(const std::string& path, int& channels) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    if (!file) return {};
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    channels = info.channels;
    return samples;
}

int LastSoundingFrame(const std::vector<std::int16_t>& stereo) {
    for (std::size_t i = stereo.size(); i-- > 0;) {
        if (stereo[i] != 0) return static_cast<int>(i / 2);
    }
    return -1;
}

class FModTest : public AudioTest {};

TEST_F(FModTest, ModulePlaysToItsEndReportsFinishedAndRestarts) {
    const FMusicModule module = FMUSIC_LoadSong(TrackerModule());
    ASSERT_GT(module, 0);
    EXPECT_FALSE(FMUSIC_IsPlaying(module));
    EXPECT_FALSE(FMUSIC_IsFinished(module));

    ASSERT_TRUE(FMUSIC_PlaySong(module));
    EXPECT_TRUE(FMUSIC_IsPlaying(module)); // at once, before the audio side has seen the command
    EXPECT_FALSE(IsSilent(Pull(44100)));
    EXPECT_FALSE(FMUSIC_IsFinished(module));

    // The piece lasts a little over a minute; it must end once and not start over by itself.
    ASSERT_TRUE(AdvanceUntil([&] { return FMUSIC_IsFinished(module); }, 90'000, 1000));
    EXPECT_FALSE(FMUSIC_IsPlaying(module));
    EXPECT_TRUE(IsSilent(Pull(44100)));
    EXPECT_TRUE(FMUSIC_IsFinished(module));

    ASSERT_TRUE(FMUSIC_PlaySong(module));
    EXPECT_FALSE(FMUSIC_IsFinished(module));
    EXPECT_TRUE(FMUSIC_IsPlaying(module));
    EXPECT_FALSE(IsSilent(Pull(44100)));
    EXPECT_TRUE(FMUSIC_IsPlaying(module));
}

TEST_F(FModTest, ModuleIsTriedWhateverItsNameAndTheWayThePathIsWritten) {
    std::filesystem::create_directories(PathOf("Music"));
    std::filesystem::copy_file(TrackerModule(), PathOf("Music/Menu.mic"));
    const std::string gamePath = PathOf("music\\MENU.MIC");
    const FMusicModule module = FMUSIC_LoadSong(gamePath);
    ASSERT_GT(module, 0);
    EXPECT_EQ(AudioRecord.Calls.back(), (TAudioCall{"FMUSIC_LoadSong", gamePath, module, module}));
}

TEST_F(FModTest, PausedModuleReportsNotPlayingAndTheSecondPauseReleasesIt) {
    const FMusicModule module = FMUSIC_LoadSong(TrackerModule());
    ASSERT_TRUE(FMUSIC_PlaySong(module));
    Advance(100);
    // As "pausemusic;" does it: pause while playing, release otherwise.
    auto pauseMusic = [&] { FMUSIC_SetPaused(module, FMUSIC_IsPlaying(module)); };

    pauseMusic();
    EXPECT_FALSE(FMUSIC_IsPlaying(module));
    EXPECT_FALSE(FMUSIC_IsFinished(module));
    EXPECT_TRUE(IsSilent(Pull(4410)));

    pauseMusic();
    EXPECT_TRUE(FMUSIC_IsPlaying(module));
    EXPECT_FALSE(IsSilent(Pull(4410)));
}

TEST_F(FModTest, StreamLoopsOnlyWithTheLoopBit) {
    const std::string wav = MakeSoundFile("loop.wav", 44100, 1, "synth 0.05 square 441 vol 0.5");
    int channels = 0;
    const std::vector<std::int16_t> file = ReadFileSamples(wav, channels);
    ASSERT_EQ(channels, 1);
    const int length = static_cast<int>(file.size());
    ASSERT_GT(length, 2000);

    struct Case {
        const char* name;
        unsigned mode;
        bool loops;
    };
    const Case cases[] = {{"music: FSOUND_LOOP_NORMAL", FSOUND_LOOP_NORMAL, true},
                          {"map sound: FSOUND_NORMAL", FSOUND_NORMAL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FSoundStream stream = FSOUND_Stream_Open(wav, c.mode, 0, 0);
        ASSERT_GT(stream, 0);
        EXPECT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
        const std::vector<std::int16_t> out = Pull(length * 3);
        for (int i = 0; i < length * 3; ++i) {
            const std::int16_t expected =
                c.loops || i < length ? file[static_cast<std::size_t>(i % length)] : 0;
            ASSERT_EQ(out[static_cast<std::size_t>(i) * 2], expected) << "frame " << i;
            ASSERT_EQ(out[static_cast<std::size_t>(i) * 2 + 1], expected) << "frame " << i;
        }
        // A stream played once has ended and given back its decoder; its handle is dead.
        EXPECT_EQ(FSOUND_Stream_Stop(stream), c.loops);
        Advance(1);
        EXPECT_EQ(TStreamSource::LiveCount(), 0);
        EXPECT_TRUE(IsSilent(Pull(length)));
    }
}

TEST_F(FModTest, StreamsOfEveryFormatTheGameShipsPlayOnceAndEnd) {
    const char* const names[] = {"sound.wav", "sound.ogg", "sound.flac"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = MakeSoundFile(name, 44100, 2, "synth 0.1 sine 440 vol 0.5");
        const FSoundStream stream = FSOUND_Stream_Open(path, FSOUND_NORMAL, 0, 0);
        ASSERT_GT(stream, 0);
        ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
        const std::vector<std::int16_t> out = Pull(44100 / 5);
        // A tenth of a second of tone, then nothing.
        EXPECT_NEAR(LastSoundingFrame(out), 4410, 50);
        EXPECT_EQ(TStreamSource::LiveCount(), 0);
    }
}

// The largest difference between two runs of samples, over the shorter one's length.
int LargestDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    return largest;
}

// Sound editors export float files by default. Whatever a file's encoding, the stream plays it
// at the level it holds: as loud as the 16-bit file of the same tone, as music and as a map
// sound, never in silence and never stretched to the loudest sample.
TEST_F(FModTest, StreamsPlayAtTheLevelTheFileHoldsInEveryEncoding) {
    // Left and right differ, so a channel dropped or swapped would show too.
    const std::string tone = "synth 0.1 sine 440 sine 660 vol 0.4";
    const std::string reference = MakeSoundFile("s16.wav", 44100, 2, tone);
    int channels = 0;
    const std::vector<std::int16_t> expected = ReadFileSamples(reference, channels);
    ASSERT_EQ(channels, 2);
    const int frames = static_cast<int>(expected.size() / 2);
    struct Case {
        const char* name;
        const char* file;
        const char* encoding;
        int tolerance; // sox dithers its 16-bit file by a unit or two
    };
    const Case cases[] = {
        {"32-bit float WAV", "f32.wav", "-e floating-point -b 32", 3},
        {"64-bit float WAV", "f64.wav", "-e floating-point -b 64", 3},
        {"32-bit float W64", "f32.w64", "-e floating-point -b 32", 3},
        {"32-bit float CAF", "f32.caf", "-e floating-point -b 32", 3},
        {"32-bit float AU", "f32.au", "-e floating-point -b 32", 3},
        {"32-bit integer WAV", "s32.wav", "-e signed-integer -b 32", 3},
        {"24-bit FLAC", "s24.flac", "-b 24", 3},
        {"8-bit WAV: its steps dithered too", "u8.wav", "-b 8", 2 * 256},
        // Lossy, so only near; a read stretched to the loudest sample would be 2.5 times as loud.
        {"Ogg Vorbis", "tone.ogg", "", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeSoundFile(c.file, 44100, 2, tone, c.encoding);
        for (const unsigned mode : {FSOUND_LOOP_NORMAL, FSOUND_NORMAL}) {
            SCOPED_TRACE(mode == FSOUND_NORMAL ? "map sound" : "music");
            const FSoundStream stream = FSOUND_Stream_Open(path, mode, 0, 0);
            ASSERT_GT(stream, 0);
            ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
            const std::vector<std::int16_t> out = Pull(frames);
            FSOUND_Stream_Stop(stream);
            EXPECT_FALSE(IsSilent(out));
            EXPECT_LE(LargestDifference(out, expected), c.tolerance);
        }
    }
}

// Float samples beyond full scale are clipped, and a value that is no number is silence: a
// damaged float file plays no wrapped-round noise.
TEST_F(FModTest, FloatSamplesBeyondFullScaleAreClipped) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> samples = {0.5f, -0.25f, 1.5f, -1.5f, 1.0f, -1.0f, inf, -inf, std::nanf("")};
    const std::vector<std::int16_t> expected = {16384, -8192, 32767, -32768, 32767, -32768, 32767, -32768, 0};
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    const std::string path = PathOf("edges.wav");
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size())),
              static_cast<sf_count_t>(samples.size()));
    sf_close(file);

    const FSoundStream stream = FSOUND_Stream_Open(path, FSOUND_NORMAL, 0, 0);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
    const std::vector<std::int16_t> out = Pull(static_cast<int>(samples.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << "sample " << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << "sample " << i;
    }
}

// The rate sets how far a stream steps through its file per frame played: an absurd one held
// the audio thread for seconds on a file of a few bytes.
TEST_F(FModTest, StreamsWithASampleRateOutOfRangeAreRefusedAsDamaged) {
    struct Case {
        const char* name;
        std::uint32_t rate;
        bool opens;
    };
    const Case cases[] = {
        {"1 Hz", 1, false},
        {"just below the least", 3999, false},
        {"the least", 4000, true},
        {"the most", 384000, true},
        {"just above the most", 384001, false},
        {"2^31 - 1 Hz", 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 47 bytes: the header and one frame and a half.
        std::vector<std::uint8_t> bytes = testing::WavBytes(c.rate, 1, {1000});
        bytes.push_back(0);
        ASSERT_EQ(bytes.size(), 47u);
        const std::string path = WriteFile("rate.wav", bytes);
        const FSoundStream stream = FSOUND_Stream_Open(path, FSOUND_LOOP_NORMAL, 0, 0);
        EXPECT_EQ(stream != 0, c.opens);
        EXPECT_EQ(FSOUND_GetError(), c.opens ? FMOD_ERR_NONE : FMOD_ERR_FILE_BAD);
        bool refused = false;
        EXPECT_EQ(TStreamSource::Open(path, true, &refused) != nullptr, c.opens);
        EXPECT_EQ(refused, !c.opens);
        FSOUND_Stream_Stop(stream);
    }
    EXPECT_EQ(FSOUND_Stream_Open(WriteFile("text.wav", {'n', 'o'}), FSOUND_NORMAL, 0, 0), 0);
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_FORMAT) << "not a sound file at all";
}

// Four file frames per frame played over a file of three: every frame played is the file's
// frame 4i mod 3, whole turns stepped over at once.
TEST_F(FModTest, ALoopedStreamStepsOverWholeTurnsOfAShortFile) {
    const std::string path = WriteFile("short.wav", testing::WavBytes(4 * 44100, 1, {0, 1000, 2000}));
    const std::unique_ptr<TStreamSource> source = TStreamSource::Open(path, true);
    ASSERT_NE(source, nullptr);
    std::vector<std::int16_t> out(2 * 30);
    ASSERT_EQ(source->Render(out.data(), 30), 30) << "a looped stream never ends";
    for (int i = 0; i < 30; ++i) {
        const std::int16_t expected = static_cast<std::int16_t>((4 * i % 3) * 1000);
        EXPECT_EQ(out[static_cast<std::size_t>(2 * i)], expected) << "frame " << i;
        EXPECT_EQ(out[static_cast<std::size_t>(2 * i + 1)], expected) << "frame " << i;
    }
}

TEST_F(FModTest, StreamsAtOtherRatesAreResampledWithTheirChannelsKept) {
    struct Case {
        const char* name;
        int rate;
        int channels;
    };
    const Case cases[] = {
        {"half the rate, stereo", 22050, 2},
        {"three times the rate: frames stepped over across reads", 132300, 1},
        {"no whole ratio", 48000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left and right differ, so a swap or a mono fold would show.
        const std::string path = MakeSoundFile(std::to_string(c.rate) + ".wav", c.rate, c.channels,
                                               "synth 0.1 sine 300 sine 500 vol 0.5");
        int channels = 0;
        const std::vector<std::int16_t> file = ReadFileSamples(path, channels);
        ASSERT_EQ(channels, c.channels);
        const auto srcFrames = static_cast<long>(file.size()) / c.channels;
        const long outFrames = srcFrames * 44100 / c.rate;

        const FSoundStream stream = FSOUND_Stream_Open(path, FSOUND_NORMAL, 0, 0);
        ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
        const std::vector<std::int16_t> out = Pull(static_cast<int>(outFrames) + 4410);
        EXPECT_NEAR(LastSoundingFrame(out), outFrames, 3);
        for (long i = 0; i + 1 < outFrames; ++i) {
            // The point of the file this output frame stands for, between two of its frames.
            const long double at = static_cast<long double>(i) * c.rate / 44100;
            const auto before = static_cast<long>(at);
            if (before + 1 >= srcFrames) break; // the last frame has no neighbour to lean toward
            const long double frac = at - static_cast<long double>(before);
            for (int side = 0; side < 2; ++side) {
                const int channel = c.channels == 1 ? 0 : side;
                const auto sample = [&](long frame) {
                    return static_cast<long double>(
                        file[static_cast<std::size_t>(frame * c.channels + channel)]);
                };
                const long double expected = sample(before) + (sample(before + 1) - sample(before)) * frac;
                ASSERT_NEAR(out[static_cast<std::size_t>(i * 2 + side)], expected, 1.0L) << "frame " << i;
            }
        }
    }
}

TEST_F(FModTest, MissingOrForeignFilesGiveZeroAndSilence) {
    const std::string wav = MakeSoundFile("tone.wav", 44100, 1, "synth 0.05 sine 440");
    std::ofstream(PathOf("text.mic")) << "Not a tune at all, just words.\n";
    std::ofstream(PathOf("empty.wav"));
    std::filesystem::create_directories(PathOf("folder.wav"));
    struct Case {
        const char* name;
        std::string path;
        bool isModule;
        bool isStream;
    };
    const Case cases[] = {
        {"missing file", PathOf("missing.mic"), false, false},
        {"text file", PathOf("text.mic"), false, false},
        {"empty file", PathOf("empty.wav"), false, false},
        {"folder", PathOf("folder.wav"), false, false},
        {"wave file: no module, a stream", wav, false, true},
        {"module: no stream", TrackerModule(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FMusicModule module = FMUSIC_LoadSong(c.path);
        EXPECT_EQ(module > 0, c.isModule);
        const FSoundStream stream = FSOUND_Stream_Open(c.path, FSOUND_NORMAL, 0, 0);
        EXPECT_EQ(stream > 0, c.isStream);
        FMUSIC_FreeSong(module);
        FSOUND_Stream_Stop(stream);
    }
    // As the game does for a file that opened as neither: play handle 0 anyway.
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, 0), -1);
    EXPECT_TRUE(IsSilent(Pull(4410)));
}

TEST_F(FModTest, NoHandleAndUnknownHandlesAreHarmlessInEveryCall) {
    const FMusicModule module = FMUSIC_LoadSong(TrackerModule());
    ASSERT_TRUE(FMUSIC_PlaySong(module));
    const FSoundStream stream = FSOUND_Stream_Open(TrackerModule(), FSOUND_NORMAL, 0, 0); // no stream: 0
    struct Case {
        const char* name;
        int handle;
    };
    const Case cases[] = {{"0", 0}, {"0 again", 0}, {"a stream handle of 0", stream}, {"never given", 99999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FMUSIC_PlaySong(c.handle));
        EXPECT_FALSE(FMUSIC_IsPlaying(c.handle));
        EXPECT_FALSE(FMUSIC_IsFinished(c.handle));
        EXPECT_FALSE(FMUSIC_SetPaused(c.handle, true));
        EXPECT_FALSE(FMUSIC_SetPaused(c.handle, false));
        EXPECT_FALSE(FMUSIC_StopSong(c.handle));
        EXPECT_FALSE(FMUSIC_FreeSong(c.handle));
        EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, c.handle), -1);
        EXPECT_FALSE(FSOUND_Stream_Stop(c.handle));
    }
    // None of it reached the piece that plays.
    EXPECT_TRUE(FMUSIC_IsPlaying(module));
    EXPECT_FALSE(IsSilent(Pull(4410)));
}

TEST_F(FModTest, StopMusicTwiceInARowIsHarmless) {
    const std::string wav = MakeSoundFile("tone.wav", 44100, 1, "synth 0.5 sine 440");
    FMusicModule musicModule = FMUSIC_LoadSong(TrackerModule());
    FSoundStream musicStream = FSOUND_Stream_Open(wav, FSOUND_LOOP_NORMAL, 0, 0);
    ASSERT_TRUE(FMUSIC_PlaySong(musicModule));
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, musicStream), 0);
    Advance(100);
    auto stopMusic = [&] {
        FMUSIC_StopSong(musicModule);
        FMUSIC_FreeSong(musicModule);
        FSOUND_Stream_Stop(musicStream);
        musicStream = 0;
        musicModule = 0;
    };
    const FMusicModule kept = musicModule;
    stopMusic();
    EXPECT_TRUE(IsSilent(Pull(4410)));
    EXPECT_EQ(TStreamSource::LiveCount(), 0);
    stopMusic();
    EXPECT_TRUE(IsSilent(Pull(4410)));
    // The freed handle stays dead, the second time too.
    EXPECT_FALSE(FMUSIC_StopSong(kept));
    EXPECT_FALSE(FMUSIC_FreeSong(kept));
    EXPECT_FALSE(FMUSIC_IsFinished(kept));
}

TEST_F(FModTest, StoppedSongIsNeitherPlayingNorFinishedAndPlaysAgainFromTheStart) {
    const FMusicModule module = FMUSIC_LoadSong(TrackerModule());
    ASSERT_TRUE(FMUSIC_PlaySong(module));
    const std::vector<std::int16_t> opening = Pull(4410);
    Advance(1000);
    ASSERT_TRUE(FMUSIC_StopSong(module));
    EXPECT_FALSE(FMUSIC_IsPlaying(module));
    EXPECT_FALSE(FMUSIC_IsFinished(module)); // so the keep-alive leaves a stopped piece alone
    EXPECT_TRUE(IsSilent(Pull(4410)));
    ASSERT_TRUE(FMUSIC_PlaySong(module));
    // The decoder's filters keep a little history across the jump, so allow for a trace of it.
    const std::vector<std::int16_t> again = Pull(4410);
    int largestDifference = 0;
    for (std::size_t i = 0; i < again.size(); ++i)
        largestDifference = std::max(largestDifference, std::abs(again[i] - opening[i]));
    EXPECT_LE(largestDifference, 64);
}

TEST_F(FModTest, HandlesAreNeverReused) {
    const std::string wav = MakeSoundFile("tone.wav", 44100, 1, "synth 0.01 sine 440");
    std::vector<int> seen;
    for (int round = 0; round < 3; ++round) {
        const FMusicModule module = FMUSIC_LoadSong(TrackerModule());
        const FSoundStream stream = FSOUND_Stream_Open(wav, FSOUND_NORMAL, 0, 0);
        FSOUND_Stream_Play(FSOUND_FREE, stream);
        Advance(100); // the stream ends and its handle is dropped
        FMUSIC_FreeSong(module);
        FSOUND_Close();
        seen.push_back(module);
        seen.push_back(stream);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], 0);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]);
    }
}

TEST_F(FModTest, CallsAreRecordedWithTheirHandles) {
    const FMusicModule module = FMUSIC_LoadSong(TrackerModule());
    FMUSIC_PlaySong(module);
    FMUSIC_IsFinished(module);
    FSOUND_Stream_Stop(0);
    const std::vector<TAudioCall> expected = {
        {"FSOUND_Init", "", 0, 1},          {"FMUSIC_LoadSong", TrackerModule(), module, module},
        {"FMUSIC_PlaySong", "", module, 1}, {"FMUSIC_IsFinished", "", module, 0},
        {"FSOUND_Stream_Stop", "", 0, 0},
    };
    EXPECT_EQ(AudioRecord.Calls, expected);
}

} // namespace
} // namespace plat
