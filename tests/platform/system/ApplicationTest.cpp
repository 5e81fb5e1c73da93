/*
 * Drives the application loop against a headless backend whose clock is a plain counter, so a test
 * can state to the nanosecond when a tick must run. A test builds a form on the stack, hooks its
 * handlers, passes it to the global Application with CreateForm and then steps the loop with
 * RunTicks, ProcessTick or Run. Handlers append to a journal, which is compared with the expected
 * order of keys, ticks, timer calls and the final destroy. Application outlives the tests, so the
 * fixture connects it in SetUp and disconnects it in TearDown.
 */
#include "platform/system/Application.h"

#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr std::uint64_t kSecond = 1'000'000'000; // the headless counter runs in nanoseconds

// The form as the game builds it: a tick timer and a loop timer owned by the form, and every
// handler writing what it saw into one journal.
struct TJournalForm : TForm {
    TPowerTimer PowerTimer{this};
    TTimer FPSTimer{this};
    std::vector<std::string> Journal;
    int Ticks = 0;

    // The handlers capture this, so the form must stay where it was built: a copy would go on
    // writing into the first form's journal. Tests that need other behaviour assign a new handler
    // before CreateForm.
    TJournalForm() {
        FPSTimer.Enabled = false;
        PowerTimer.MayProcess = true;
        PowerTimer.OnProcess = [this] { Journal.push_back("tick " + std::to_string(++Ticks)); };
        OnKeyDown = [this](int key, TShiftState shift) {
            Journal.push_back("key " + std::to_string(key) + (shift.Shift ? "+shift" : "") +
                              (shift.Ctrl ? "+ctrl" : "") + (shift.Alt ? "+alt" : ""));
        };
        FPSTimer.OnTimer = [this] { Journal.push_back("timer"); };
        OnDestroy = [this] { Journal.push_back("destroy"); };
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetBackend(&backend);
        // The handler captures the fixture, which dies with the test while Application lives on,
        // so TearDown has to clear it.
        Application.OnException = [this](const std::exception& e) { exceptions.push_back(e.what()); };
    }
    void TearDown() override {
        Application.OnException = nullptr;
        SetBackend(nullptr);
    }

    THeadlessBackend backend;
    std::vector<std::string> exceptions;
};

using TJournal = std::vector<std::string>;

TEST_F(ApplicationTest, EachStepRunsOneTickAtThirtyThreeASecond) {
    TJournalForm form;
    Application.CreateForm(form);
    // A step waits after its tick: tick 33 starts at 32/33 s and its step ends at 33/33 s. A
    // period rounded to 30,303,030 ns and added 33 times would stop 10 ns short of the second, so
    // the due times have to be worked out from the number of ticks.
    EXPECT_EQ(Application.RunTicks(33), 33);
    EXPECT_EQ(form.Ticks, 33);
    // 33 periods of a 33-Hz timer are one second exactly: the rhythm does not drift.
    EXPECT_EQ(backend.CounterValue, kSecond);
}

TEST_F(ApplicationTest, MayProcessOffLetsTheCurrentTickFinishAndStartsNoOther) {
    TJournalForm form;
    form.PowerTimer.OnProcess = [&] {
        form.Journal.push_back("tick " + std::to_string(++form.Ticks));
        if (form.Ticks == 2) form.PowerTimer.MayProcess = false;
        form.Journal.push_back("tick end");
    };
    Application.CreateForm(form);
    Application.RunTicks(3);
    backend.QueueKeyDown(27);
    Application.RunTicks(1);
    // The loop itself goes on: window events still arrive.
    EXPECT_EQ(form.Journal, (TJournal{"tick 1", "tick end", "tick 2", "tick end", "key 27"}));
    EXPECT_FALSE(Application.Terminated());
}

