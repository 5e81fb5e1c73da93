/*
 * Draws one credits frame per call: the backdrop, then a fixed table of lines, each shifted up by
 * the shared CreditsOffset.
 */
#include "shell/Credits.h"

#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "shell/Screens.h"

namespace {

// BaseY is the line's y at offset 0; drawing subtracts the offset from it.
struct TCreditsLine {
    int BaseY;
    plat::TColor Color;
    const char* Text;
};

constexpr plat::TColor kHeading = 0x8D776B;
constexpr plat::TColor kName = 0xA98C70;

constexpr TCreditsLine kCreditsLines[] = {
    {600, kHeading, "Zentharo"},           {640, kHeading, "PROGRAMMING & IDEA"},
    {680, kName, "Tolv Game Works"},       {720, kHeading, "PUBLISHING"},
    {760, kName, "Northbank Interactive"}, {840, kHeading, "(c) 2005 Northbank Interactive, Tolv Game Works"},
};

} // namespace

// The roll moves one pixel every second tick; neither cursor nor console is drawn over it.
void DrawCredits() {
    BeginFrame(0x0FFFFFFF);
    DrawPatternGrid(FindImage(kTableMain, "Authors"), 4, 0, 0, 0, 1.0L);
    if (++ClickDelay > 1) {
        ClickDelay = 0;
        // Offset 900 is still drawn, with the last line (840) at y -60; the next step makes 901
        // and restarts at 0.
        if (++CreditsOffset > kCreditsLastOffset) CreditsOffset = 0;
    }
    for (const TCreditsLine& line : kCreditsLines)
        DrawText(line.Text, 400, line.BaseY - CreditsOffset, line.Color, kBigFont, true);
    EndFrame();
}
