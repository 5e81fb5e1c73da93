/*
 * Checks that waves are resampled to 44100 Hz with linear interpolation and that bytes which are
 * no tracker module load as null.
 */
#include "platform/audio/AudioSources.h"

#include "platform/audio/SoundPack.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(AudioSourcesTest, WavesAreConvertedToTheMixingRate) {
    struct Case {
        const char* name;
        TSoundPackEntry entry;
        std::vector<std::int16_t> expected;
    };
    // At half the rate, output frame i stands at i / 2 in the source: frame 1 of {0, 1000, -1000}
    // lies between 0 and 1000, giving 500, and frame 5 has no right neighbour, so it repeats
    // -1000. At twice the rate, five frames give three, rounding up.
    const Case cases[] = {
        {"at the mixing rate: unchanged", {"a", false, 44100, 2, {1, -1, 2, -2}}, {1, -1, 2, -2}},
        {"half the rate: midpoints between frames, the last held",
         {"a", false, 22050, 1, {0, 1000, -1000}},
         {0, 500, 1000, 0, -1000, -1000}},
        {"half the rate, stereo",
         {"a", false, 22050, 2, {0, 100, 200, 300}},
         {0, 100, 100, 200, 200, 300, 200, 300}},
        {"twice the rate: every other frame", {"a", false, 88200, 1, {5, 6, 7, 8, 9}}, {5, 7, 9}},
        {"empty", {"a", false, 8000, 1, {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TWaveData wave = ConvertToMixRate(c.entry);
        EXPECT_EQ(wave.Channels, c.entry.Channels);
        EXPECT_EQ(wave.Samples, c.expected);
    }
}

TEST(AudioSourcesTest, ForeignBytesAreNoModule) {
    EXPECT_EQ(TModuleSource::Load({}), nullptr);
    // The text opens with the signature of the XM module format, so recognising those words alone
    // must not be enough to load it.
    const std::string text = "Extended Module: but only the words";
    EXPECT_EQ(TModuleSource::Load(std::vector<std::uint8_t>(text.begin(), text.end())), nullptr);
}

} // namespace
} // namespace plat
