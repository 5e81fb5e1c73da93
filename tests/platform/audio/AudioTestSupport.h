// Shared by the audio tests: a headless machine whose mixer is pulled by hand, a scratch
// folder, and sound files made by tools other than ours.
#pragma once

#include "platform/audio/FMod.h"
#include "platform/audio/Mixer.h"
#include "platform/backend/headless/HeadlessAudio.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat::testing {

// A tracker module written by a Debian package's authors with a tool other than ours: the
// player's independent oracle. The set-up script installs the package; a test that plays the
// module fails, naming it, when it is absent.
inline std::string TrackerModule() {
    const std::string path = "/usr/share/games/tecnoballz/musics/high-score.mod";
    if (!std::filesystem::exists(path))
        throw std::runtime_error(path +
                                 " is missing: install the tecnoballz-data package (scripts/setup.sh does)");
    return path;
}

// A 16-bit PCM WAV file's bytes, written field by field so a test can give it any sample
// rate, also one no tool would write.
inline std::vector<std::uint8_t> WavBytes(std::uint32_t rate, std::uint16_t channels,
                                          const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto text = [&out](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    text("RIFF");
    put(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(channels, 2);
    put(rate, 4);
    put(static_cast<std::uint32_t>(std::uint64_t{rate} * channels * 2), 4);
    put(channels * 2u, 2);
    put(16, 2);
    text("data");
    put(dataBytes, 4);
    for (const std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    return out;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetBackend(&backend_);
        AudioRecord.Calls.clear();
        AudioRecord.Enabled = true;
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    }

    void TearDown() override {
        FSOUND_Close();
        AudioMixer().Stop();
        SetBackend(nullptr);
        AudioRecord.Enabled = false;
        AudioRecord.Calls.clear();
    }

    std::string PathOf(const std::string& name) const { return dir_ / name; }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }

    // Interleaved stereo, as the device would be handed it.
    std::vector<std::int16_t> Pull(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0x5A5A);
        EXPECT_TRUE(backend_.PullAudio(out.data(), frames));
        return out;
    }

    // Lets `milliseconds` of virtual time pass, the output unheard.
    void Advance(int milliseconds) { EXPECT_TRUE(AdvanceAudio(backend_, milliseconds)); }

    // Advances in steps of `stepMs` until `done` holds; false when `limitMs` pass first.
    template <typename Done> bool AdvanceUntil(Done done, int limitMs, int stepMs = 100) {
        for (int passed = 0; passed < limitMs; passed += stepMs) {
            if (done()) return true;
            Advance(stepMs);
        }
        return done();
    }

    // A sound file written by sox, its format from the name's extension; `effects` is its
    // synth chain, e.g. "synth 0.05 square 441". WAV and FLAC files hold 16-bit samples
    // unless `encoding` gives sox's own options for another ("-e floating-point -b 32").
    std::string MakeSoundFile(const std::string& name, int rate, int channels, const std::string& effects,
                              const std::string& encoding = "-b 16") {
        const std::string path = PathOf(name);
        const bool lossy = name.ends_with(".ogg");
        const std::string command = "sox -q -n -r " + std::to_string(rate) + " -c " +
                                    std::to_string(channels) + " " + (lossy ? "" : encoding) + " '" + path +
                                    "' " + effects;
        EXPECT_EQ(std::system(command.c_str()), 0) << "sox must be installed: " << command;
        return path;
    }

    THeadlessBackend backend_;
    zentest::TScratchFolder dir_;
};

inline bool IsSilent(const std::vector<std::int16_t>& samples) {
    for (std::int16_t s : samples) {
        if (s != 0) return false;
    }
    return true;
}

} // namespace plat::testing
