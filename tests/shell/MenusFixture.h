// The program on the real game content, past its loading tick and on the main menu, with
// the mouse and keys driven tick by tick as a player would.
#pragma once

#include "engine/ImageList.h"
#include "platform/render/AGFImage.h"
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

    // A texel of the "HighLight" mark that one of its two patterns paints opaque and the other
    // leaves clear: its index in the pattern, its painted colour, and whether pattern 0 paints it.
    struct TMarkTexel {
        int Index = -1;
        plat::TColor Painted = 0;
        bool OnPaints = false;
    };
    static TMarkTexel MarkTexel() {
        TMarkTexel texel;
        const plat::TAGFImage* mark = FindImage(kTableMain, "HighLight");
        if (mark == nullptr) return texel;
        for (int i = 0; i < mark->PatternWidth() * mark->PatternHeight(); ++i) {
            const plat::TColor on = mark->PatternTexels(0)[i], off = mark->PatternTexels(1)[i];
            if ((on >> 24 == 0xFF && off >> 24 == 0) || (on >> 24 == 0 && off >> 24 == 0xFF)) {
                texel = {i, (on >> 24 == 0xFF ? on : off) & 0xFFFFFF, on >> 24 == 0xFF};
                break;
            }
        }
        return texel;
    }
    // Whether the mark drawn with its top-left at (x, y) shows pattern 0.
    bool MarkShowsPatternZero(const TMarkTexel& texel, int x, int y) const {
        const int w = FindImage(kTableMain, "HighLight")->PatternWidth();
        const plat::TColor shown =
            form->PowerDraw.BackBuffer().At(x + texel.Index % w, y + texel.Index / w) & 0xFFFFFF;
        return (shown == texel.Painted) == texel.OnPaints;
    }

    int Clicks() const {
        int count = 0;
        for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
            if (call.Call == "Play" && call.Name == "click") ++count;
        return count;
    }
};

} // namespace zen::test
