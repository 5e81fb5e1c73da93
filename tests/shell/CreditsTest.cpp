/*
 * Draws the credits roll and checks how its offset moves and where its lines and picture land. The
 * CreditsRoll tests call DrawCredits directly: they set CreditsOffset and ClickDelay, draw, and
 * read the frame back by colour. The CreditsScreen test enters with a click instead, so music,
 * mouse and Esc are tried in the running program.
 */
#include "shell/Credits.h"

#include "engine/Draw.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/engine/EngineFixture.h"
#include "tests/shell/MenusFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace zen::test {
namespace {

constexpr plat::TColor kHeading = 0x8D776B;
constexpr plat::TColor kName = 0xA98C70;

// Square glyphs and no background picture, so each line is found by its colour.
class CreditsRoll : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadFonts(3, 6);
        ResetScreens();
    }

    // First and last coloured column of a text centred on 400. The width counts the blank column
    // after the last glyph, hence the 2: a text 14 wide runs from 393 to 405.
    std::pair<int, int> Centred(const std::string& text) const {
        const int width = fontBig.TextWidth(text);
        return {400 - width / 2, 400 - width / 2 + width - 2};
    }
};

TEST_F(CreditsRoll, EveryOffsetShowsForTwoTicksAndNineHundredWrapsToZero) {
    std::vector<int> shown;
    // One lone first tick, then 1802 pairs. An offset takes 901 values, so this covers two full
    // rounds and both wraps.
    for (int tick = 0; tick < 1 + 2 * 1802; ++tick) {
        DrawCredits();
        shown.push_back(CreditsOffset);
    }
    EXPECT_EQ(shown[0], 0) << "the first tick after entering";
    // From the second tick on the offsets come in pairs, 1 to 900 and then 0 again.
    for (std::size_t i = 1; i + 1 < shown.size(); i += 2) {
        SCOPED_TRACE(i);
        ASSERT_EQ(shown[i], shown[i + 1]);
        ASSERT_EQ(shown[i], static_cast<int>((i + 1) / 2 % 901));
    }
    EXPECT_EQ(shown[1799], 900);
    EXPECT_EQ(shown[1801], 0);
}

TEST_F(CreditsRoll, LinesStandAtTheirBaseLessTheOffsetCentredInTheirColours) {
    CreditsOffset = 299;
    // An odd tick count makes this very draw step the offset, so the lines stand at their base
    // less 300, not 299.
    ClickDelay = 1;
    DrawCredits();
    ASSERT_EQ(CreditsOffset, 300);
    struct Case {
        int Y;
        plat::TColor Color;
        const char* Text;
    };
    const Case cases[] = {
        {300, kHeading, "Zentharo"},
        {340, kHeading, "PROGRAMMING & IDEA"},
        {380, kName, "Tolv Game Works"},
        {420, kHeading, "PUBLISHING"},
        {460, kName, "Northbank Interactive"},
        {540, kHeading, "(c) 2005 Northbank Interactive, Tolv Game Works"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Extent(c.Y + 1, c.Color), Centred(c.Text));
    }
    EXPECT_EQ(Extent(298, kHeading).first, -1) << "nothing above the title";
}

// The picture lies under the text: its patterns in rows of four from the top-left corner,
// the rest of the frame the clear white.
TEST_F(CreditsRoll, TheLinesRollOverTheAuthorsPictureInRowsOfFour) {
    // One colour per pattern. Four patterns of 200 fill the width of 800, so the fifth has to open
    // the second row at y 150.
    const std::vector<plat::TColor> colours{0x000011, 0x000022, 0x000033, 0x000044, 0x000055};
    listMain.Add(new plat::TAGFImage(MakeImage(200, 150, colours)));
    ImageNamesMain[0] = "Authors";
    CreditsOffset = 499;
    ClickDelay = 1;
    DrawCredits();
    ASSERT_EQ(CreditsOffset, 500);
    struct Case {
        const char* Name;
        int X, Y;
        plat::TColor Color;
    };
    const Case cases[] = {
        {"pattern 0", 10, 10, 0x000011},
        {"pattern 3, the fourth of the row", 790, 140, 0x000044},
        {"pattern 4 opens row two", 10, 160, 0x000055},
        {"beside pattern 4", 210, 160, 0xFFFFFF},
        {"under the grid", 10, 310, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.X, c.Y), c.Color) << c.Name;
    EXPECT_EQ(Extent(100, kHeading), Centred("Zentharo")) << "the title at 600 - 500, over the picture";
}

class CreditsScreen : public MenusRun {};

TEST_F(CreditsScreen, RollsToItsMusicIgnoresTheMouseAndLeavesWithEsc) {
    WaitForClickDelay(10);
    Click(398, 428);
    ASSERT_EQ(Current(), kScreenCredits);
    bool authors = false;
    for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
        authors = authors || call.Name.find("Authors.mic") != std::string::npos;
    EXPECT_TRUE(authors) << "the credits music starts";
    // The first point is the one that opened the credits, so a click passed on to the menu's
    // buttons would show here.
    for (const auto& [x, y] : {std::pair{398, 428}, std::pair{400, 300}, std::pair{10, 590}}) {
        Click(x, y);
        EXPECT_EQ(Current(), kScreenCredits);
    }
    const int offset = CreditsOffset;
    Tick(10);
    // The offset steps every second tick, so ten ticks give five steps whichever half of a pair
    // they start in.
    EXPECT_EQ(CreditsOffset, offset + 5);
    backend.QueueKeyDown(kVirtualKeyEscape, true);
    Tick();
    EXPECT_EQ(Current(), kScreenMainMenu);
}

} // namespace
} // namespace zen::test
