#include "world/Effects.h"

#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Int32.h"
#include "world/World.h"

#include <array>
#include <string_view>

namespace {

// The last pattern is the image's pattern count unless a kind fixes it: the flame and the
// plasma explosion end on their own count whatever their pictures hold.
constexpr int kCountOfImage = -1;

struct TEffectKindRow {
    std::string_view Kind;
    int Table;
    std::string_view Image;
    int FrameDelay;
    int LastPattern;
    std::string_view Light; // empty: the effect casts no light
    int LightX;
    int LightY;
    plat::TColor LightColor;
};

constexpr std::array<TEffectKindRow, 11> kEffectKinds{{
    {"explo", kTableEffects, "explo", 3, kCountOfImage, "lightbig", -64, -64, 0x03BCF1},
    {"bigexplo", kTableEffects, "explo_big", 3, kCountOfImage, "lightbig", -64, -64, 0x03BCF1},
    {"blueexplo", kTableEffects, "MBurn", 2, kCountOfImage, "lightbig", -118, -119, 0xFF8080},
    {"blood", kTableMain, "blood", 8, kCountOfImage, "", 0, 0, 0},
    {"electro", kTableEffects, "electro", 2, kCountOfImage, "", 0, 0, 0},
    {"portal", kTableEffects, "Portal", 2, kCountOfImage, "", 0, 0, 0},
    {"iskry", kTableEffects, "iskry", 3, kCountOfImage, "lightsmall", -18, -17, 0x0080FF},
    {"fire", kTableEffects, "fire", 3, kCountOfImage, "light", -32, -32, 0x0000FF},
    {"flame", kTableEffects, "flame", 2, 17, "light", -32, -32, 0x0000FF},
    {"shield", kTableEffects, "shield", 2, kCountOfImage, "", 0, 0, 0},
    {"plasmaexplo", kTableEffects, "plasmsexplo", 2, 19, "light", -32, -32, 0xE87400},
}};

const TEffectKindRow* EffectRowOf(std::string_view lowerKind) {
    for (const TEffectKindRow& row : kEffectKinds)
        if (row.Kind == lowerKind) return &row;
    return nullptr;
}

// The slot for a new effect: a full family gives up a blood spurt, which is too common to be
// missed, and recycles its ring for anything else.
int EffectSlot(const std::string& lowerKind) {
    const int slot = FreeSlot(Effects);
    if (slot != 0 || lowerKind == "blood") return slot;
    RecycleRingSlot(Effects, EffectRing, kMaxEffects);
    return FreeSlot(Effects);
}

void DrawLight(const TEffectKindRow& row, const TSprite& effect) {
    DrawImageAdd(FindImage(kTableEffects, row.Light), plat::AddWrap(plat::TruncTo32(effect.X), row.LightX),
                 plat::AddWrap(plat::TruncTo32(effect.Y), row.LightY), row.LightColor, Zoom);
}

} // namespace

void AddEffect(const std::string& kind, int x, int y) {
    const std::string lower = LowerAscii(kind);
    const int i = EffectSlot(lower);
    if (i == 0) return;
    TSprite& effect = Effects[i];
    effect.Active = true;
    effect.X = x;
    effect.Y = y;
    effect.DelayCounter = 0;
    EffectKind[i] = lower;
    const TEffectKindRow* row = EffectRowOf(lower);
    if (!row) {
        // A kind no table knows stops the game; the slot it took is given back, so nothing
        // half-made is left in the family for the ticks before the end.
        InternalError(kErrorEffectType);
        effect.Active = false;
        return;
    }
    effect.Image = FindImage(row->Table, row->Image);
    effect.FrameDelay = row->FrameDelay;
    effect.LastPattern = row->LastPattern != kCountOfImage
                             ? row->LastPattern
                             : (effect.Image ? effect.Image->PatternCount() : 0);
    effect.Pattern = 0;
    effect.PatternWidth = effect.Image ? effect.Image->PatternWidth() : 0;
    effect.PatternHeight = effect.Image ? effect.Image->PatternHeight() : 0;
    effect.Rect = SpriteBox(effect, effect.PatternWidth, effect.PatternHeight);
}

// The counter is tested before it is raised, so the first step comes on the (FrameDelay+1)-th
// move; the effect ends in the move that would step past its last pattern.
void MoveEffects() {
    for (int i = 1; i <= kMaxEffects; ++i) {
        TSprite& effect = Effects[i];
        if (!effect.Active) continue;
        effect.X += ScrollDX;
        effect.Y += ScrollDY;
        effect.Rect = SpriteBox(effect, effect.PatternWidth, effect.PatternHeight);
        if (effect.DelayCounter == effect.FrameDelay) {
            effect.DelayCounter = 0;
            if (effect.Pattern == effect.LastPattern) effect.Active = false;
            effect.Pattern = plat::AddWrap(effect.Pattern, 1);
        }
        effect.DelayCounter = plat::AddWrap(effect.DelayCounter, 1);
    }
}

// The light goes under the effect's own picture; it does not follow the daylight.
void DrawEffects() {
    if (!PowerDraw) return;
    for (int i = 1; i <= kMaxEffects; ++i) {
        const TSprite& effect = Effects[i];
        if (!effect.Active || !RectOnScreen(effect.Rect)) continue;
        const TEffectKindRow* row = EffectRowOf(EffectKind[i]);
        if (AlphaEffects && row && !row->Light.empty()) DrawLight(*row, effect);
        DrawImage(effect.Image, plat::TruncTo32(effect.X), plat::TruncTo32(effect.Y), effect.Pattern, Zoom);
        if (DevCollisions) PowerDraw->WireRect(effect.Rect, 0xFF, kEffectCopy);
    }
}