TEST_F(ApplicationTest, KeyDownEventsArriveBetweenTicksInOrder) {
    TJournalForm form;
    form.PowerTimer.OnProcess = [&] {
        form.Journal.push_back("tick " + std::to_string(++form.Ticks));
        // A key pressed while a tick runs waits for the tick to end.
        if (form.Ticks == 1) backend.QueueKeyDown(112);
        form.Journal.push_back("tick end");
    };
    Application.CreateForm(form);
    // A step hands out the waiting events before it runs its tick, so these three come ahead of
    // tick 1. Key 112, queued inside tick 1, is seen at the start of the second step.
    backend.QueueKeyDown(32);
    backend.QueueKeyDown(32, true, true); // auto-repeat, with shift
    backend.QueueKeyDown(27, false, false, true, true);
    Application.RunTicks(2);
    EXPECT_EQ(form.Journal, (TJournal{"key 32", "key 32+shift", "key 27+ctrl+alt", "tick 1", "tick end",
                                      "key 112", "tick 2", "tick end"}));
}

// Every way of ending the program lets the running handler finish, runs no further handler
// of the loop, and leaves OnDestroy for the step after.
TEST_F(ApplicationTest, EndingIsDeferredAndOnDestroyRunsAfterTheLoop) {
    struct Case {
        const char* Name;
        void (*Arrange)(TJournalForm& form, THeadlessBackend& backend);
        TJournal Expected;
    };
    const Case cases[] = {
        {"Terminate in a tick",
         [](TJournalForm& form, THeadlessBackend&) {
             form.PowerTimer.OnProcess = [&form] {
                 form.Journal.push_back("tick");
                 Application.Terminate();
                 form.Journal.push_back("tick end");
             };
         },
         {"tick", "tick end", "destroy"}},
        {"Close twice in a tick",
         [](TJournalForm& form, THeadlessBackend&) {
             form.PowerTimer.OnProcess = [&form] {
                 form.Journal.push_back("tick");
                 form.Close();
                 form.Close();
                 form.Journal.push_back("tick end");
             };
         },
         {"tick", "tick end", "destroy"}},
        {"Close in a key handler skips the tick and later keys",
         [](TJournalForm& form, THeadlessBackend& backend) {
             // Key 32 is already queued when key 27 closes the form. Neither that key nor the
             // step's tick may run afterwards, so the loop has to look for the end between
             // handlers.
             form.OnKeyDown = [&form](int key, TShiftState) {
                 form.Journal.push_back("key " + std::to_string(key));
                 form.Close();
             };
             backend.QueueKeyDown(27);
             backend.QueueKeyDown(32);
         },
         {"key 27", "destroy"}},
        {"window closed by the user",
         [](TJournalForm&, THeadlessBackend& backend) {
             backend.QueueQuit();
             backend.QueueKeyDown(32);
         },
         {"destroy"}},
        {"failed start-up",
         [](TJournalForm& form, THeadlessBackend&) {
             // OnCreate runs inside CreateForm, so the application is already terminated when
             // CreateForm returns. No tick is run, yet OnDestroy still follows.
             form.OnCreate = [&form] {
                 form.Journal.push_back("create");
                 Application.Terminate();
                 form.Journal.push_back("create end");
             };
         },
         {"create", "create end", "destroy"}},
    };
    for (const Case& c : cases) {
        // A fresh backend for each case, so the clock starts again and events left by one case
        // cannot reach the next. CreateForm has to clear the ended state of the case before, or
        // the second case would run no tick.
        THeadlessBackend caseBackend;
        SetBackend(&caseBackend);
        TJournalForm form;
        c.Arrange(form, caseBackend);
        Application.CreateForm(form);
        const bool started = !Application.Terminated();
        // The step in which the end is asked for still returns true, with OnDestroy not yet run.
        // The failed start-up has no such step: its first ProcessTick is already the one that runs
        // OnDestroy.
        if (started) {
            EXPECT_TRUE(Application.ProcessTick()) << c.Name;
            EXPECT_TRUE(Application.Terminated()) << c.Name;
            EXPECT_FALSE(Application.Finished()) << c.Name;
        }
        EXPECT_FALSE(Application.ProcessTick()) << c.Name; // this step runs OnDestroy
        EXPECT_TRUE(Application.Finished()) << c.Name;
        EXPECT_FALSE(Application.ProcessTick()) << c.Name;
        EXPECT_EQ(form.Journal, c.Expected) << c.Name;
    }
}

