/*
 * Tracks which place holds the last presented frame and moves its pixels only on demand. The two
 * Presented calls record the holder; the other methods copy, redraw or swap by that state, then
 * update it.
 */
#include "platform/render/PresentedFrame.h"

#include "platform/render/PowerDraw.h"

#include <utility>

namespace plat {

TPresentedFrame::TPresentedFrame(TFramebuffer& front, TFramebuffer& back, TDrawKept drawKept)
    : front_(front), back_(back), drawKept_(std::move(drawKept)) {}

void TPresentedFrame::PresentedInBack() {
    where_ = TWhere::Back;
    backOwed_ = false;
}

void TPresentedFrame::PresentedInKeptList() {
    where_ = TWhere::KeptList;
    backOwed_ = true;
}

void TPresentedFrame::IntoFront() {
    if (where_ == TWhere::Back) front_.Pixels = back_.Pixels;
    if (where_ == TWhere::KeptList) drawKept_(front_);
    where_ = TWhere::Front;
}

// Drawn from the kept list while it is the only holder; once the front holds the frame, copied.
void TPresentedFrame::PayTheBack() {
    if (!backOwed_) return;
    if (where_ == TWhere::KeptList) {
        drawKept_(back_);
        where_ = TWhere::Back;
    } else {
        back_.Pixels = front_.Pixels;
    }
    backOwed_ = false;
}

void TPresentedFrame::BeforeDrawingIntoBack(bool overItsPixels) {
    if (overItsPixels) {
        // Paying first makes the back the holder, so IntoFront copies pixels instead of running
        // the kept list twice.
        PayTheBack();
        IntoFront();
    } else if (where_ == TWhere::Back) {
        std::swap(front_.Pixels, back_.Pixels);
        where_ = TWhere::Front;
    }
    // The debt lapses even if the kept list remains the holder, so a later PayTheBack cannot
    // overwrite the new drawing.
    backOwed_ = false;
}

} // namespace plat
