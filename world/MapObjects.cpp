/*
 * Keeps the scenery aligned with the scrolling world and draws it with its shadows. AddMapObject
 * fills a slot of the shared MapObjects array, MoveMapObjects shifts it by the tick's scroll, and
 * the drawing and shadow loops then read it. Each object carries a stored screen box, Rect, which
 * both the culling here and the collision tests of the player and NPCs use, so it has to follow
 * every change of position. The floor is a single sprite, scrolled separately by the same amounts.
 */
#include "world/MapObjects.h"

#include "engine/Draw.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "game/Weather.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/World.h"

#include <algorithm>

int MapObjectCount = 0;

namespace {

constexpr plat::TColor kSolidOutline = 0x4080FF;
constexpr plat::TColor kOpenOutline = 0xFF;
constexpr int kGridAlpha = 255;

int PatternCountOf(const TSprite& sprite) {
    return sprite.Image ? sprite.Image->PatternCount() : 0;
}

// A grid object's box is (pattern count − Columns) rows high, not count div Columns: the two
// agree only for four patterns in two columns, and the solid boxes are measured by the first.
plat::TRect MapObjectRect(const TSprite& object) {
    const int x = plat::TruncTo32(object.X);
    const int y = plat::TruncTo32(object.Y);
    const int columns = object.LastPattern;
    // For a map object LastPattern holds the grid's column count, and 0 means a single picture one
    // pattern in size.
    if (columns == 0) return ScaledBounds(x, y, object.PatternWidth, object.PatternHeight, Zoom);
    const int width = plat::Wrap32(std::int64_t{columns} * object.PatternWidth);
    // Computed in 64 bits and then wrapped to 32. Without an image the count is 0, but the pattern
    // height is 0 too, so the box stays flat.
    const int height = plat::Wrap32((std::int64_t{PatternCountOf(object)} - columns) * object.PatternHeight);
    return ScaledBounds(x, y, width, height, Zoom);
}

// The loops index the array unchecked, so the count is held within its slots; a negative count
// visits nothing.
int VisitedMapObjects() {
    return std::clamp(MapObjectCount, 0, kMaxMapObjects);
}

// Speed is no motion here: AddMapObject stores its castsShadow argument in it.
bool CastsShadow(const TSprite& object) {
    return object.Active && object.Speed != 0;
}

// The shadow pushed away from the player by up to a third of the pattern size.
plat::TPoint ShadowAwayFromPlayer(const TSprite& object) {
    const int heading = HeadingFromCentre(object.X, object.Y);
    // Subtracting 64, a quarter of the 256-step circle, turns a heading with 0 up into an angle
    // for cosine and sine: heading 0 gives −64, cosine 0 and sine −1, so the shadow moves straight
    // up.
    const int d = DegToAngle256(heading) - 64;
    return {
        plat::TruncTo32(object.X + static_cast<long double>(plat::Cos256(d)) * object.PatternWidth / 3.3L),
        plat::TruncTo32(object.Y + static_cast<long double>(plat::Sin256(d)) * object.PatternHeight / 3.3L)};
}

// By day every shadow falls down and to the right.
plat::TPoint ShadowByDaylight(const TSprite& object) {
    return {plat::TruncTo32(object.X + object.PatternWidth / 3.3L),
            plat::TruncTo32(object.Y + object.PatternHeight / 3.3L)};
}

// One pattern in size even for a grid, matching what DrawShadow draws.
plat::TRect ShadowBox(const TSprite& object, plat::TPoint at) {
    return ScaledBounds(at.X, at.Y, object.PatternWidth, object.PatternHeight, Zoom);
}

void DrawShadow(const TSprite& object, plat::TPoint at, int alpha) {
    DrawRotatedShadow(object.Image, at.X, at.Y, object.PatternWidth, object.PatternHeight, 0, alpha, 0, Zoom);
}

int ShadowAlpha() {
    // Darkness 0 gives 120, 90 gives 60, and from 180 up the shadow is fully transparent.
    const int alpha = 120 - static_cast<int>(plat::Round(Darkness / 1.5L));
    return alpha <= 1 ? 0 : alpha;
}

} // namespace

