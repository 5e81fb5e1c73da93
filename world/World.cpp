/*
 * Holds the state the world's entities share and fixes the order in which one tick moves them and
 * one frame draws them. UpdateWorld first shifts scenery and friends by the tick's scroll and
 * tests the player against them; a blocked move goes through TakeBackScroll, which undoes that
 * shift. What is left of the scroll then feeds the world offset and carries the remains and shots.
 * DrawWorld paints the same sprite families from the ground up. The small geometry helpers turn
 * headings into pixel steps and positions into screen boxes for the other world modules.
 */
#include "world/World.h"

#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/Allies.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/GroundItems.h"
#include "world/MapObjects.h"
#include "world/NPCs.h"
#include "world/Player.h"
#include "world/Remains.h"
#include "world/Shots.h"

#include <cmath>
#include <numbers>

// Slots count from 1. FreeSlot answers 0 for a full family, so slot 0 must never hold an entity.
TFamily<kMaxEffects> Effects;
TFamily<kMaxGroundItems> GroundItems;
TFamily<kMaxCorpses> Corpses;
TFamily<kMaxCasings> Casings;
TFamily<kMaxMeat> Meat;
TFamily<kMaxBloodLabels> BloodLabels;
TFamily<kMaxMapObjects> MapObjects;
TFamily<kMaxBullets> Bullets;
TFamily<kMaxPlasma> Plasma;
TFamily<kMaxNPCs> NPCs;
TFamily<kMaxAllies> Allies;
TFamily<kMaxEnemies> Enemies;

// Each ring picks the slot its family gives up when full, so it starts at 1, the first usable
// slot.
int EffectRing = 1;
int GroundItemRing = 1;
int CorpseRing = 1;
int CasingRing = 1;
int MeatRing = 1;
int BloodLabelRing = 1;
int BulletRing = 1;
int PlasmaRing = 1;

// These arrays run parallel to the families: entry i belongs to slot i. Freeing a slot leaves its
// entry behind, so an entry means something only while the sprite is active.
TKindArray<kMaxEffects> EffectKind;
TKindArray<kMaxBullets> BulletOwner;
TKindArray<50> PlasmaOwner;
TKindArray<kMaxNPCs> NPCKind;
TKindArray<kMaxAllies> AllyKind;
std::array<TEnemyKind, kMaxEnemies + 1> EnemyKind;
std::array<std::int32_t, kMaxEnemies + 1> EnemyState{};
std::array<std::int32_t, kMaxEnemies + 1> EnemyHomeTimer{};
std::array<std::int32_t, kMaxEnemies + 1> EnemyTurnTimer{};
std::array<bool, kMaxEnemies + 1> EnemyFled{};

TSprite Player;
TSprite GunFire;
TSprite Floor;
int FloorTilesX = 0;
int FloorTilesY = 0;

int HitCooldown = 0;
int WeaponType = 0;
int Energy = 0;
int Armor = 0;

// The scroll is the shift added to sprites this tick; the offset sums it with the opposite sign,
// so a scroll of -5 raises the offset by 5.
int ScrollDX = 0;
int ScrollDY = 0;
int WorldOffsetX = 0;
int WorldOffsetY = 0;

bool SecondFloor = false;
bool DevCollisions = false;

// "Неверный" in Windows-1251, the code page of the log's text.
#define ZEN_INVALID "\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE9"
// The prefix must stay a separate literal. Written in one piece, the last escape \xE9 would also
// swallow the E of EffectTyp, which is a hex digit.
const std::string kErrorEffectType = ZEN_INVALID "EffectTyp";
const std::string kErrorCorpseType = ZEN_INVALID "CorpseTyp";
const std::string kErrorBloodLabelType = ZEN_INVALID "BloodLabelTyp";
const std::string kErrorPlayerCollideType = ZEN_INVALID " PlColTyp";
const std::string kErrorEnemyType = ZEN_INVALID " EnemyTyp";
const std::string kErrorEnemyCollideType = ZEN_INVALID " EnemyColStyp";
#undef ZEN_INVALID