TEST_F(ApplicationTest, RunLoopsUntilClosedThenDestroys) {
    TJournalForm form;
    form.PowerTimer.OnProcess = [&] {
        if (++form.Ticks == 10) form.Close();
    };
    Application.CreateForm(form);
    Application.Run();
    EXPECT_EQ(form.Ticks, 10);
    EXPECT_EQ(form.Journal, (TJournal{"destroy"}));
    EXPECT_EQ(Application.MainForm(), &form);
}

TEST_F(ApplicationTest, ExceptionsGoToTheHandlerAndTheLoopGoesOn) {
    TJournalForm form;
    form.OnCreate = [] { throw std::runtime_error("create"); };
    form.OnKeyDown = [](int, TShiftState) { throw std::invalid_argument("key"); };
    form.PowerTimer.OnProcess = [&] {
        if (++form.Ticks == 1) throw std::runtime_error("tick");
    };
    // Not derived from std::exception, so there is no what() to pass on; the loop must catch it as
    // well and report a fixed text.
    form.OnDestroy = [] { throw 42; };
    Application.CreateForm(form);
    backend.QueueKeyDown(27);
    Application.RunTicks(3);
    EXPECT_EQ(form.Ticks, 3);
    form.Close();
    EXPECT_TRUE(Application.RunUntilTerminated(1));
    EXPECT_EQ(exceptions, (TJournal{"create", "key", "tick", "unknown exception"}));
}

TEST_F(ApplicationTest, WithoutAHandlerExceptionsArePrintedToStderr) {
    Application.OnException = nullptr;
    Application.Title = "Zentharo";
    TJournalForm form;
    form.PowerTimer.OnProcess = [] { throw std::runtime_error("screen0.bmp cannot be written"); };
    Application.CreateForm(form);
    ::testing::internal::CaptureStderr();
    Application.RunTicks(2);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Zentharo: screen0.bmp cannot be written\nZentharo: screen0.bmp cannot be written\n");
}

TEST_F(ApplicationTest, LoopTimerFiresEveryIntervalFromTheMomentItIsSwitchedOn) {
    struct Case {
        const char* Name;
        int Interval;
        int EnableAtTick; // the tick whose handler switches the timer on
        // Step n runs at (n - 1) / 33 s, so a one-second timer started in tick 1 is due in step
        // 34, and one started in tick 10 is due in step 43.
        int Steps;
        int Fires;
    };
    // The tenth-of-a-second case also fixes how the next due time is found. Counting on from the
    // last due time gives 10 calls in one second. Counting from the moment of the call would round
    // each interval up to four steps of 30.3 ms, and only 8 calls would fit.
    const Case cases[] = {
        {"one second, on from the start", 1000, 1, 33, 0},
        {"one second, fires once a second", 1000, 1, 34, 1},
        {"one second, two seconds", 1000, 1, 67, 2},
        {"one second, switched on later", 1000, 10, 43, 1},
        {"a tenth of a second", 100, 1, 34, 10},
        {"interval 0 never fires", 0, 1, 100, 0},
    };
    for (const Case& c : cases) {
        THeadlessBackend caseBackend;
        SetBackend(&caseBackend);
        TJournalForm form;
        form.FPSTimer.Interval = c.Interval;
        form.PowerTimer.OnProcess = [&] {
            if (++form.Ticks == c.EnableAtTick) form.FPSTimer.Enabled = true;
        };
        Application.CreateForm(form);
        Application.RunTicks(c.Steps);
        EXPECT_EQ(std::count(form.Journal.begin(), form.Journal.end(), "timer"), c.Fires) << c.Name;
    }
}

