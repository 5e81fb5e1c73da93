/*
 * Checks screenshots, the file search and the random helpers. Screenshots are judged by the files
 * in the scratch folder and the lines put in the console, with the pixels read back by a separate
 * script. File searches run over a small tree built for each test. The random tests set the
 * backend's counter or plat::RandSeed first, so that each draw can be foretold.
 */
#include "engine/Utils.h"

#include "console/Console.h"
#include "platform/system/Rtl.h"
#include "platform/system/StringList.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/HandRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// The tests' own bitmap reader, apart from the game's bitmap code.
const std::string kBmpPixels = ZEN_TEST_SUPPORT_DIR "/bmp_pixels.py";

class Screenshots : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CreateConsole(&fontSmall);
        // Empties the console, so that the tests can compare its whole contents with the
        // screenshot messages alone.
        Console->Lines.Clear();
    }
    void TearDown() override {
        FreeConsole();
        EngineFixture::TearDown();
    }

    // The text doubles as a marker: a file that still holds it has not been overwritten.
    void Touch(const std::string& name) const { std::ofstream(folder.Path() + name) << "taken before"; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.Path() + name); }

    // Every pixel different from its neighbours, so a shifted, flipped or swapped copy shows.
    void PresentPatternFrame() {
        std::vector<plat::TColor>& pixels = draw.BackBuffer().Pixels;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                pixels[static_cast<std::size_t>(y * 800 + x)] = 0xFF000000u | ((x * 3 + y) & 0xFF) |
                                                                (((x ^ y) & 0xFF) << 8) |
                                                                (((y * 5 + x / 7) & 0xFF) << 16);
        // Moves the pattern to the front buffer, the one a screenshot is compared with.
        draw.Present();
    }
};

TEST_F(Screenshots, TheFirstFreeNumberIsTakenSoGapsAreFilled) {
    TakeScreenshot();
    EXPECT_TRUE(Exists("screen0.bmp"));
    Touch("screen2.bmp");
    TakeScreenshot();
    EXPECT_TRUE(Exists("screen1.bmp")) << "the gap between 0 and 2";
    TakeScreenshot();
    EXPECT_TRUE(Exists("screen3.bmp"));
    EXPECT_EQ(Console->Lines.Lines(),
              (std::vector<std::string>{"Screenshot has been captured and saved to \"screen0.bmp\".",
                                        "Screenshot has been captured and saved to \"screen1.bmp\".",
                                        "Screenshot has been captured and saved to \"screen3.bmp\"."}));
    EXPECT_EQ(folder.ReadFile("screen2.bmp"), "taken before");
}

TEST_F(Screenshots, TheFileIsTheShownFrameAt24Bits) {
    PresentPatternFrame();
    // Fills the back buffer with one colour after the pattern was presented. A screenshot taken
    // from the wrong buffer would then differ from the front buffer.
    draw.BackBuffer().Pixels.assign(draw.BackBuffer().Pixels.size(), 0xFF00FF00u); // drawn, not shown
    TakeScreenshot();
    // The script turns the BMP into a binary PPM; a failing exit status ends the test before the
    // pixels are read.
    const std::string command = "python3 '" + kBmpPixels + "' '" + folder.Path() + "screen0.bmp' --ppm '" +
                                folder.Path() + "shot.ppm'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "not a 24-bit uncompressed BMP";
    const std::string ppm = folder.ReadFile("shot.ppm");
    const std::string header = "P6\n800 600\n255\n";
    ASSERT_EQ(ppm.substr(0, header.size()), header);
    // Three bytes a pixel after the header, 1,440,000 in all; the size must be right before the
    // loop below reads through a raw pointer.
    ASSERT_EQ(ppm.size(), header.size() + 800u * 600u * 3u);
    const std::vector<plat::TColor>& shown = draw.FrontBuffer().Pixels;
    int wrong = 0;
    for (std::size_t i = 0; i < 800u * 600u; ++i) {
        const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + header.size() + i * 3);
        const plat::TColor c = shown[i];
        // TColor holds red in its low byte, then green, then blue, while the PPM stores the bytes
        // in the order red, green, blue. Mismatches are counted, so a wrong picture gives one
        // failure and not thousands.
        if (rgb[0] != (c & 0xFF) || rgb[1] != ((c >> 8) & 0xFF) || rgb[2] != ((c >> 16) & 0xFF)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Screenshots, AFileThatCannotBeWrittenIsToldInTheConsole) {
    GamePath = folder.Path() + "no such folder/";
    TakeScreenshot();
    EXPECT_EQ(Console->Lines.Lines(),
              (std::vector<std::string>{"Screenshot could not be saved to \"screen0.bmp\"."}));
}

class FileSearch : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = folder.Path() + "Maps/";
        std::filesystem::create_directories(root + "sub/deeper");
        for (const char* name : {"a.map", "b.txt", "sub/c.map", "sub/deeper/d.MAP", "sub/e.txt"})
            std::ofstream(root + name) << "x";
    }
    std::string root;
};

