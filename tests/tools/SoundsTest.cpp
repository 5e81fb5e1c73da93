// The sound pack of the built game folder, read with the game's own loader.
#include "platform/audio/SoundPack.h"
#include "tests/support/ScratchFolder.h"
#include "tools/mkdata/MkData.h"
#include "tools/mkdata/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Loads the built sound pack and judges its waves by measuring their samples: peak level, loudness
// at the loop's ends, and how often the signal changes sign. The SoundsTest fixture reads the pack
// afresh for each of its tests, which look waves up through Find. The two tests without the
// fixture build the pack again in a scratch folder to compare bytes, and check the loop joining on
// a simple ramp.
const std::string kPackPath = std::string(ZEN_GAME_DIR) + "/Data/Sound.pak";

// Every wave the game plays by name. "error" (equip refused) is the same wave as "Error":
// the wave list finds names without regard to case.
const char* const kSoundNames[] = {
    "click",         "Rain",           "Pain0",      "Pain1",        "Pain2",
    "Pain3",         "Player_death",   "Hit",        "Bug_death",    "Brut_death",
    "Slith_death",   "krall_death",    "bull_death", "skardg_death", "lyagush_death",
    "fly_death",     "nightfly_death", "pistol",     "plasma",       "bull_attack",
    "skardg_attack", "lyagush_attack", "mp5",        "bgun",         "ak47",
    "m16",           "shotgun",        "sniper",     "autoshotgun",  "fauto",
    "blaster",       "fastplasma",     "reload",     "reloaddone",   "Teleport",
    "Error",         "level",          "rage",       "mstorm",       "rail",
    "explo",         "invfull",
};

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Returns the first match, or null when there is none. The pointer refers into the pack and lasts
// only as long as the vector is left unchanged.
const plat::TSoundPackEntry* Find(const std::vector<plat::TSoundPackEntry>& pack, const std::string& name) {
    const auto found = std::find_if(pack.begin(), pack.end(), [&](const plat::TSoundPackEntry& e) {
        return Lower(e.Name) == Lower(name);
    });
    return found == pack.end() ? nullptr : &*found;
}

// The share of sample-to-sample sign changes: noise crosses zero far more often than a tone.
double ZeroCrossingRate(const plat::TSoundPackEntry& entry) {
    int crossings = 0;
    for (std::size_t i = 1; i < entry.Samples.size(); ++i) {
        // Zero counts as positive: 3, -2, 0, 4 has two changes, which over four samples gives 0.5.
        crossings += (entry.Samples[i - 1] < 0) != (entry.Samples[i] < 0);
    }
    return static_cast<double>(crossings) / static_cast<double>(entry.Samples.size());
}

class SoundsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on an empty pack.
    void SetUp() override { ASSERT_TRUE(plat::LoadSoundPack(kPackPath, pack_)) << kPackPath; }
    std::vector<plat::TSoundPackEntry> pack_;
};