namespace {

constexpr plat::TColor kTriggerOutline = 0xC08000;
constexpr plat::TColor kWallOutline = 0x4080FF;

template <std::size_t S> void ClearActive(std::array<TSprite, S>& family) {
    for (TSprite& sprite : family) sprite.Active = false;
}

// Steps 1 to 7: what moves before the player is tested against the world.
void MoveSceneryAndFriends() {
    AnimatePlayer();
    if (RainOn && !TradeOpen) UpdateRain(RainIntensity);
    MoveMapObjects();
    MoveNPCs(false);
    MoveAllies(false);
    ShiftWalls();
    // Has to come last: a blocked move replays the movers above with the scroll negated, which
    // only cancels out if they have already run.
    CheckPlayerCollisions();
}

// Steps 12 to 21: shots and debris after the triggers, the enemies last so they test the shots
// where the shots now are.
void MoveTransientFamilies() {
    MoveShellCasings();
    MovePlasma();
    MoveBloodLabels();
    MoveEffects();
    MoveGroundItems();
    // Runs after the blood labels and effects have moved, because a flying chunk adds both at its
    // already scrolled position; moved afterwards, they would be scrolled twice in one tick.
    MoveMeat();
    MoveCorpses();
    ScrollFloor();
    MoveBullets();
    MoveEnemies();
}

void DrawGroundLayers() {
    DrawShellCasings();
    DrawBloodLabels();
    DrawCorpses();
    DrawMeat();
    DrawGroundItems();
}

void DrawShadows() {
    if (!AlphaEffects || SecondFloor) return;
    DrawObjectShadows();
    if (GunFire.Active) DrawFlashShadows();
}

void OutlineZone(int x, int y, int width, int height, plat::TColor color) {
    PowerDraw->WireRect(ScaledBounds(x, y, width, height, Zoom), color, kEffectCopy);
}

} // namespace

plat::TRect SpriteBox(const TSprite& sprite, int width, int height) {
    return ScaledBounds(plat::TruncTo32(sprite.X), plat::TruncTo32(sprite.Y), width, height, Zoom);
}

// Shrinks the part of a family that is recycled as EffectsAmount grows: a capacity of 100 at
// amount 3 gives 33. Amounts below 1 count as 1, which also avoids dividing by zero.
int DetailRingLimit(int capacity) {
    return capacity / (EffectsAmount >= 1 ? EffectsAmount : 1);
}

// A full turn is 256 and 0 points up, so a quarter turn of 64 is taken off to suit cosine and sine
// with y growing downwards. Heading 32 with step 10 gives about 7.07 each way, cut towards zero to
// (7, -7).
plat::TPoint StepByAngle256(int angle256, int step) {
    const int a = angle256 - 64;
    return {static_cast<std::int32_t>(plat::Trunc(plat::Cos256(a) * step)),
            static_cast<std::int32_t>(plat::Trunc(plat::Sin256(a) * step))};
}

plat::TPoint StepByHeading(int angle, int step) {
    return StepByAngle256(DegToAngle256(angle), step);
}

// Adding 90 moves zero from right to up, so the point (500, 300) gives 90. Results run from -90 to
// 270 and are not brought into 0 to 359; the centre itself also gives 90.
int HeadingFromCentre(double x, double y) {
    const long double degrees =
        std::atan2(static_cast<long double>(y - 300), static_cast<long double>(x - 400)) * 180 /
        std::numbers::pi_v<long double>;
    return static_cast<int>(plat::Trunc(degrees)) + 90;
}

void UpdateWorld() {
    // Must precede the offset update: a blocked move zeroes the scroll in here, so the offset
    // stays put and the families moved later stand still with the scenery.
    MoveSceneryAndFriends();
    // A wild scroll wraps the offset: 32-bit, wrapping on overflow.
    WorldOffsetX = plat::SubWrap(WorldOffsetX, ScrollDX);
    WorldOffsetY = plat::SubWrap(WorldOffsetY, ScrollDY);
    ShiftTriggers();
    CheckTriggers();
    UpdateGunFire();
    MoveTransientFamilies();
}

