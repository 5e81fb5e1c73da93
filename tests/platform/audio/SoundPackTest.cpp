/*
 * Checks that what SaveSoundPack writes LoadSoundPack reads back unchanged, and that each of them
 * turns down data outside the format's limits. The round trip and the save refusals start from
 * entries in memory. The load refusals start from raw bytes, either built by hand or taken from a
 * good pack and then damaged, so they can hold values that saving would refuse. Each test works in
 * the fixture's scratch folder, and several cases of one test rewrite the same file in turn.
 */
#include "platform/audio/SoundPack.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace plat {
namespace {

class SoundPackTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return dir_ / name; }

    zentest::TScratchFolder dir_;
};

// The three entries cover the corners of the format: both ends of the 16-bit range in mono, two
// stereo frames from four samples, and a wave with no samples whose name is not ASCII.
std::vector<TSoundPackEntry> SampleEntries() {
    TSoundPackEntry click{"click", false, 44100, 1, {0, 32767, -32768, 1, -1}};
    TSoundPackEntry rain{"Rain", true, 22050, 2, {100, -100, 200, -200}};
    TSoundPackEntry empty{"\xC0\xE1", false, 8000, 1, {}}; // a Windows-1251 name, no samples
    return {click, rain, empty};
}

TEST_F(SoundPackTest, RoundTripKeepsEveryField) {
    const auto entries = SampleEntries();
    std::string error;
    ASSERT_TRUE(SaveSoundPack(PathOf("Sound.pak"), entries, &error)) << error;
    std::vector<TSoundPackEntry> loaded;
    ASSERT_TRUE(LoadSoundPack(PathOf("Sound.pak"), loaded));
    // A fatal check, because the loop below indexes the loaded list by the size of the saved one.
    ASSERT_EQ(loaded.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].Name);
        EXPECT_EQ(loaded[i].Name, entries[i].Name);
        EXPECT_EQ(loaded[i].Looped, entries[i].Looped);
        EXPECT_EQ(loaded[i].SampleRate, entries[i].SampleRate);
        EXPECT_EQ(loaded[i].Channels, entries[i].Channels);
        EXPECT_EQ(loaded[i].Samples, entries[i].Samples);
    }
}

TEST_F(SoundPackTest, SaveRefusesEntriesItCannotStore) {
    struct Case {
        const char* name;
        TSoundPackEntry entry;
    };
    // Each entry breaks one rule and keeps the others, so a refusal can have one cause. Three
    // samples are one whole frame at three channels but one and a half at two, and 70,000
    // characters are more than the 65,535 a two-byte name length can hold.
    const Case cases[] = {
        {"three channels", {"a", false, 44100, 3, {1, 2, 3}}},
        {"zero rate", {"a", false, 0, 1, {1}}},
        {"a rate below 4,000 Hz", {"a", false, 3999, 1, {1}}},
        {"a rate above 384,000 Hz", {"a", false, 384001, 1, {1}}},
        {"half a stereo frame", {"a", false, 44100, 2, {1, 2, 3}}},
        {"name too long", {std::string(70000, 'x'), false, 44100, 1, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SaveSoundPack(PathOf("bad.pak"), {c.entry}, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Each wave is converted to the mixing rate at load: a pack of 50 KB whose one wave of 25,000
// frames says 1 Hz would ask for 2.2 GB. The rates the pack may hold end at 4,000 and 384,000.
TEST_F(SoundPackTest, WavesAtASampleRateOutOfRangeAreRefused) {
    const auto packWithRate = [this](std::uint32_t rate) {
        std::string bytes = "ZSND";
        // Appends the low n bytes of v, lowest first: 25,000 is 0x61A8, so in four bytes it goes
        // out as A8 61 00 00.
        const auto put = [&bytes](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) bytes += static_cast<char>(v >> (8 * i));
        };
        put(1, 4); // version
        put(1, 4); // one wave
        // The name's length comes before its bytes, in two bytes: 4 for "huge".
        put(4, 2);
        bytes += "huge";
        put(0, 1); // flags
        put(rate, 4);
        put(1, 1);     // mono
        // 25,000 mono frames of two bytes each match the 50,000 bytes that follow, so the rate
        // alone decides whether the pack loads.
        put(25000, 4); // frames
        bytes += std::string(50000, '\x11');
        // The unnamed stream is closed at the end of this statement, so the whole pack is on disk
        // before its path is returned.
        std::ofstream(PathOf("rate.pak"), std::ios::binary | std::ios::trunc) << bytes;
        return PathOf("rate.pak");
    };
    struct Case {
        const char* name;
        std::uint32_t rate;
        bool loads;
    };
    const Case cases[] = {{"1 Hz", 1, false},
                          {"3,999 Hz", 3999, false},
                          {"4,000 Hz", 4000, true},
                          {"384,000 Hz", 384000, true},
                          {"384,001 Hz", 384001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TSoundPackEntry> entries;
        EXPECT_EQ(LoadSoundPack(packWithRate(c.rate), entries), c.loads);
        EXPECT_EQ(entries.size(), c.loads ? 1u : 0u);
    }
}

TEST_F(SoundPackTest, DamagedOrForeignFilesDoNotLoadAndLeaveTheListAlone) {
    ASSERT_TRUE(SaveSoundPack(PathOf("good.pak"), SampleEntries()));
    std::ifstream in(PathOf("good.pak"), std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    std::string hugeCount = good;
    // Bytes 8 to 11 hold the wave count, after the magic and the version. All ones makes it
    // 4,294,967,295 waves, far more than the file has bytes for.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = '\xFF';
    std::string badChannels = good;
    // The offset adds up the 12-byte header, the name's length (2), "click" (5), the flags (1) and
    // the rate (4), which gives byte 24. It has to change if the first sample entry gets a name of
    // another length.
    badChannels[12 + 2 + 5 + 1 + 4] = 7; // the first entry's channel count
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"foreign magic", "RIFF" + good.substr(4)},
        {"truncated in the samples", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + "x"},
        {"count beyond the data", hugeCount},
        {"impossible channel count", badChannels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block closes the stream, so the bytes are written out before the load
            // opens the file.
            std::ofstream out(PathOf("bad.pak"), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        // The list starts with one marked entry: a load that cleared or partly filled it before
        // failing would show up below.
        std::vector<TSoundPackEntry> entries(1);
        entries[0].Name = "kept";
        EXPECT_FALSE(LoadSoundPack(PathOf("bad.pak"), entries));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Name, "kept");
    }
    std::vector<TSoundPackEntry> entries;
    EXPECT_FALSE(LoadSoundPack(PathOf("missing.pak"), entries));
}

} // namespace
} // namespace plat