TEST_F(ApplicationTest, SwitchingTheLoopTimerOffStopsIt) {
    TJournalForm form;
    form.FPSTimer.Enabled = true;
    form.FPSTimer.Interval = 100;
    form.FPSTimer.OnTimer = [&] {
        form.Journal.push_back("timer");
        // Switched off from within its own handler. The 100 steps span three seconds, room for
        // about thirty calls, so a single entry shows that no later one was left pending.
        form.FPSTimer.Enabled = false;
    };
    Application.CreateForm(form);
    Application.RunTicks(100);
    EXPECT_EQ(std::count(form.Journal.begin(), form.Journal.end(), "timer"), 1);
}

// After a stall the loop starts the rhythm again instead of running the missed ticks back to
// back; a small delay keeps the rhythm.
TEST_F(ApplicationTest, ALateLoopDoesNotCatchUpWithABurst) {
    // Rounded down to 30,303,030 ns and used only to lengthen ticks. The expected times multiply
    // before they divide: 4 * period would be 121,212,120, while 4 * kSecond / 33 is 121,212,121.
    const std::uint64_t period = kSecond / 33;
    TJournalForm form;
    std::vector<std::uint64_t> tickTimes;
    form.PowerTimer.OnProcess = [&] {
        tickTimes.push_back(backend.CounterValue);
        if (tickTimes.size() == 3) backend.CounterValue += period / 2;  // a slow tick
        if (tickTimes.size() == 5) backend.CounterValue += 10 * period; // a long loading tick
        if (tickTimes.size() == 9) form.Close();
    };
    Application.CreateForm(form);
    Application.Run();
    ASSERT_EQ(tickTimes.size(), 9u);
    // Tick n + 1 of the first rhythm is due at n / 33 s, the slow tick notwithstanding.
    EXPECT_EQ(tickTimes[3], 3 * kSecond / 33);
    EXPECT_EQ(tickTimes[4], 4 * kSecond / 33);
    // The long tick starts at 4/33 s and ends ten periods later, at 424,242,421 ns. Tick 6 is
    // overdue by then, so it runs at once, and this moment becomes the zero point for the ticks
    // after it.
    const std::uint64_t stalled = 4 * kSecond / 33 + 10 * period;
    EXPECT_EQ(tickTimes[5], stalled);
    for (std::size_t i = 6; i < tickTimes.size(); ++i)
        EXPECT_EQ(tickTimes[i] - stalled, (i - 5) * kSecond / 33) << "tick " << i;
}

TEST_F(ApplicationTest, ErrorBoxesReachTheBackend) {
    ShowModalErrorBox("Error", "Sound init error!");
    ASSERT_EQ(backend.MessageBoxes.size(), 1u);
    EXPECT_EQ(backend.MessageBoxes[0].Caption, "Error");
    EXPECT_EQ(backend.MessageBoxes[0].Text, "Sound init error!");
}

// ShellOpenUrl takes http and https in either letter case. The other entries, with no scheme,
// another scheme, a blank or a line break, give false and must not reach the backend at all.
TEST_F(ApplicationTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* Url;
        bool Opened;
    };
    const Case cases[] = {
        {"http://zentharo.example/", true},
        {"https://zentharo.example/news?id=1", true},
        {"HTTPS://ZENTHARO.EXAMPLE", true},
        {"", false},
        {"zentharo.example", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://zentharo.example/a b", false},
        {"https://zentharo.example/\n--x", false},
    };
    for (const Case& c : cases) {
        backend.OpenedUrls.clear();
        EXPECT_EQ(ShellOpenUrl(c.Url), c.Opened) << c.Url;
        EXPECT_EQ(backend.OpenedUrls.size(), c.Opened ? 1u : 0u) << c.Url;
    }
}

} // namespace
} // namespace plat
