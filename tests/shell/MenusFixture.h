// The program on the real game content, past its loading tick and on the main menu, with
// the mouse and keys driven tick by tick as a player would.
#pragma once

#include "shell/Screens.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScanCodes.h"

namespace zen::test {

using namespace zentest::scancodes;

class MenusRun : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System", "Music", "Maps"});
        plat::AudioRecord.Calls.clear();
        plat::AudioRecord.Enabled = true;
    }

    void TearDown() override {
        plat::AudioRecord.Enabled = false;
        ProgramRun::TearDown();
    }

    int Current() const { return TheMainForm().CurrentScreen; }

    // Down in one tick, up in the next: the click belongs to the second tick.
    void Click(int x, int y) {
        MousePos = {x, y};
        backend.SetMouseButton(0, true);
        Tick();
        backend.SetMouseButton(0, false);
        Tick();
    }

    // Ticks on until the menus' debounce has counted this far.
    void WaitForClickDelay(int delay) {
        for (int guard = 0; ClickDelay < delay && guard < 100; ++guard) Tick();
    }

    // A key held for one tick, released in the next.
    void Press(int scanCode, bool shift = false) {
        backend.SetKey(kScanLeftShift, shift);
        backend.SetKey(scanCode, true);
        Tick();
        backend.SetKey(scanCode, false);
        backend.SetKey(kScanLeftShift, false);
        Tick();
    }

    int Clicks() const {
        int count = 0;
        for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
            if (call.Call == "Play" && call.Name == "click") ++count;
        return count;
    }
};

} // namespace zen::test
