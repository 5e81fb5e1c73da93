/*
 * Checks the log writer by reading back the bytes of Log.txt in a scratch folder that GamePath
 * points to. The second argument of WriteLog decides the mode: false starts the file again, true
 * adds to it or creates it when it is gone. The time in front of each line comes from the headless
 * backend, so the tests can state whole files exactly.
 */
#include "engine/Log.h"

#include "engine/Engine.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/system/Files.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the local time zone, so the stamps do not depend on the machine; tzset makes the C
        // library take up the change.
        setenv("TZ", "UTC0", 1);
        tzset();
        // 50733 seconds after midnight, which the log shows as 14:05:33.
        backend.Time = 14 * 3600 + 5 * 60 + 33;
        plat::SetBackend(&backend);
        GamePath = dir.Path();
    }
    void TearDown() override {
        // The backend is a member of the fixture, so the global pointer to it must go before the
        // fixture does.
        plat::SetBackend(nullptr);
        GamePath.clear();
        unsetenv("TZ");
        tzset();
    }

    std::string Log() const { return dir.ReadFile("Log.txt"); }

    plat::THeadlessBackend backend;
    zentest::TScratchFolder dir;
};

TEST_F(LogTest, EachLineIsTimeBlankMessageCrlf) {
    WriteLog("Zentharo V 1.0.0 System Log", false);
    backend.Time += 2;
    WriteLog("Global path (" + GamePath + ")", true);
    EXPECT_EQ(Log(), "14:05:33 Zentharo V 1.0.0 System Log\r\n14:05:35 Global path (" + GamePath + ")\r\n");
}

TEST_F(LogTest, ASecondRunStartsAgainWithItsHeader) {
    WriteLog("Zentharo V 1.0.0 System Log", false);
    WriteLog("first run", true);
    backend.Time = 0;
    WriteLog("Zentharo V 1.0.0 System Log", false);
    WriteLog("second run", true);
    EXPECT_EQ(Log(), "00:00:00 Zentharo V 1.0.0 System Log\r\n00:00:00 second run\r\n");
}

TEST_F(LogTest, ALogDeletedDuringTheRunStartsAgainWithTheNextLine) {
    WriteLog("header", false);
    std::filesystem::remove(dir.Path() + "Log.txt");
    WriteLog("after the loss", true);
    EXPECT_EQ(Log(), "14:05:33 after the loss\r\n");
}

TEST_F(LogTest, MessagesKeepTheirBytesAndBreaksReadBackAsTwoLines) {
    // The lone CR inside the message comes out as CR LF, so two messages make three lines. The
    // bytes above 0x7F in the next message are stored unchanged.
    WriteLog("DirectX Error:\"x\".\rYou need DirectX 9.0 or above to run this game!", false);
    WriteLog("Internal Error! Error code:\"\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE9\".", true);
    EXPECT_EQ(Log(), "14:05:33 DirectX Error:\"x\".\r\nYou need DirectX 9.0 or above to run this game!\r\n"
                     "14:05:33 Internal Error! Error code:\"\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE9\".\r\n");
    EXPECT_EQ(plat::LoadTextLines(dir.Path() + "Log.txt").size(), 3u);
}

TEST_F(LogTest, AnExistingLogInOtherCaseIsContinued) {
    dir.WriteFile("log.txt", "old\r\n");
    WriteLog("more", true);
    EXPECT_EQ(dir.ReadFile("log.txt"), "old\r\n14:05:33 more\r\n");
    EXPECT_FALSE(dir.Has("Log.txt")) << "no second log beside it";
}

TEST_F(LogTest, AnUnwritableLogIsDroppedWithoutThrowing) {
    GamePath = dir.Path() + "missing/";
    EXPECT_NO_THROW(WriteLog("into a folder that does not exist", false));
    EXPECT_NO_THROW(WriteLog("and again", true));

    GamePath = dir.Path();
    dir.MakeFolder("Log.txt"); // a folder where the file should be
    EXPECT_NO_THROW(WriteLog("onto a folder", true));

    plat::SetGameRoot(dir.Path() + "elsewhere/");
    EXPECT_NO_THROW(WriteLog("outside the game folder", true));
    // The game root outlives the test and is put back for those that follow.
    plat::SetGameRoot("");
}

} // namespace
