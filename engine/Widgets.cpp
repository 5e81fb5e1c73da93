/*
 * Draws the loading frame, the cursor and the menu smoke from counters kept in globals. Each call
 * moves its own animation on by one step, so speed follows the number of calls, not a clock.
 * DrawLoadingScreen begins and ends its own frame; the cursor and smoke functions only add to the
 * current one.
 */
#include "engine/Widgets.h"

#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"

#include <cmath>

int LoadingAngle = 0;
int LoadingProgress = 0;
int CursorFrame = 0;
int CursorTick = 0;
std::array<TSmokeParticle, kSmokeCount> MenuSmoke{};

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr plat::TColor kGridColor = 0x0FFFFFFF;
constexpr plat::TColor kBoxColor = 0x8D776B;
constexpr plat::TColor kOutlineColor = 0x408000;
// 21 points a side make 20 cells; the literal 20 in DrawRotatingGrid is this number less one and
// has to follow it.
constexpr int kGridSize = 21;

using TGrid = std::array<std::array<plat::TPoint, kGridSize>, kGridSize>;

void FilledBox(const plat::TRect& box, int fillEffect) {
    PowerDraw->FillRect(box, kBoxColor, fillEffect);
}

void OutlinedBox(const plat::TRect& box) {
    FilledBox(box, kEffectAdd);
    PowerDraw->WireRect4(box, kOutlineColor, kOutlineColor, kOutlineColor, kOutlineColor, kEffectAdd);
}

void GridLine(const plat::TPoint& from, const plat::TPoint& to, bool smooth) {
    if (smooth) {
        PowerDraw->SmoothLine(from.X, from.Y, to.X, to.Y, kGridColor);
    } else {
        PowerDraw->Line(from.X, from.Y, to.X, to.Y, kGridColor, 0, kEffectCopy);
    }
}

void AdvancePuff(TSmokeParticle& puff) {
    ++puff.Tick;
    puff.Y = puff.Y - puff.Speed;
    puff.Alpha -= 2;
    if (puff.Alpha < 8) puff.Alpha = 8;
    // Faster puffs hold each pattern longer: at speed 1.0 the seventh tick is the first above 6,
    // so 16 patterns last 112 ticks. At speed 0 every tick changes the pattern.
    if (puff.Tick > plat::Round(puff.Speed * 6.0L)) {
        puff.Tick = 0;
        ++puff.Frame;
        if (puff.Frame > 15) puff.Active = false;
    }
}

void RestartPuff(TSmokeParticle& puff) {
    puff.X = plat::Random(800);
    puff.Frame = 0;
    puff.Tick = 0;
    puff.Alpha = 265;
    // Gives 0 to 1.98 pixels a tick in steps of 0.02.
    puff.Speed = static_cast<float>(plat::Random(100) / 50.0L);
    puff.Y = 570;
    puff.Active = true;
}

} // namespace

// The second turn takes the turned x1 rather than x0, so the grid shears as it turns: the
// shear is part of the loading screen's look.
void DrawRotatingGrid(int x, int y, int angle, long double scale, bool lines, bool smooth) {
    const long double a = angle * kPi / 180;
    const long double cosA = cosl(a);
    const long double sinA = sinl(a);
    const std::int32_t half = plat::TruncTo32(scale * 20 / 2);
    TGrid grid{};
    for (int i = 0; i < kGridSize; ++i) {
        for (int j = 0; j < kGridSize; ++j) {
            // The grid is centred on 0 so that it turns about its middle; half moves it back
            // afterwards. At scale 20, x0 runs from -200 to 200, and unturned points end at x to x
            // + 400.
            const std::int32_t x0 = plat::TruncTo32(i * scale - scale * 20 / 2);
            const std::int32_t y0 = plat::TruncTo32(j * scale - scale * 20 / 2);
            const std::int32_t x1 = plat::TruncTo32(cosA * x0 - sinA * y0);
            const std::int32_t y1 = plat::TruncTo32(sinA * x1 + cosA * y0);
            plat::TPoint& point = grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // The sum is taken in 64 bits and then wrapped, so large coordinates cannot overflow a
            // signed int.
            point = {plat::Wrap32(std::int64_t{x1} + half + x), plat::Wrap32(std::int64_t{y1} + half + y)};
            if (!lines) PowerDraw->PutPixel(point.X, point.Y, kGridColor, kEffectCopy);
        }
    }
    if (!lines) return;
    // The turn is linear even with its shear, so joining opposite edge points gives the whole
    // grid; the inner points matter only when dots are drawn.
    for (std::size_t k = 0; k < kGridSize; ++k) {
        GridLine(grid[k][0], grid[k][kGridSize - 1], smooth);
        GridLine(grid[0][k], grid[kGridSize - 1][k], smooth);
    }
}

void DrawLoadingScreen() {
    BeginFrame(0x554740);
    ++LoadingProgress;
    LoadingAngle += 3;
    // 360 is still drawn and the next frame shows 0, so a full cycle takes 121 frames.
    if (LoadingAngle > 360) LoadingAngle = 0;
    DrawRotatingGrid(200, 100, LoadingAngle, 20.0L, true, true);
    OutlinedBox(plat::Bounds(200, 230, 400, 150));
    DrawText("LOADING", 400, 280, kBlack, kBigFont, true);
    DrawText("PLEASE WAIT", 400, 310, kBlack, kBigFont, true);
    OutlinedBox(plat::Bounds(272, 510, 267, 30));
    // The fill starts 5 pixels inside the outline, so a width of 267 - 10 = 257, reached after 257
    // loading frames, leaves the same margin on the right.
    FilledBox(plat::Bounds(277, 515, LoadingProgress, 20), kEffectCopy);
    EndFrame();
}

void DrawCursor() {
    MousePos = MoveCursor(MousePos);
    // The tick is raised after drawing, so each pattern shows for two calls and the 11 patterns
    // repeat every 22.
    if (CursorTick == 2) {
        CursorTick = 0;
        ++CursorFrame;
        if (CursorFrame == 11) CursorFrame = 0;
    }
    DrawImage(FindImage(kTableMain, "Cursor"), MousePos.X, MousePos.Y, CursorFrame, 1.0L);
    ++CursorTick;
}

void DrawMenuSmoke() {
    // With the effect off the puffs are not advanced either; they stay as they are until it is
    // turned on again.
    if (AlphaEffects) DrawSmokeParticles();
}

// A puff is drawn also in the tick it ends; a restarted one first shows in the next call.
void DrawSmokeParticles() {
    for (TSmokeParticle& puff : MenuSmoke) {
        if (!puff.Active) continue;
        AdvancePuff(puff);
        DrawImageAlpha(FindImage(kTableEffects, "smoke"), puff.X, static_cast<int>(plat::Round(puff.Y)),
                       puff.Frame, puff.Alpha, 1.0L);
    }
    for (TSmokeParticle& puff : MenuSmoke)
        if (!puff.Active) RestartPuff(puff);
}

void ClearMenuSmoke() {
    // The next DrawSmokeParticles call draws nothing but restarts all the puffs together.
    for (TSmokeParticle& puff : MenuSmoke) puff.Active = false;
}

void ResetWidgets() {
    LoadingAngle = 0;
    LoadingProgress = 0;
    CursorFrame = 0;
    CursorTick = 0;
    MenuSmoke = {};
}
