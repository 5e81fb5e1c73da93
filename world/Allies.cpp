#include "world/Allies.h"

#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/Remains.h"
#include "world/Shots.h"
#include "world/World.h"

#include <cmath>
#include <numbers>

namespace {

// The soldier's image turns about this point of its frame.
constexpr int kSwatPivotX = 34;
constexpr int kSwatPivotY = 83;
constexpr int kShotInterval = 7;
// The target box reaches this far left of and above the ally's box, and is this wide and high.
constexpr int kTargetMargin = 150;
constexpr int kTargetSize = 400;

// An ally has no use for Speed as a speed: it counts the ticks between its shots.
std::int32_t& FireCounter(TSprite& ally) {
    return ally.Speed;
}

bool IsSwat(int i) {
    return AllyKind[i] == "swat";
}

int Trunc(double v) {
    return plat::TruncTo32(v);
}

plat::TRect AllyBox(int i) {
    const TSprite& ally = Allies[i];
    const int tx = Trunc(ally.X);
    const int ty = Trunc(ally.Y);
    const int pw = ally.PatternWidth;
    const int ph = ally.PatternHeight;
    // A map may place an ally anywhere: the box's corner wraps at 32 bits like every integer of
    // the world.
    if (IsSwat(i))
        return ScaledBounds(plat::SubWrap(tx, 34), plat::AddWrap(ty, ph / 4 - 40), ph / 2, pw / 2, Zoom);
    return ScaledBounds(tx, plat::AddWrap(ty, ph / 4), ph / 2, pw / 2, Zoom);
}

// The heading from (fromX, fromY) towards (toX, toY), with the turn the models are drawn with.
int HeadingTowards(double fromX, double fromY, double toX, double toY) {
    const long double dy = static_cast<long double>(fromY) - toY;
    const long double dx = static_cast<long double>(fromX) - toX;
    return plat::TruncTo32(std::atan2(dy, dx) * 180 / std::numbers::pi_v<long double> + 270);
}

void IdleTurn(int i) {
    TSprite& ally = Allies[i];
    if (!IsSwat(i)) return;
    if (RectsOverlap(ally.Rect, ScaledBounds(300, 200, 205, 205, Zoom)) && ally.Flag == 0) {
        ally.Angle = HeadingTowards(ally.X, ally.Y, 400, 300);
    } else if (plat::Random(50) == 25) {
        ally.Angle = plat::AddWrap(ally.Angle, 2);
    }
}

// The box is not scaled by the zoom, so at a small zoom an ally reaches further into the map.
bool ScanForTarget(int i) {
    TSprite& ally = Allies[i];
    const plat::TRect box{ally.Rect.Left - kTargetMargin, ally.Rect.Top - kTargetMargin,
                          ally.Rect.Left - kTargetMargin + kTargetSize,
                          ally.Rect.Top - kTargetMargin + kTargetSize};
    bool found = false;
    // No early stop: the highest-numbered enemy in the box is the one aimed at.
    for (int e = 1; e <= kMaxEnemies; ++e) {
        if (!Enemies[e].Active || !RectsOverlap(Enemies[e].Rect, box)) continue;
        ally.Angle = HeadingTowards(ally.X, ally.Y, Enemies[e].X, Enemies[e].Y);
        ally.Flag = 1;
        found = true;
    }
    return found;
}

int Ahead(int from, long double unit, int distance) {
    return plat::AddWrap(from, plat::TruncTo32(unit * distance));
}

void Fire(int i) {
    TSprite& ally = Allies[i];
    const int g = DegToAngle256(ally.Angle) - 64;
    const long double cosG = plat::Cos256(g);
    const long double sinG = plat::Sin256(g);
    if (IsSwat(i)) {
        const int tx = Trunc(ally.X);
        const int ty = Trunc(ally.Y);
        ally.Pattern = 2;
        PlaySound("mp5");
        AddShellCasing(Ahead(tx, cosG, 24), Ahead(ty, sinG, 24), ally.Angle);
        AddBullet(Ahead(tx, cosG, 72), Ahead(ty, sinG, 72), ally.Angle, 15, "npc", 0, 0);
    } else {
        const int cx = Trunc(ally.X + ally.PatternWidth / 2);
        const int cy = Trunc(ally.Y + ally.PatternHeight / 2);
        ally.Pattern = 1;
        PlaySound("bgun");
        AddBullet(Ahead(cx, cosG, 68), Ahead(cy, sinG, 68), ally.Angle, 20, "npc", 0, 0);
        AddShellCasing(Ahead(cx, cosG, 24), Ahead(cy, sinG, 24), ally.Angle);
    }
}

// The flag is read before a scan that found nothing clears it, so an ally whose target has just
// left still fires once along its last aim.
void Act(int i) {
    TSprite& ally = Allies[i];
    IdleTurn(i);
    const bool found = ScanForTarget(i);
    std::int32_t& counter = FireCounter(ally);
    counter = plat::AddWrap(counter, 1);
    if (counter >= kShotInterval && ally.Flag != 0) {
        counter = 0;
        Fire(i);
    } else {
        ally.Pattern = IsSwat(i) ? 1 : 0;
    }
    if (!found) {
        ally.Pattern = 0;
        ally.Flag = 0;
    }
}

void DrawMuzzleLight(const TSprite& ally) {
    const int g = DegToAngle256(ally.Angle) - 64;
    DrawImageAdd(FindImage(kTableEffects, "light"),
                 Ahead(plat::SubWrap(Trunc(ally.X), 50), plat::Cos256(g), 50),
                 Ahead(plat::SubWrap(Trunc(ally.Y), 60), plat::Sin256(g), 50), 0x72CDFE, Zoom);
}

void DrawSwat(const TSprite& ally) {
    if (!ally.Image) return;
    const int w = plat::TruncTo32(ally.Image->PatternWidth() * Zoom);
    const int h = plat::TruncTo32(ally.Image->PatternHeight() * Zoom);
    const int px = plat::TruncTo32(kSwatPivotX * Zoom);
    const int py = plat::TruncTo32(kSwatPivotY * Zoom);
    const int sx = plat::TruncTo32(ally.X * Zoom + 400 - 400 * Zoom);
    const int sy = plat::TruncTo32(ally.Y * Zoom + 300 - 300 * Zoom);
    const plat::TQuad quad = plat::RotatedQuad(w, h, px, py, sx, sy, DegToAngle256(ally.Angle));
    PowerDraw->TextureMap(ally.Image, quad, plat::Color4(0x0FFFFFFF), ally.Pattern, kEffectBlend);
}

} // namespace

