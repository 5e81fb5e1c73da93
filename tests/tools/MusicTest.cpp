// The music pieces of the built game folder as the audio back end plays them (libopenmpt),
// and the module writer they are made with.
#include "tests/support/ScratchFolder.h"
#include "tools/mkdata/MkData.h"
#include "tools/mkdata/ModuleWriter.h"

#include <libopenmpt/libopenmpt.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Plays the module from its current position until libopenmpt returns zero frames, which ends the
// loop, and gives the root mean square over the samples of both channels. A module that yields no
// frames gives 0.0 instead of a division by zero.
double RenderedRms(openmpt::module& module) {
    std::vector<float> buffer(2 * 4096);
    double sum = 0.0;
    std::size_t count = 0;
    while (const std::size_t frames = module.read_interleaved_stereo(22050, 4096, buffer.data())) {
        for (std::size_t i = 0; i < 2 * frames; ++i) sum += double(buffer[i]) * buffer[i];
        // One frame holds a left and a right sample, so a full block of 4096 frames adds 8192 to
        // the count, the size of the buffer.
        count += 2 * frames;
    }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

TEST(Music, EveryPieceIsAModuleOfSomeTensOfSeconds) {
    struct Case {
        const char* File;
    };
    const Case cases[] = {{"Menu.mic"}, {"Game.mic"}, {"Authors.mic"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const auto bytes = zentest::ReadAll(std::filesystem::path(ZEN_GAME_DIR) / "Music" / c.File);
        // ASSERT leaves the whole test here, so the module constructor never gets empty data, and
        // the pieces after this one are not checked.
        ASSERT_FALSE(bytes.empty());
        openmpt::module module(bytes);
        EXPECT_EQ(module.get_metadata("type"), "mod");
        EXPECT_GE(module.get_duration_seconds(), 30.0);
        EXPECT_LE(module.get_duration_seconds(), 90.0);
        // Samples are floats with full scale at 1.0, so 0.03 is about 30 dB below it.
        EXPECT_GT(RenderedRms(module), 0.03) << "the piece is silent";
    }
}

TEST(Music, SameCompositionGivesTheSameBytes) {
    const zentest::TScratchFolder scratch;
    const std::filesystem::path dir = scratch.Folder();
    mkdata::BuildMusic({dir, ZEN_CONTENT_DIR});
    for (const char* file : {"Menu.mic", "Game.mic", "Authors.mic"}) {
        EXPECT_EQ(zentest::ReadAll(dir / "Music" / file),
                  zentest::ReadAll(std::filesystem::path(ZEN_GAME_DIR) / "Music" / file))
            << file;
    }
}

class ModuleWriterTest : public ::testing::Test {
protected:
    // A valid module that the tests then alter: one sample of 64 bytes, and an order list that
    // plays the single empty pattern 0. The pattern is made with the same channel count as the
    // module.
    mkdata::TModule OneSampleModule(int channels) {
        return {"test",
                channels,
                {{"tone", std::vector<std::int8_t>(64, 40), 64, 0, 64}},
                {0},
                {mkdata::EmptyPattern(channels)}};
    }
};

TEST_F(ModuleWriterTest, CellsReadBackInATracker) {
    struct Case {
        const char* Name;
        mkdata::TModuleCell Cell;
        int Channel;
        const char* Shown; // as a tracker shows the cell
    };
    // Notes count semitones from 0, shown as C-4, so 35 = 2 * 12 + 11 is shown as B-6. Samples
    // count from 1, and 0 means none.
    const Case cases[] = {
        {"lowest note with volume", {0, 1, 0xC, 0x20}, 0, "C-4 01 .. C20"},
        {"middle C", {12, 1, 0, 0}, 1, "C-5 01 .. ..."},
        {"highest note with speed", {35, 1, 0xF, 6}, 3, "B-6 01 .. F06"},
        {"effect alone", {mkdata::kNoNote, 0, 0xE, 0xC3}, 2, "... .. .. EC3"},
    };
    mkdata::TModule module = OneSampleModule(4);
    // Each case gets its own row.
    for (int row = 0; row < int(std::size(cases)); ++row) {
        module.Patterns[0].Rows[std::size_t(row)][std::size_t(cases[row].Channel)] = cases[row].Cell;
    }
    openmpt::module loaded(mkdata::EncodeModule(module));
    EXPECT_EQ(loaded.get_num_channels(), 4);
    EXPECT_EQ(loaded.get_sample_names().at(0), "tone");
    for (int row = 0; row < int(std::size(cases)); ++row) {
        EXPECT_EQ(loaded.format_pattern_row_channel(0, row, cases[row].Channel), cases[row].Shown)
            << cases[row].Name;
    }
}

TEST_F(ModuleWriterTest, SixChannelsAndSeveralPatterns) {
    mkdata::TModule module = OneSampleModule(6);
    module.Patterns.push_back(mkdata::EmptyPattern(6));
    // The last channel of a row in the second pattern: an encoder that assumed four channels would
    // put this cell elsewhere.
    module.Patterns[1].Rows[5][5] = {24, 1, 0, 0};
    // Three orders over two patterns, starting with pattern 1, so neither the order count nor the
    // first entry can pass by mixing up orders and patterns.
    module.Orders = {1, 0, 1};
    openmpt::module loaded(mkdata::EncodeModule(module));
    EXPECT_EQ(loaded.get_num_channels(), 6);
    EXPECT_EQ(loaded.get_num_orders(), 3);
    EXPECT_EQ(loaded.get_order_pattern(0), 1);
    EXPECT_EQ(loaded.format_pattern_row_channel(1, 5, 5), "C-6 01 .. ...");
}

TEST_F(ModuleWriterTest, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* Name;
        void (*Break)(mkdata::TModule&);
    };
    // Most values lie just past a limit: note 36 after 35, sample 2 of 1, 65 bytes of data, a loop
    // of 66 in 64 bytes.
    const Case cases[] = {
        {"note past B-3", [](mkdata::TModule& m) { m.Patterns[0].Rows[0][0].Note = 36; }},
        {"missing sample", [](mkdata::TModule& m) { m.Patterns[0].Rows[0][0].Sample = 2; }},
        {"odd sample length", [](mkdata::TModule& m) { m.Samples[0].Data.push_back(0); }},
        {"loop past the end", [](mkdata::TModule& m) { m.Samples[0].LoopLength = 66; }},
        {"order without pattern", [](mkdata::TModule& m) { m.Orders = {1}; }},
        {"five channels", [](mkdata::TModule& m) { m.Channels = 5; }},
        {"short pattern", [](mkdata::TModule& m) { m.Patterns[0].Rows.pop_back(); }},
    };
    for (const Case& c : cases) {
        // A fresh module for each case keeps one breakage from causing the next one's exception.
        mkdata::TModule module = OneSampleModule(4);
        c.Break(module);
        EXPECT_THROW(mkdata::EncodeModule(module), std::runtime_error) << c.Name;
    }
}

} // namespace
