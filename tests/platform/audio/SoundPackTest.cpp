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
    const Case cases[] = {
        {"three channels", {"a", false, 44100, 3, {1, 2, 3}}},
        {"zero rate", {"a", false, 0, 1, {1}}},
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

TEST_F(SoundPackTest, DamagedOrForeignFilesDoNotLoadAndLeaveTheListAlone) {
    ASSERT_TRUE(SaveSoundPack(PathOf("good.pak"), SampleEntries()));
    std::ifstream in(PathOf("good.pak"), std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    std::string hugeCount = good;
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = '\xFF';
    std::string badChannels = good;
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
            std::ofstream out(PathOf("bad.pak"), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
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