void AddAlly(int x, int y, const std::string& kind) {
    const int i = FreeSlot(Allies);
    if (i == 0) return;
    TSprite& ally = Allies[i];
    const std::string lower = LowerAscii(kind);
    ally.Active = true;
    ally.Image = FindImage(kTableModels, lower == "swat" ? "Swat" : "Turrel");
    AllyKind[i] = lower;
    ally.X = x;
    ally.Y = y;
    ally.Flag = 0;
    ally.Angle = plat::Random(360);
    ally.Pattern = 0;
    ally.PatternWidth = ally.Image ? ally.Image->PatternWidth() : 0;
    ally.PatternHeight = ally.Image ? ally.Image->PatternHeight() : 0;
    // Every new ally has the turret's box until its first tick; the fire counter is left as
    // the slot's last occupant left it.
    ally.Rect = ScaledBounds(x, plat::AddWrap(y, ally.PatternHeight / 4), ally.PatternHeight / 2,
                             ally.PatternWidth / 2, Zoom);
}

void MoveAllies(bool scrollOnly) {
    for (int i = 1; i <= kMaxAllies; ++i) {
        TSprite& ally = Allies[i];
        if (!ally.Active) continue;
        if (RectOnScreen(ally.Rect) && !scrollOnly) Act(i);
        ally.X += ScrollDX;
        ally.Y += ScrollDY;
        ally.Rect = AllyBox(i);
    }
}

void DrawAllies() {
    if (!PowerDraw) return;
    for (int i = 1; i <= kMaxAllies; ++i) {
        const TSprite& ally = Allies[i];
        if (!ally.Active || !RectOnScreen(ally.Rect)) continue;
        const bool swat = IsSwat(i);
        if (swat && ally.Flag != 0 && ally.Speed == 0 && AlphaEffects) DrawMuzzleLight(ally);
        if (swat)
            DrawSwat(ally);
        else
            DrawRotated(ally.Image, Trunc(ally.X), Trunc(ally.Y), ally.Pattern, ally.Angle, 0x0FFFFFFF, Zoom);
        if (DevCollisions) PowerDraw->WireRect(ally.Rect, 255, kEffectCopy);
    }
}