TEST_F(SoundsTest, EveryNamedWaveIsThereOnceAndAudible) {
    // The listed names differ even without regard to case, so an equal count plus a hit for each
    // name rules out both duplicates and extra waves.
    EXPECT_EQ(pack_.size(), std::size(kSoundNames));
    for (const char* name : kSoundNames) {
        SCOPED_TRACE(name);
        const plat::TSoundPackEntry* entry = Find(pack_, name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Channels, 1);
        EXPECT_GT(entry->SampleRate, 0);
        // Compares magnitudes, so a negative peak counts as much as a positive one.
        const auto loudest = std::max_element(entry->Samples.begin(), entry->Samples.end(),
                                              [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        // For a wave without samples max_element returns end(), which must not be dereferenced
        // below.
        ASSERT_NE(loudest, entry->Samples.end());
        EXPECT_GT(std::abs(*loudest), 8000) << "too quiet to hear over the music";
    }
    EXPECT_NE(Find(pack_, "error"), nullptr);
}

TEST_F(SoundsTest, OnlyRainLoops) {
    for (const plat::TSoundPackEntry& entry : pack_) {
        EXPECT_EQ(entry.Looped, entry.Name == "Rain") << entry.Name;
    }
    // A loop that starts and ends near silence would pulse; the seam must stay at the hiss level.
    const plat::TSoundPackEntry* rain = Find(pack_, "Rain");
    ASSERT_NE(rain, nullptr);
    // Asks for more than two seconds of mono sound. At a rate of 2000 or more this also keeps the
    // windows below inside the samples, as rms does no bounds check.
    ASSERT_GT(rain->Samples.size(), 2u * static_cast<std::size_t>(rain->SampleRate));
    const auto rms = [&](std::size_t first, std::size_t count) {
        double sum = 0;
        for (std::size_t i = first; i < first + count; ++i)
            sum += double(rain->Samples[i]) * rain->Samples[i];
        return std::sqrt(sum / double(count));
    };
    const std::size_t window = 2000;
    // The middle serves as the reference level: if it measures 1000, the first and last 2000
    // samples must each exceed 500.
    const double middle = rms(rain->Samples.size() / 2, window);
    EXPECT_GT(rms(0, window), middle * 0.5);
    EXPECT_GT(rms(rain->Samples.size() - window, window), middle * 0.5);
}

TEST_F(SoundsTest, EachSoundFitsWhatMakesIt) {
    struct Case {
        const char* Name;
        bool Noisy;
    };
    const Case cases[] = {{"shotgun", true},  {"ak47", true},        {"bgun", true},    {"sniper", true},
                          {"blaster", false}, {"fastplasma", false}, {"plasma", false}, {"level", false}};
    // The rate is per sample: in 1000 samples a noisy wave needs more than 70 sign changes and a
    // tonal one fewer than 60. The gap keeps the two groups clearly apart.
    for (const Case& c : cases) {
        const plat::TSoundPackEntry* entry = Find(pack_, c.Name);
        ASSERT_NE(entry, nullptr) << c.Name;
        if (c.Noisy) {
            EXPECT_GT(ZeroCrossingRate(*entry), 0.07) << c.Name;
        } else {
            EXPECT_LT(ZeroCrossingRate(*entry), 0.06) << c.Name;
        }
    }
    // A bug squeals where a bull roars.
    const plat::TSoundPackEntry* bug = Find(pack_, "Bug_death");
    const plat::TSoundPackEntry* bull = Find(pack_, "bull_death");
    ASSERT_TRUE(bug && bull);
    EXPECT_GT(ZeroCrossingRate(*bug), 2.0 * ZeroCrossingRate(*bull));
}

TEST_F(SoundsTest, NoTwoWavesAreTheSame) {
    for (std::size_t i = 0; i < pack_.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a wave with itself.
        for (std::size_t j = i + 1; j < pack_.size(); ++j) {
            EXPECT_NE(pack_[i].Samples, pack_[j].Samples) << pack_[i].Name << " and " << pack_[j].Name;
        }
    }
}

TEST(SoundsBuild, SameRecipesGiveTheSameBytes) {
    const zentest::TScratchFolder scratch;
    // Builds into the scratch folder, so the pack under test is not overwritten. Any noise in the
    // recipes must come out the same on each run for the bytes to match.
    mkdata::BuildSounds({scratch.Folder(), ZEN_CONTENT_DIR});
    EXPECT_EQ(zentest::ReadAll(scratch.Folder() / "Data" / "Sound.pak"), zentest::ReadAll(kPackPath));
}

TEST(SoundSynth, SeamlessLoopJoinsTailToHead) {
    std::vector<double> ramp(1000);
    // Each value equals its index, so an output value tells which input sample it came from.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = double(i);
    // The overlap is given in seconds and comes to 100 samples, which shortens 1000 to 900. The
    // loop must end on 899 and begin on 900, so the jump back to the start is the same step of 1
    // as inside the ramp.
    const std::vector<double> loop = mkdata::MakeSeamlessLoop(ramp, 100.0 / mkdata::kSynthRate);
    ASSERT_EQ(loop.size(), 900u);
    // The first sample continues from where the last one left off.
    EXPECT_DOUBLE_EQ(loop.front(), 900.0);
    EXPECT_NEAR(loop.back(), 899.0, 1e-9);
}

} // namespace
