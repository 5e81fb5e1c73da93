#include "world/NPCs.h"

#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Utils.h"
#include "game/MapLoader.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <cmath>
#include <numbers>

int HoveredNpc = 0;

namespace {

constexpr int kNpcSpeed = 2;
// The pose a barney or raider shows while it stands in reach of the player.
constexpr int kStandingPattern = 7;
constexpr plat::TColor kHoverFrame = 0x408000;
constexpr int kHoverOffset = 8;

enum class TNpcKind { Drone, Barney, Raider, Unknown };

TNpcKind KindOf(int npc) {
    const std::string& kind = NPCKind[static_cast<std::size_t>(npc)];
    if (kind == "drone") return TNpcKind::Drone;
    if (kind == "barney") return TNpcKind::Barney;
    if (kind == "raider") return TNpcKind::Raider;
    return TNpcKind::Unknown;
}

bool Talks(int npc) {
    const TNpcKind kind = KindOf(npc);
    return kind == TNpcKind::Barney || kind == TNpcKind::Raider;
}

// A map may place a character anywhere: its corner and the sums on it are 32-bit, wrapping on
// overflow like every integer of the world.
int Tx(const TSprite& npc) {
    return plat::TruncTo32(npc.X);
}
int Ty(const TSprite& npc) {
    return plat::TruncTo32(npc.Y);
}

// Widths come from the frame height and heights from the frame width, as with enemies.
plat::TRect KindBox(int npc) {
    const TSprite& s = NPCs[static_cast<std::size_t>(npc)];
    const int pw = s.PatternWidth;
    const int ph = s.PatternHeight;
    switch (KindOf(npc)) {
    case TNpcKind::Drone:
        return ScaledBounds(plat::AddWrap(Tx(s), pw / 6), plat::AddWrap(Ty(s), ph / 6), ph / 2, pw, Zoom);
    case TNpcKind::Raider:
        return ScaledBounds(plat::AddWrap(Tx(s), pw / 4), plat::AddWrap(Ty(s), ph / 4), ph / 2, pw / 2, Zoom);
    default:
        return ScaledBounds(Tx(s), Ty(s), ph, pw, Zoom);
    }
}

plat::TRect ReachBox() {
    return ScaledBounds(300, 200, 205, 205, Zoom);
}

// Measured from the NPC's top-left corner, not its centre.
int FacingThePlayer(const TSprite& s) {
    const long double degrees =
        std::atan2(static_cast<long double>(s.Y - 300), static_cast<long double>(s.X - 400)) * 180.0L /
            std::numbers::pi_v<long double> +
        270.0L;
    return static_cast<int>(plat::Trunc(degrees));
}

void Scroll(TSprite& s) {
    s.X += ScrollDX;
    s.Y += ScrollDY;
}

// Step 3: in reach the NPC stands, faces the player and can be hovered; returns whether
// the cursor is on it.
bool Stand(int npc) {
    TSprite& s = NPCs[static_cast<std::size_t>(npc)];
    const plat::TPoint hover{MousePos.X - kHoverOffset, MousePos.Y - kHoverOffset};
    const bool hovered = plat::PointInRect(hover, s.Rect) && KindOf(npc) != TNpcKind::Drone;
    if (Talks(npc)) s.Angle = FacingThePlayer(s);
    Scroll(s);
    if (Talks(npc)) s.Pattern = kStandingPattern;
    s.Rect = KindBox(npc);
    CheckNPCMap(npc);
    return hovered;
}

// A frame lasts FrameDelay ticks; the cycle shows patterns 1 to LastPattern.
void Animate(TSprite& s) {
    if (s.DelayCounter == s.FrameDelay) {
        s.DelayCounter = 0;
        if (s.Pattern == s.LastPattern) s.Pattern = 0;
        ++s.Pattern;
    }
    s.DelayCounter = plat::AddWrap(s.DelayCounter, 1);
}

void Walk(int npc) {
    TSprite& s = NPCs[static_cast<std::size_t>(npc)];
    const plat::TPoint step = StepByHeading(s.Angle, s.Speed);
    s.X = s.X + step.X + ScrollDX;
    s.Y = s.Y + step.Y + ScrollDY;
    s.Rect = KindBox(npc);
    Animate(s);
    CheckNPCMap(npc);
}

struct TKindSetup {
    const char* Image;
    int PatternsOff; // LastPattern = pattern count − this
    int FrameDelay;
};

TKindSetup SetupOf(TNpcKind kind) {
    switch (kind) {
    case TNpcKind::Barney:
        return {"Barn", 3, 2};
    case TNpcKind::Raider:
        return {"raider", 4, 2};
    default:
        return {"Drone", 0, 5};
    }
}

} // namespace

