/*
 * Tests the collection of named waves by playing them into the headless mixer and comparing the
 * pulled samples. Waves are built in memory at the mixing rate, so they reach the output
 * unresampled and the expected values can be exact. Each Pull moves the playing position on, so
 * the order of Play, Stop and Pull calls decides what every later sample should be. The fixture's
 * base class starts the audio before each test and closes it afterwards.
 */
#include "platform/audio/DXSound.h"

#include "platform/audio/SoundPack.h"
#include "tests/platform/audio/AudioTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace plat {
namespace {

using testing::AudioTest;
using testing::IsSilent;

TSoundPackEntry Wave(std::string name, std::vector<std::int16_t> samples, int channels = 1,
                     bool looped = false) {
    return {std::move(name), looped, 44100, channels, std::move(samples)};
}

TSoundPackEntry Constant(std::string name, std::int16_t value, int frames, bool looped = false) {
    return Wave(std::move(name), std::vector<std::int16_t>(static_cast<std::size_t>(frames), value), 1,
                looped);
}

// Every frame has its own value, starting at 100, so a sample tells the position it was played
// from and can't be mistaken for silence.
std::vector<std::int16_t> Ramp(int frames) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<std::int16_t>(100 + i));
    return samples;
}

std::int16_t Left(const std::vector<std::int16_t>& stereo, int frame) {
    return stereo[static_cast<std::size_t>(frame) * 2];
}

class DXSoundTest : public AudioTest {
protected:
    TWaveCollection waves_;
};

TEST_F(DXSoundTest, FindIgnoresAsciiCaseAndTheFirstMatchWins) {
    // The references are kept across later calls to Add, so the collection must not move its items
    // when it grows.
    TWaveCollectionItem& first = waves_.Add(Constant("Error", 1, 1));
    waves_.Add(Constant("error", 2, 1));
    TWaveCollectionItem& click = waves_.Add(Constant("click", 3, 1));
    TWaveCollectionItem& cyrillic = waves_.Add(Constant("\xC0", 4, 1)); // capital A of the game's code page
    struct Case {
        const char* name;
        std::string key;
        TWaveCollectionItem* expected;
    };
    const Case cases[] = {
        {"exact", "Error", &first},
        {"lower case finds the first of two", "error", &first},
        {"upper case", "CLICK", &click},
        {"beyond ASCII matches exactly", "\xC0", &cyrillic},
        {"beyond ASCII is not folded", "\xE0", nullptr},
        {"absent", "invfull", nullptr},
        {"a prefix is no match", "clic", nullptr},
        {"empty", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(waves_.Find(c.key), c.expected);
    }
    EXPECT_EQ(waves_.Count(), 4);
    EXPECT_EQ(&waves_.Item(2), &click);
}

TEST_F(DXSoundTest, LoadFromFileReplacesTheItemsAndAMissingPackKeepsThem) {
    waves_.Add(Constant("old", 1, 1));
    std::filesystem::create_directories(PathOf("Data"));
    ASSERT_TRUE(
        SaveSoundPack(PathOf("Data/Sound.pak"), {Constant("click", 5, 10), Constant("Rain", 6, 10, true)}));

    // The pack was saved as "Data/Sound.pak"; the backslash and the different case must still lead
    // to it.
    ASSERT_TRUE(waves_.LoadFromFile(PathOf("data\\SOUND.PAK")));
    ASSERT_EQ(waves_.Count(), 2);
    EXPECT_EQ(waves_.Find("old"), nullptr);
    EXPECT_FALSE(waves_.Item(0).Looped);
    EXPECT_EQ(waves_.Item(1).Name, "Rain");
    EXPECT_TRUE(waves_.Item(1).Looped);

    // A failed load must leave the two items from the pack in place, not an empty collection.
    EXPECT_FALSE(waves_.LoadFromFile(PathOf("Data\\Missing.pak")));
    EXPECT_EQ(waves_.Count(), 2);
}

TEST_F(DXSoundTest, PlayOfTheSameWaveTwiceOverlaps) {
    TWaveCollectionItem& hit = waves_.Add(Constant("Hit", 1000, 100));
    hit.Play(false);
    const std::vector<std::int16_t> alone = Pull(30);
    hit.Play(false);
    const std::vector<std::int16_t> both = Pull(100);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Left(alone, i), 1000) << i;
    // The first instance has 100 - 30 = 70 frames left, so both sound together for 70 frames at
    // 2000. The second then plays its own last 30 alone, which makes up the 100 pulled here.
    for (int i = 0; i < 70; ++i) ASSERT_EQ(Left(both, i), 2000) << i;
    for (int i = 70; i < 100; ++i) ASSERT_EQ(Left(both, i), 1000) << i;
    EXPECT_TRUE(IsSilent(Pull(10)));
}

