#include "world/Remains.h"

#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Utils.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/World.h"

#include <array>
#include <exception>
#include <string_view>

namespace {

constexpr plat::TColor kUntinted = 0x0FFFFFFF;
constexpr int kFlightStep = 10;
constexpr int kCasingFrameDelay = 2;
// Every enemy the dead player leaves behind wanders off on a heading of 8, 16, ... degrees.
constexpr int kWanderHeadings = 360;
constexpr int kWanderStep = 8;

struct TCorpseKindRow {
    std::string_view Kind;
    std::string_view Image;
    int FrameDelay;
    int LastPatternFromCount; // added to the image's pattern count
    bool Animated;
};

// Some death pictures hold frames past the fall that the animation must not reach.
constexpr std::array<TCorpseKindRow, 8> kCorpseKinds{{
    {"player", "pldie", 4, 0, true},
    {"krall", "krall_dead", 4, -3, true},
    {"bull", "bulldie", 5, 0, true},
    {"skardg", "skardg_die", 4, 0, true},
    {"lyagush", "lyagushdie", 4, 0, true},
    {"fly", "fly_dead", 4, -4, true},
    {"nightfly", "nightfly_dead", 2, 0, true},
    {"bug", "BugCorps", 0, 0, false},
}};

struct TBloodLabelKindRow {
    std::string_view Image;
    int Variants;
};

constexpr std::array<TBloodLabelKindRow, 3> kBloodLabelKinds{
    {{"BloodLabel", 4}, {"BloodLuga", 2}, {"MinBlood", 4}}};

const TCorpseKindRow* CorpseRowOf(std::string_view lowerKind) {
    for (const TCorpseKindRow& row : kCorpseKinds)
        if (row.Kind == lowerKind) return &row;
    return nullptr;
}

int PatternCountOf(const plat::TAGFImage* image) {
    return image ? image->PatternCount() : 0;
}

// The picture and its pattern size; the box follows from them.
void SetImage(TSprite& sprite, plat::TAGFImage* image) {
    sprite.Image = image;
    sprite.PatternWidth = image ? image->PatternWidth() : 0;
    sprite.PatternHeight = image ? image->PatternHeight() : 0;
    sprite.Rect = SpriteBox(sprite, sprite.PatternWidth, sprite.PatternHeight);
}

// The first free slot, or the one the family's ring gives up when every slot is taken.
template <std::size_t S> int RingSlot(std::array<TSprite, S>& family, int& ring) {
    const int slot = FreeSlot(family);
    if (slot != 0) return slot;
    RecycleRingSlot(family, ring, DetailRingLimit(static_cast<int>(S) - 1));
    return FreeSlot(family);
}

void ScrollWithWorld(TSprite& sprite) {
    sprite.X += ScrollDX;
    sprite.Y += ScrollDY;
    sprite.Rect = SpriteBox(sprite, sprite.PatternWidth, sprite.PatternHeight);
}

// Casings and meat fly 10 pixels a tick on a heading held in 1/256 turns.
void FlyStep(TSprite& sprite) {
    const plat::TPoint step = StepByAngle256(sprite.Angle, kFlightStep);
    sprite.X += step.X;
    sprite.Y += step.Y;
}

bool InFlight(const TSprite& sprite) {
    return sprite.Extra > sprite.Life;
}

// At the player's death every enemy, living or not, loses interest and turns somewhere else.
void EnemiesLoseInterest() {
    for (int k = 1; k <= kMaxEnemies; ++k) {
        EnemyState[k] = 0;
        Enemies[k].Angle = RandomMultiple(kWanderHeadings, kWanderStep);
    }
}

void OutlineIfDebugging(const TSprite& sprite) {
    if (DevCollisions) PowerDraw->WireRect(sprite.Rect, 0xFF, kEffectCopy);
}

template <std::size_t S, typename Draw> void DrawOnScreen(const std::array<TSprite, S>& family, Draw draw) {
    if (!PowerDraw) return;
    for (std::size_t i = 1; i < S; ++i) {
        const TSprite& sprite = family[i];
        if (!sprite.Active || !RectOnScreen(sprite.Rect)) continue;
        draw(sprite);
        OutlineIfDebugging(sprite);
    }
}

} // namespace

void AddCorpse(const std::string& kind, int x, int y, int angle, int tint) {
    const int i = RingSlot(Corpses, CorpseRing);
    if (i == 0) return;
    TSprite& corpse = Corpses[i];
    corpse.Active = true;
    corpse.DelayCounter = 0;
    corpse.X = x;
    corpse.Y = y;
    corpse.Level = tint;
    const std::string lower = LowerAscii(kind);
    const TCorpseKindRow* row = CorpseRowOf(lower);
    if (!row) {
        // The slot goes back, so a bad kind leaves no half-made corpse for the last ticks.
        InternalError(kErrorCorpseType);
        corpse.Active = false;
        return;
    }
    if (lower == "player") EnemiesLoseInterest();
    plat::TAGFImage* image = FindImage(kTableModels, row->Image);
    corpse.Pattern = 0;
    corpse.Angle = angle;
    corpse.Flag = row->Animated ? 1 : 0;
    if (row->Animated) {
        corpse.FrameDelay = row->FrameDelay;
        corpse.LastPattern = plat::AddWrap(PatternCountOf(image), row->LastPatternFromCount);
    }
    SetImage(corpse, image);
}

