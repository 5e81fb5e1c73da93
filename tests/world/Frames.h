// A drawing routine's frame against the frame of the calls it should make: the same pixels
// mean the same pictures and lines at the same places, in the same colours and effects and,
// where they overlap, in the same order.
#pragma once

#include "platform/render/PowerDraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <vector>

namespace zen::test {

// The pixels that `drawing` leaves on a frame cleared to black.
inline std::vector<plat::TColor> FrameOf(plat::TPowerDraw& draw, const std::function<void()>& drawing) {
    draw.Clear(0);
    draw.BeginScene();
    drawing();
    draw.EndScene();
    return draw.BackBuffer().Pixels;
}

// Fails where the colours differ, naming the first pixel; also when the expected frame is all
// black, since two empty frames would prove nothing.
inline ::testing::AssertionResult SameFrame(const std::vector<plat::TColor>& drawn,
                                            const std::vector<plat::TColor>& expected) {
    constexpr plat::TColor kRgb = 0x00FFFFFF;
    bool anything = false;
    for (plat::TColor c : expected) anything = anything || (c & kRgb) != 0;
    if (!anything) return ::testing::AssertionFailure() << "the expected frame shows nothing";
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if ((drawn[i] & kRgb) != (expected[i] & kRgb) && differing++ == 0) first = i;
    if (differing == 0) return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << differing << " pixels differ, the first at (" << first % 800 << ", " << first / 800 << "): drawn "
         << std::hex << (drawn[first] & kRgb) << ", expected " << (expected[first] & kRgb);
    return ::testing::AssertionFailure() << text.str();
}

} // namespace zen::test
