#include "character/HoverInfo.h"

#include "engine/Draw.h"
#include "engine/Services.h"
#include "platform/render/PowerDraw.h"

#include <algorithm>

std::unique_ptr<plat::TStringList> HoverInfo = std::make_unique<plat::TStringList>();

namespace {

// The box is measured by characters, not by the font: 6 pixels a character, 15 a text line
// and 16 a box line, so a long box may still reach past the bottom edge.
constexpr int kCharWidth = 6;
constexpr int kTextLineHeight = 15;
constexpr int kBoxLineHeight = 16;
constexpr int kShiftUpPerLine = 12;
constexpr plat::TColor kBoxFill = 0x3A3A3A;
constexpr plat::TColor kBoxEdge = 0x408000;
constexpr plat::TColor kHighlightColor = 0x0682BD;
constexpr plat::TColor kLineColor = 0x0FFFFFFF;

void DrawBox(int x, int y, int width, int lines) {
    if (!PowerDraw) return;
    const plat::TRect box = ScaledBounds(x - 2, y, kCharWidth * width + 4, kBoxLineHeight * lines + 3, 1.0L);
    PowerDraw->FillRect(box, kBoxFill, kEffectAdd);
    PowerDraw->WireRect4(box, kBoxEdge, kBoxEdge, kBoxEdge, kBoxEdge, kEffectAdd);
}

// A line that starts with a blank stands out: unique items' names are written that way.
plat::TColor LineColor(const std::string& line) {
    return !line.empty() && line[0] == ' ' ? kHighlightColor : kLineColor;
}

} // namespace

int HoverInfoWidth() {
    if (!HoverInfo) return 0;
    std::size_t widest = 0;
    for (const std::string& line : *HoverInfo) widest = std::max(widest, line.size());
    return static_cast<int>(widest);
}

void DrawHoverInfo(plat::TPoint pos) {
    if (!HoverInfo) return;
    const int lines = HoverInfo->Count();
    if (lines > 0) {
        const int width = HoverInfoWidth();
        int x = pos.X;
        int y = pos.Y;
        if (kCharWidth * width + x >= 800) x -= kCharWidth * width;
        if (kTextLineHeight * lines + y >= 600) y -= kShiftUpPerLine * lines;
        DrawBox(x, y, width, lines);
        for (int e = 0; e < lines; ++e) {
            const std::string& line = (*HoverInfo)[e];
            DrawText(line, x + 3 * width, y + 4 + kTextLineHeight * e, LineColor(line), kSmallFont, true);
        }
    }
    HoverInfo->Clear();
}

void ResetHoverInfo() {
    HoverInfo->Clear();
}
