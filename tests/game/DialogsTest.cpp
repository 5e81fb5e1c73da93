#include "tests/shell/ShellFixture.h"

#include "console/Console.h"
#include "game/Dialogs.h"
#include "shell/Screens.h"

namespace zen::test {
namespace {

// The message box as every unit raises it: the program on the fixture's small game folder,
// past its first tick, with the sounds it plays recorded.
class MessageBox : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        Start();
        Tick();
        Console->Lines.Clear();
        plat::AudioRecord.Calls.clear();
        plat::AudioRecord.Enabled = true;
    }
    void TearDown() override {
        plat::AudioRecord.Enabled = false;
        ProgramRun::TearDown();
    }
    int Plays(const std::string& name) const {
        int count = 0;
        for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
            if (call.Call == "Play" && call.Name == name) ++count;
        return count;
    }
};

TEST_F(MessageBox, ItSoundsLogsAndWritesThreeConsoleLines) {
    ShowMessageBox("Dialog file not found!", "Maps\\Test\\Dialogs\\Barney.txt");
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "Dialog file not found!");
    EXPECT_EQ(MessageText, "Maps\\Test\\Dialogs\\Barney.txt");
    EXPECT_EQ(Plays("Error"), 1);
    EXPECT_EQ(Log().back(), "Dialog file not found! Maps\\Test\\Dialogs\\Barney.txt");
    EXPECT_EQ(Console->Lines.Lines(), (std::vector<std::string>{"**ERROR**", "Dialog file not found!",
                                                                "Maps\\Test\\Dialogs\\Barney.txt"}));
}

// A second message before OK replaces the box's lines; each one is heard, logged and kept.
TEST_F(MessageBox, ASecondMessageReplacesTheFirst) {
    ShowMessageBox("first", "one");
    ShowMessageBox("second", "");
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "second");
    EXPECT_EQ(MessageText, "");
    EXPECT_EQ(Plays("Error"), 2);
    const std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"first one", "second "}));
    EXPECT_EQ(Console->Lines.Count(), 6);
}

} // namespace
} // namespace zen::test
