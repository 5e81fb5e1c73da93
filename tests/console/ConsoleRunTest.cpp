// The console in the running program on the built game's data: the main loop hands it the
// keys of every tick, and the menu draws it last in the frame it presents.
#include "console/Console.h"

#include "platform/system/Bitmap.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScanCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zen::test {
namespace {

using namespace zentest::scancodes;

constexpr int kVirtualKeyF1 = 112;

class ConsoleRun : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        ConsoleCommands.Clear(); // the start-up itself must list the commands
        StartOnTheBuiltGame({"Data", "System", "Music"});
    }

    void Press(int scanCode) {
        backend.SetKey(scanCode, true);
        Tick(2);
        backend.SetKey(scanCode, false);
        Tick();
    }

    plat::TColor Shown(int x, int y) const {
        return backend.LastPresented[static_cast<std::size_t>(y * 800 + x)] & 0x00FFFFFFu;
    }
};

TEST_F(ConsoleRun, TheGraveKeyOpensItAndATypedLineIsEchoed) {
    ASSERT_NE(Console, nullptr);
    const plat::TColor closed = Shown(5, 5);
    Press(kScanGrave);
    Tick(30);
    EXPECT_TRUE(Console->Visible);
    EXPECT_EQ(Console->Height, 300);
    EXPECT_NE(Shown(5, 5), closed) << "the panel lies over the menu";
    EXPECT_EQ(Shown(0, 300), 0xC0C0C0u) << "its bottom edge";
    Press(kScanH);
    Press(kScanI);
    EXPECT_EQ(Console->Input, "hi");
    Press(kScanEnter);
    EXPECT_EQ(Console->Lines[Console->Lines.Count() - 1], "hi");
    EXPECT_EQ(Console->Input, "");
}

TEST_F(ConsoleRun, TabCompletesACommandTheStartUpListed) {
    Press(kScanGrave);
    Console->Input = "gm_f";
    Press(kScanTab);
    EXPECT_EQ(Console->Input, "gm_fog ");
    EXPECT_EQ(ConsoleCommands.Count(), 26);
}

TEST_F(ConsoleRun, F1SavesTheShownFrameAndSaysSoInTheConsole) {
    const std::vector<std::uint32_t> shown = backend.LastPresented;
    backend.QueueKeyDown(kVirtualKeyF1);
    Tick();
    EXPECT_TRUE(plat::FileExists(Root() + "screen0.bmp"));
    EXPECT_EQ(Console->Lines[Console->Lines.Count() - 1],
              "Screenshot has been captured and saved to \"screen0.bmp\".");
    plat::TBitmap shot;
    ASSERT_TRUE(plat::LoadBitmapFile(Root() + "screen0.bmp", shot));
    EXPECT_EQ(shot.Width, 800);
    EXPECT_EQ(shot.Height, 600);
    int differing = 0;
    for (std::size_t i = 0; i < shot.Pixels.size() && i < shown.size(); ++i)
        if ((shot.Pixels[i] & 0x00FFFFFFu) != (shown[i] & 0x00FFFFFFu)) ++differing;
    EXPECT_EQ(differing, 0) << "the menu as it was shown when F1 came";
}

} // namespace
} // namespace zen::test