// The fall plays once and the corpse rests one pattern past its last, which the renderer
// shows as the picture's last pattern when the two coincide.
void MoveCorpses() {
    for (int i = 1; i <= kMaxCorpses; ++i) {
        TSprite& corpse = Corpses[i];
        if (!corpse.Active) continue;
        ScrollWithWorld(corpse);
        if (corpse.Flag == 0) continue;
        if (corpse.DelayCounter == corpse.FrameDelay) {
            corpse.DelayCounter = 0;
            if (corpse.Pattern == corpse.LastPattern) corpse.Flag = 0;
            corpse.Pattern = plat::AddWrap(corpse.Pattern, 1);
        }
        corpse.DelayCounter = plat::AddWrap(corpse.DelayCounter, 1);
    }
}

void DrawCorpses() {
    DrawOnScreen(Corpses, [](const TSprite& corpse) {
        DrawRotated(corpse.Image, plat::TruncTo32(corpse.X), plat::TruncTo32(corpse.Y), corpse.Pattern,
                    corpse.Angle, MonsterTintColor(corpse.Level), Zoom);
    });
}

// The spin counter is left as the slot's last casing left it: it only shifts the first step.
void AddShellCasing(int x, int y, int angle) {
    const int i = RingSlot(Casings, CasingRing);
    if (i == 0) return;
    TSprite& casing = Casings[i];
    casing.Active = true;
    plat::TAGFImage* image = FindImage(kTableMain, "Gilsa");
    casing.X = x;
    casing.Y = y;
    casing.Pattern = 0;
    casing.FrameDelay = kCasingFrameDelay;
    casing.Life = 0;
    casing.Extra = plat::Random(10) + 5;
    // Ejected 60/256 of a turn to the right of the shooter's heading.
    casing.Angle = plat::AddWrap(DegToAngle256(angle), 60);
    casing.LastPattern = PatternCountOf(image);
    SetImage(casing, image);
}

// The box is refreshed before the flight step, so in flight it lags one step behind.
void MoveShellCasings() {
    for (int i = 1; i <= kMaxCasings; ++i) {
        TSprite& casing = Casings[i];
        if (!casing.Active) continue;
        ScrollWithWorld(casing);
        if (!InFlight(casing)) continue;
        FlyStep(casing);
        if (casing.DelayCounter == casing.FrameDelay) {
            casing.DelayCounter = 0;
            casing.Pattern = plat::AddWrap(casing.Pattern, 1);
            if (casing.Pattern > casing.LastPattern) casing.Pattern = 0;
        }
        casing.DelayCounter = plat::AddWrap(casing.DelayCounter, 1);
        casing.Life = plat::AddWrap(casing.Life, 1);
    }
}

void DrawShellCasings() {
    DrawOnScreen(Casings, [](const TSprite& casing) {
        DrawImage(casing.Image, plat::TruncTo32(casing.X), plat::TruncTo32(casing.Y), casing.Pattern, Zoom);
    });
}

// The draws come in the order picture, flight length, heading.
void AddMeat(int x, int y) {
    const int i = RingSlot(Meat, MeatRing);
    if (i == 0) return;
    TSprite& chunk = Meat[i];
    chunk.Active = true;
    plat::TAGFImage* image = FindImage(kTableMain, "Meat");
    chunk.X = x;
    chunk.Y = y;
    chunk.Pattern = plat::Random(4);
    chunk.Life = 0;
    chunk.Extra = plat::Random(10) + 5;
    chunk.Angle = plat::Random(256);
    SetImage(chunk, image);
}

// Every step of a flying chunk leaves a spurt and a small decal; a failing decal never stops
// the chunk.
void MoveMeat() {
    for (int i = 1; i <= kMaxMeat; ++i) {
        TSprite& chunk = Meat[i];
        if (!chunk.Active) continue;
        ScrollWithWorld(chunk);
        if (InFlight(chunk)) {
            FlyStep(chunk);
            const int x = plat::TruncTo32(chunk.X);
            const int y = plat::TruncTo32(chunk.Y);
            AddEffect("blood", x, y);
            try {
                AddBloodLabel(2, x, y);
            } catch (const std::exception&) {
            }
        }
        chunk.Life = plat::AddWrap(chunk.Life, 1);
    }
}

// The picture turns by the flight heading's number read as degrees, unrelated to the flight.
void DrawMeat() {
    DrawOnScreen(Meat, [](const TSprite& chunk) {
        DrawRotated(chunk.Image, plat::TruncTo32(chunk.X), plat::TruncTo32(chunk.Y), chunk.Pattern,
                    chunk.Angle, kUntinted, Zoom);
    });
}

void AddBloodLabel(int kind, int x, int y) {
    const int i = RingSlot(BloodLabels, BloodLabelRing);
    if (i == 0) return;
    TSprite& label = BloodLabels[i];
    label.Active = true;
    if (kind < 0 || kind >= static_cast<int>(kBloodLabelKinds.size())) {
        InternalError(kErrorBloodLabelType);
        label.Active = false;
        return;
    }
    const TBloodLabelKindRow& row = kBloodLabelKinds[static_cast<std::size_t>(kind)];
    plat::TAGFImage* image = FindImage(kTableMain, row.Image);
    label.Pattern = plat::Random(row.Variants);
    label.X = x;
    label.Y = y;
    SetImage(label, image);
}

void MoveBloodLabels() {
    for (int i = 1; i <= kMaxBloodLabels; ++i)
        if (BloodLabels[i].Active) ScrollWithWorld(BloodLabels[i]);
}

void DrawBloodLabels() {
    DrawOnScreen(BloodLabels, [](const TSprite& label) {
        DrawImage(label.Image, plat::TruncTo32(label.X), plat::TruncTo32(label.Y), label.Pattern, Zoom);
    });
}
