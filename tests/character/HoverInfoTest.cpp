#include "character/HoverInfo.h"

#include "character/SkillTree.h"
#include "shell/Main.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zen::test {
namespace {

constexpr plat::TColor kFill = 0x3A3A3A;

class HoverBox : public EngineFixture {
protected:
    void SetUp() override {
        ResetProgramState();
        EngineFixture::SetUp();
        LoadFonts(3, 6); // squares of 3 pixels, 4 apart
    }
    void Show(plat::TPoint at, const std::vector<std::string>& lines) {
        HoverInfo->Clear();
        for (const std::string& line : lines) HoverInfo->Add(line);
        draw.Clear(0);
        DrawHoverInfo(at);
    }
    // The first lit pixel of a row, from the left, and of a column, from the top.
    int LeftEdge(int y) const {
        for (int x = 0; x < 800; ++x)
            if (Pixel(x, y) != 0) return x;
        return -1;
    }
    int TopEdge(int x) const {
        for (int y = 0; y < 600; ++y)
            if (Pixel(x, y) != 0) return y;
        return -1;
    }
    int BottomEdge(int x) const {
        for (int y = 599; y >= 0; --y)
            if (Pixel(x, y) != 0) return y;
        return -1;
    }
};

TEST_F(HoverBox, WidthIsTheLongestLine) {
    EXPECT_EQ(HoverInfoWidth(), 0);
    HoverInfo->Add("abc");
    HoverInfo->Add("");
    HoverInfo->Add("abcdefg");
    EXPECT_EQ(HoverInfoWidth(), 7);
}

TEST_F(HoverBox, AnEmptyListDrawsNothing) {
    Show({300, 300}, {});
    EXPECT_EQ(draw.PrimitiveCount(), 0);
    EXPECT_EQ(HoverInfo->Count(), 0);
}

// The box opens beside the cursor and moves left or up by its estimated size near the edges.
TEST_F(HoverBox, PlacementAtTheScreenEdges) {
    struct Case {
        const char* Name;
        plat::TPoint At;
        int Width;
        int Lines;
        int Left;
        int Top;
        int Bottom; // the last row drawn, or -1 below the screen
    };
    const Case cases[] = {
        {"room on both sides", {100, 100}, 10, 2, 98, 100, 134},
        {"right edge: 30 characters at 700", {700, 100}, 30, 1, 518, 100, 118},
        {"799 stays", {739, 100}, 10, 1, 737, 100, 118},
        {"800 moves", {740, 100}, 10, 1, 678, 100, 118},
        {"bottom: five lines at 560 move up 60", {300, 560}, 10, 5, 298, 500, 582},
        {"three lines at 550 stay and end below the screen", {300, 550}, 10, 3, 298, 550, -1},
        {"three lines at 554: 599 stays", {300, 554}, 10, 3, 298, 554, -1},
        {"three lines at 555: exactly 600 moves up 36", {300, 555}, 10, 3, 298, 519, 569},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Show(c.At, std::vector<std::string>(static_cast<std::size_t>(c.Lines), std::string(c.Width, 'x')));
        const int probeX = c.Left + 1;
        EXPECT_EQ(LeftEdge(c.Top + 1), c.Left);
        EXPECT_EQ(TopEdge(probeX), c.Top);
        EXPECT_EQ(c.Bottom < 0 ? Pixel(probeX, 599) != 0 : BottomEdge(probeX) == c.Bottom, true);
        EXPECT_EQ(Pixel(probeX, c.Top + 2), kFill) << "filled inside";
        EXPECT_EQ(HoverInfo->Count(), 0);
    }
}

// Text is centred on X + 3 × W, 4 pixels below the top, 15 pixels a line; a line starting
// with a blank, a unique item's name, stands out, and an empty line is an empty text.
TEST_F(HoverBox, LinesAndTheirColours) {
    Show({700, 100}, {" Ice armor", std::string(30, 'a'), "", "Armor 12"});
    // 30 squares of 4 pixels: 120 wide, centred on 610, so the second line runs 550..669.
    const int row2 = 100 + 4 + 15 + 1;
    EXPECT_EQ(Pixel(549, row2), kFill);
    const plat::TColor normal = Pixel(550, row2);
    EXPECT_NE(normal, kFill);
    EXPECT_NE(Pixel(668, row2), kFill);
    EXPECT_EQ(Pixel(669, row2), kFill);
    // " Ice armor": 10 characters from 590, the blank first.
    const plat::TColor highlight = Pixel(594, 100 + 4 + 1);
    EXPECT_EQ(normal, 0xFFFFFFu);
    EXPECT_EQ(highlight, 0x0682BDu);
    for (int x = 520; x < 700; ++x) EXPECT_EQ(Pixel(x, 100 + 4 + 30 + 1), kFill) << "the empty line, x " << x;
    EXPECT_EQ(Pixel(594, 100 + 4 + 45 + 1), normal) << "\"Armor 12\" in the normal colour";
}

// Fill and outline are both added onto what lies under the box, each byte saturating.
TEST_F(HoverBox, TheBoxIsAddedOntoTheFrame) {
    constexpr plat::TColor kUnder = 0x102030;
    const auto add = [](plat::TColor a, plat::TColor b) {
        plat::TColor sum = 0;
        for (int shift : {0, 8, 16})
            sum |= std::min<plat::TColor>(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF), 0xFF) << shift;
        return sum;
    };
    HoverInfo->Clear();
    HoverInfo->Add("xxxxxxxxxx");
    draw.Clear(kUnder);
    draw.BeginScene();
    DrawHoverInfo({100, 100}); // the box (98, 100) to (161, 118)
    draw.EndScene();
    const plat::TColor inside = add(kUnder, kFill);
    EXPECT_EQ(Pixel(99, 102), inside);
    EXPECT_EQ(Pixel(98, 102), add(inside, 0x408000)) << "the left edge";
    EXPECT_EQ(Pixel(97, 102), kUnder);
}

// A skill's description in the box: Weapon Mastery at the panel's right edge stays beside
// the cursor, the box as wide as its longest line.
TEST_F(HoverBox, ASkillsLines) {
    AddSkillHoverLines(1);
    const int width = HoverInfoWidth();
    EXPECT_EQ(width, 50); // "Passive skill, increases accuracy and bullet speed"
    draw.Clear(0);
    DrawHoverInfo({166, 257});
    EXPECT_EQ(LeftEdge(258), 164);
    EXPECT_EQ(TopEdge(170), 257);
    EXPECT_EQ(BottomEdge(170), 257 + 16 * 6 + 3 - 1);
}

} // namespace
} // namespace zen::test
