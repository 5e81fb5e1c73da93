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

    std::pair<int, int> Centred(const std::string& text) const {
        const int width = fontBig.TextWidth(text);
        return {400 - width / 2, 400 - width / 2 + width - 2};
    }
};

TEST_F(CreditsRoll, EveryOffsetShowsForTwoTicksAndNineHundredWrapsToZero) {
    std::vector<int> shown;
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

class CreditsScreen : public MenusRun {};

TEST_F(CreditsScreen, RollsToItsMusicIgnoresTheMouseAndLeavesWithEsc) {
    WaitForClickDelay(10);
    Click(398, 428);
    ASSERT_EQ(Current(), kScreenCredits);
    bool authors = false;
    for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
        authors = authors || call.Name.find("Authors.mic") != std::string::npos;
    EXPECT_TRUE(authors) << "the credits music starts";
    for (const auto& [x, y] : {std::pair{398, 428}, std::pair{400, 300}, std::pair{10, 590}}) {
        Click(x, y);
        EXPECT_EQ(Current(), kScreenCredits);
    }
    const int offset = CreditsOffset;
    Tick(10);
    EXPECT_EQ(CreditsOffset, offset + 5);
    backend.QueueKeyDown(kVirtualKeyEscape, true);
    Tick();
    EXPECT_EQ(Current(), kScreenMainMenu);
}

} // namespace
} // namespace zen::test