// Replays the scenery movers with the opposite scroll, so a shift of 5 is followed by one of -5. A
// second call in the same tick finds the scroll at zero and shifts nothing more.
void TakeBackScroll() {
    Player.X = Player.LastX;
    Player.Y = Player.LastY;
    ScrollDX = -ScrollDX;
    ScrollDY = -ScrollDY;
    MoveMapObjects();
    MoveNPCs(true);
    MoveAllies(true);
    ShiftWalls();
    // Cleared only after the replay, which needs the negated values; left set, they would drag the
    // offset and the remaining families backwards.
    ScrollDX = 0;
    ScrollDY = 0;
}

// Later calls paint over earlier ones. With SecondFloor set the map objects go straight onto the
// floor, beneath the remains; otherwise they cover both remains and shadows.
void DrawWorld() {
    DrawFloor();
    if (SecondFloor) DrawMapObjects();
    DrawGroundLayers();
    DrawShadows();
    if (!SecondFloor) DrawMapObjects();
    DrawEnemies();
    DrawNPCs();
    DrawAllies();
    DrawBullets();
    DrawGunFire();
    DrawPlasma();
    DrawPlayer();
    DrawEffects();
    if (DevCollisions) DrawDebugObstacles();
}

void DrawDebugObstacles() {
    if (!PowerDraw) return;
    for (int i = 1; i <= kMaxTriggers; ++i) {
        const TTriggerRec& t = Triggers[i];
        if (t.Active != 0) OutlineZone(t.X, t.Y, t.Width, t.Height, kTriggerOutline);
    }
    for (int i = 1; i <= kMaxWalls; ++i) {
        const TWallRec& w = Walls[i];
        if (w.Active != 0) OutlineZone(w.X, w.Y, w.Width, w.Height, kWallOutline);
    }
}

// Frees slots by clearing Active alone, so images, kinds and the player's weapon, energy and armor
// survive. ResetWorldState is the one that wipes those too.
void ResetWorld() {
    WorldOffsetX = WorldOffsetY = 0;
    ScrollDX = ScrollDY = 0;
    Player.X = Player.Y = 0.0;
    Player.LastX = Player.LastY = 0;
    BloodLabelRing = EffectRing = CasingRing = MeatRing = CorpseRing = BulletRing = PlasmaRing =
        GroundItemRing = 1;
    ClearActive(Effects);
    ClearActive(GroundItems);
    ClearActive(Casings);
    ClearActive(MapObjects);
    ClearActive(Bullets);
    ClearActive(Enemies);
    ClearActive(BloodLabels);
    ClearActive(Corpses);
    ClearActive(Meat);
    ClearActive(Plasma);
    ClearActive(NPCs);
    ClearActive(Allies);
    Player.Active = false;
    Floor.Active = false;
    GunFire.Active = false;
}

// Overwriting whole records releases no pictures, since a sprite only borrows its image from the
// list that owns it.
void ResetWorldState() {
    Effects.fill(TSprite());
    GroundItems.fill(TSprite());
    Corpses.fill(TSprite());
    Casings.fill(TSprite());
    Meat.fill(TSprite());
    BloodLabels.fill(TSprite());
    MapObjects.fill(TSprite());
    Bullets.fill(TSprite());
    Plasma.fill(TSprite());
    NPCs.fill(TSprite());
    Allies.fill(TSprite());
    Enemies.fill(TSprite());
    EffectRing = GroundItemRing = CorpseRing = CasingRing = MeatRing = BloodLabelRing = BulletRing =
        PlasmaRing = 1;
    EffectKind.fill(std::string());
    BulletOwner.fill(std::string());
    PlasmaOwner.fill(std::string());
    NPCKind.fill(std::string());
    AllyKind.fill(std::string());
    EnemyKind.fill(TEnemyKind());
    EnemyState.fill(0);
    EnemyHomeTimer.fill(0);
    EnemyTurnTimer.fill(0);
    EnemyFled.fill(false);
    Player = TSprite();
    GunFire = TSprite();
    Floor = TSprite();
    FloorTilesX = FloorTilesY = 0;
    HitCooldown = WeaponType = Energy = Armor = 0;
    ScrollDX = ScrollDY = WorldOffsetX = WorldOffsetY = 0;
    SecondFloor = false;
    DevCollisions = false;
}