void AddMapObject(plat::TAGFImage* image, int x, int y, int columns, int castsShadow, std::uint8_t solid) {
    const int slot = FreeSlot(MapObjects);
    // Slots count from 1, so 0 means none is free and the object is dropped silently.
    if (slot == 0) return;
    TSprite& object = MapObjects[slot];
    object.Active = true;
    object.Flag = solid;
    object.Image = image;
    object.LastPattern = columns;
    object.Speed = castsShadow;
    object.X = x;
    object.Y = y;
    object.PatternWidth = image ? image->PatternWidth() : 0;
    object.PatternHeight = image ? image->PatternHeight() : 0;
    // Must come last, as the box is computed from the position, columns, image and pattern sizes
    // set above.
    object.Rect = MapObjectRect(object);
}

void MoveMapObjects() {
    for (int i = 1; i <= VisitedMapObjects(); ++i) {
        TSprite& object = MapObjects[i];
        if (!object.Active) continue;
        object.X += ScrollDX;
        object.Y += ScrollDY;
        object.Rect = MapObjectRect(object);
    }
}

void DrawMapObjects() {
    for (int i = 1; i <= VisitedMapObjects(); ++i) {
        const TSprite& object = MapObjects[i];
        if (!object.Active || !RectOnScreen(object.Rect)) continue;
        const int x = plat::TruncTo32(object.X);
        const int y = plat::TruncTo32(object.Y);
        if (object.LastPattern == 0) {
            DrawImage(object.Image, x, y, 0, Zoom);
        } else {
            DrawPatternGrid(object.Image, object.LastPattern, x, y, kGridAlpha, Zoom);
        }
        if (DevCollisions && PowerDraw)
            PowerDraw->WireRect(object.Rect, object.Flag != 0 ? kSolidOutline : kOpenOutline, kEffectCopy);
    }
}

void SetFloorImage(plat::TAGFImage* image, int tilesX, int tilesY) {
    if (Floor.Active) return;
    const int pw = image ? image->PatternWidth() : 0;
    const int ph = image ? image->PatternHeight() : 0;
    Floor.Active = true;
    Floor.Image = image;
    FloorTilesX = tilesX;
    FloorTilesY = tilesY;
    // Centres the floor; one larger than the screen starts at a negative corner. On a screen 800
    // wide, 20 tiles of 64 give (800 − 1280) / 2 = −240.
    Floor.X = plat::Wrap32(ScreenWidth - std::int64_t{tilesX} * pw) / 2;
    Floor.Y = plat::Wrap32(ScreenHeight - std::int64_t{tilesY} * ph) / 2;
    Floor.PatternWidth = pw;
    Floor.PatternHeight = ph;
}

void ScrollFloor() {
    Floor.X += ScrollDX;
    Floor.Y += ScrollDY;
}

// Zoomed tiles reach 2 pixels further left and up, so no seam shows between them.
void DrawFloor() {
    if (MapBackground < 0) return;
    const int overlap = Zoom == 1.0L ? 0 : 2;
    // Rows are passed before columns.
    DrawTiledCulled(Floor.Image, plat::TruncTo32(Floor.X), plat::TruncTo32(Floor.Y), FloorTilesY, FloorTilesX,
                    kEffectBlend, overlap, Zoom);
}

void DrawObjectShadows() {
    const int alpha = ShadowAlpha();
    const bool daylight = LightPhase == 3;
    for (int i = 1; i <= VisitedMapObjects(); ++i) {
        const TSprite& object = MapObjects[i];
        if (!CastsShadow(object)) continue;
        const plat::TPoint at = daylight ? ShadowByDaylight(object) : ShadowAwayFromPlayer(object);
        // Culled by the shadow's own box, since a shadow can reach the screen while its object is
        // outside it.
        if (RectOnScreen(ShadowBox(object, at))) DrawShadow(object, at, alpha);
    }
}

// Only the objects near the player throw a shadow from the muzzle flash.
void DrawFlashShadows() {
    const int alpha = LightPhase == 2 ? 40 : 100;
    // Unzoomed, this square spans 275..525 by 175..425, centred on the player at (400, 300). The
    // shadow has to touch it, not the object.
    const plat::TRect nearPlayer = ScaledBounds(275, 175, 250, 250, Zoom);
    for (int i = 1; i <= VisitedMapObjects(); ++i) {
        const TSprite& object = MapObjects[i];
        if (!CastsShadow(object)) continue;
        const plat::TPoint at = ShadowAwayFromPlayer(object);
        if (RectsOverlap(ShadowBox(object, at), nearPlayer)) DrawShadow(object, at, alpha);
    }
}

// Slots and floor keep their contents; a count of 0 just makes the loops skip every object.
void ResetMapObjects() {
    MapObjectCount = 0;
}