TEST_F(FileSearch, MaskAndRecursionPickTheFiles) {
    const struct {
        const char* name;
        std::string dir;
        const char* mask;
        bool recurse;
        std::vector<std::string> found;
    } cases[] = {
        {"this folder only", "Maps\\", "*.map", false, {"Maps\\a.map"}},
        {"subfolders, depth first",
         "Maps\\",
         "*.map",
         true,
         {"Maps\\a.map", "Maps\\sub\\c.map", "Maps\\sub\\deeper\\d.MAP"}},
        {"a separator is added", "Maps", "*.txt", false, {"Maps\\b.txt"}},
        {"sets and any case", "MAPS\\", "[AB].*", false, {"MAPS\\a.map", "MAPS\\b.txt"}},
        {"every file", "Maps\\", "*", false, {"Maps\\a.map", "Maps\\b.txt"}},
        {"a missing folder", "Saves\\", "*.sav", true, {}},
        {"an empty folder", "Maps\\sub\\deeper\\", "*.txt", false, {}},
    };
    for (const auto& c : cases) {
        plat::TStringList list;
        // An entry already in the list must survive, since FindFiles adds to the list and does not
        // clear it.
        list.Add("kept");
        FindFiles(folder.Path() + c.dir, c.mask, c.recurse, list);
        std::vector<std::string> expected{"kept"};
        for (const std::string& f : c.found) expected.push_back(folder.Path() + f);
        EXPECT_EQ(list.Lines(), expected) << c.name;
    }
}

// The backend's counter stands in for the high-resolution clock.
class RandomNumbers : public EngineFixture {};

TEST_F(RandomNumbers, RandomMultipleReseedsFromTheCounter) {
    // The result is (draw + 1) * Step, with draws from 0 to N - 1: draw 0 gives 10 and draw 359
    // gives 360 * 10 = 3600. For N = -1 the draw is -1, so the product is 0. In the last case 360
    // * (2^31 - 1) is 180 * 2^32 - 360, which leaves -360 in 32 bits.
    const struct {
        const char* name;
        std::uint64_t counter;
        int n;
        int step;
        int result;
    } cases[] = {
        {"the first draw of seed 0 is 0", 0, 360, 10, 10},
        {"only the low 32 bits seed", 0x100000000ull, 360, 10, 10},
        {"the draw 359 gives N times Step", 0x4D60AE66, 360, 10, 3600},
        {"N 0 still gives Step", 0x4D60AE66, 0, 10, 10},
        {"a negative draw gives 0", 0x4D60AE66, -1, 10, 0},
        {"the product wraps at 32 bits", 0x4D60AE66, 360, 0x7FFFFFFF, -360},
    };
    for (const auto& c : cases) {
        backend.CounterValue = c.counter;
        // The same unrelated seed before each call: a result that depended on it, and not on the
        // counter, would not match.
        plat::RandSeed = 12345;
        EXPECT_EQ(RandomMultiple(c.n, c.step), c.result) << c.name;
    }
    for (std::uint64_t counter = 0; counter < 2000; counter += 7) {
        // The large factor spreads the small loop values over the range of 32-bit seeds.
        backend.CounterValue = counter * 2654435761u;
        const int r = RandomMultiple(360, 10);
        EXPECT_TRUE(r >= 10 && r <= 3600 && r % 10 == 0) << r;
    }
}

TEST(RandomNumbersAlone, RandomDirection8GivesTheEightHeadingsOnly) {
    plat::RandSeed = 1;
    // A second copy of the seed, stepped by HandRandom alongside plat::RandSeed. Both start at 1
    // and must stay in step for all 1000 draws, so RandomDirection8 may take just one draw of 0 to
    // 7 per call; 7 * 45 gives the highest heading, 315.
    std::uint32_t seed = 1;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int heading = RandomDirection8();
        ASSERT_EQ(heading, zentest::HandRandom(seed, 8) * 45) << "draw " << i;
        seen.insert(heading);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 45, 90, 135, 180, 225, 270, 315}));
    plat::RandSeed = 0;
    RandomDirection8();
    EXPECT_EQ(plat::RandSeed, 1u) << "it continues the sequence: no re-seed";
}

} // namespace
} // namespace zen::test