TEST_F(DXSoundTest, LoopedWaveKeepsOneInstanceAndStartsAgain) {
    TWaveCollectionItem& rain = waves_.Add(Wave("Rain", Ramp(50), 1, true));
    rain.Play(false);
    const std::vector<std::int16_t> first = Pull(120);
    for (int i = 0; i < 120; ++i) ASSERT_EQ(Left(first, i), 100 + i % 50) << "loops on: " << i;

    rain.Play(false); // "starts (again)": the one instance goes back to its start
    // After 120 frames the loop stands at 120 % 50 = 20, so carrying on would give 120 first. A
    // restart gives 100, and a second instance on top of the old one would give 220.
    const std::vector<std::int16_t> again = Pull(20);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Left(again, i), 100 + i) << "one instance, from its start: " << i;
    EXPECT_EQ(AudioMixer().WaveVoiceCount(), 1);

    rain.Stop();
    EXPECT_TRUE(IsSilent(Pull(60)));
}

TEST_F(DXSoundTest, StopSilencesEveryInstanceOfThatWaveOnly) {
    TWaveCollectionItem& shot = waves_.Add(Constant("ak47", 1000, 500));
    TWaveCollectionItem& rain = waves_.Add(Constant("Rain", 7, 50, true));
    shot.Play(false);
    AdvanceAudioFrames(backend_, 10);
    shot.Play(false);
    rain.Play(false);
    // Both shots and the rain sound in this frame: 1000 + 1000 + 7. That proves two instances are
    // running before the stop.
    ASSERT_EQ(Left(Pull(1), 0), 2007);
    shot.Stop();
    // The rain lasts 50 frames, so 100 frames also show that it still loops after the other wave
    // is stopped.
    const std::vector<std::int16_t> after = Pull(100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Left(after, i), 7) << i;
}

TEST_F(DXSoundTest, MixedOutputOfTwoWavesIsTheirSaturatedSum) {
    // The pairs lie on both sides of the limits: 20000 + 12767 is exactly 32767 and must pass
    // unchanged, while 32767 + 1 must be clipped instead of wrapping round to a negative value.
    const std::vector<std::int16_t> a = {30000, -30000, 20000, -20000, 100, 32767, -32768, 0};
    const std::vector<std::int16_t> b = {10000, -10000, 12767, -12768, -50, 1, -1, 0};
    struct Case {
        const char* name;
        int channelsA;
        int channelsB;
    };
    const Case cases[] = {{"mono and mono", 1, 1}, {"stereo and stereo", 2, 2}, {"mono and stereo", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waves_.Clear();
        waves_.Add(Wave("a", a, c.channelsA)).Play(false);
        waves_.Add(Wave("b", b, c.channelsB)).Play(false);
        // Eight frames play out both waves, which last eight frames in mono and four in stereo, so
        // no sound is left over for the next case.
        const std::vector<std::int16_t> out = Pull(8);
        // A mono wave sounds the same on both sides; a stereo one holds left and right in turn.
        auto sampleOf = [](const std::vector<std::int16_t>& wave, int channels, std::size_t at) {
            // The index counts interleaved output samples. In the mixed case sample 3 is the right
            // side of frame 1: a[1] + b[3] = -30000 - 12768, clipped to -32768. From sample 8 on,
            // a stereo wave has ended and adds zero.
            return channels == 1 ? wave[at / 2] : (at < wave.size() ? wave[at] : std::int16_t{0});
        };
        for (std::size_t i = 0; i < out.size(); ++i) {
            const int sum = sampleOf(a, c.channelsA, i) + sampleOf(b, c.channelsB, i);
            ASSERT_EQ(out[i], std::clamp(sum, -32768, 32767)) << "sample " << i;
        }
    }
}

TEST_F(DXSoundTest, PlaysAndStopsAreRecordedByName) {
    TWaveCollectionItem& click = waves_.Add(Constant("click", 1, 1));
    TWaveCollectionItem& rain = waves_.Add(Constant("Rain", 1, 1, true));
    // The fixture's FSOUND_Init call is already in the record and would otherwise come first in
    // the comparison.
    AudioRecord.Calls.clear();
    click.Play(false);
    click.Play(false);
    rain.Play(false);
    rain.Stop();
    const std::vector<TAudioCall> expected = {
        {"Play", "click", 0, 0}, {"Play", "click", 0, 0}, {"Play", "Rain", 0, 0}, {"Stop", "Rain", 0, 0}};
    EXPECT_EQ(AudioRecord.Calls, expected);
}

} // namespace
} // namespace plat