void AddNPC(int x, int y, const std::string& kind) {
    const int slot = FreeSlot(NPCs);
    if (slot == 0) return;
    TSprite& s = NPCs[static_cast<std::size_t>(slot)];
    NPCKind[static_cast<std::size_t>(slot)] = plat::LowerCase(kind);
    const TKindSetup setup = SetupOf(KindOf(slot));
    s.Active = true;
    s.Image = FindImage(2, setup.Image);
    const int patterns = s.Image ? s.Image->PatternCount() : 1;
    s.LastPattern = patterns - setup.PatternsOff;
    s.FrameDelay = setup.FrameDelay;
    s.Speed = kNpcSpeed;
    s.X = x;
    s.Y = y;
    s.Angle = RandomDirection8();
    s.Pattern = 0;
    // The walk steps only when the counter meets its delay: a count left above it by the
    // slot's earlier character would keep this one from ever animating.
    s.DelayCounter = 0;
    s.PatternWidth = s.Image ? s.Image->PatternWidth() : 0;
    s.PatternHeight = s.Image ? s.Image->PatternHeight() : 0;
    s.Rect = ScaledBounds(Tx(s), Ty(s), s.PatternHeight, s.PatternWidth, Zoom);
}

void MoveNPCs(bool scrollOnly) {
    int hovered = 0;
    for (int i = 1; i <= kMaxNPCs; ++i) {
        TSprite& s = NPCs[static_cast<std::size_t>(i)];
        if (!s.Active) continue;
        s.LastX = Tx(s);
        s.LastY = Ty(s);
        if (!RectOnScreen(s.Rect) || scrollOnly) {
            Scroll(s);
            s.Rect = KindBox(i);
        } else if (RectsOverlap(s.Rect, ReachBox())) {
            if (Stand(i)) hovered = i;
        } else {
            Walk(i);
        }
    }
    // Taking back a blocked move leaves the hover as this tick's own update found it.
    if (!scrollOnly) HoveredNpc = hovered;
}

void CheckNPCMap(int npc) {
    const plat::TRect& box = NPCs[static_cast<std::size_t>(npc)].Rect;
    for (int i = 1; i <= kMaxWalls; ++i) {
        const TWallRec& wall = Walls[static_cast<std::size_t>(i)];
        if (wall.Active == 0) continue;
        if (RectsOverlap(ScaledBounds(wall.X, wall.Y, wall.Width, wall.Height, Zoom), box)) {
            NPCHitMap(npc, "mapobject");
            return;
        }
    }
    for (int i = 1; i <= MapObjectCount && i <= kMaxMapObjects; ++i) {
        const TSprite& object = MapObjects[static_cast<std::size_t>(i)];
        if (object.Active && object.Flag != 0 && RectsOverlap(object.Rect, box)) {
            NPCHitMap(npc, "mapobject");
            return;
        }
    }
}

void NPCHitMap(int npc, const std::string& collider) {
    if (plat::LowerCase(collider) != "mapobject") return;
    TSprite& s = NPCs[static_cast<std::size_t>(npc)];
    s.Angle = RandomDirection8();
    s.X = plat::AddWrap(s.LastX, ScrollDX);
    s.Y = plat::AddWrap(s.LastY, ScrollDY);
}

void DrawNPCs() {
    for (int i = 1; i <= kMaxNPCs; ++i) {
        const TSprite& s = NPCs[static_cast<std::size_t>(i)];
        if (!s.Active || !RectOnScreen(s.Rect)) continue;
        if (PowerDraw && KindOf(i) != TNpcKind::Drone && plat::PointInRect(MousePos, s.Rect))
            PowerDraw->WireRect4(s.Rect, kHoverFrame, kHoverFrame, kHoverFrame, kHoverFrame, kEffectAdd);
        DrawRotated(s.Image, Tx(s), Ty(s), s.Pattern, s.Angle, 0x0FFFFFFF, Zoom);
        if (DevCollisions && PowerDraw) PowerDraw->WireRect(s.Rect, 255, kEffectCopy);
    }
}

void ResetNPCs() {
    HoveredNpc = 0;
}
