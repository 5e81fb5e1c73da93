#include "world/Shots.h"

#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "game/Weather.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/Effects.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <algorithm>

TShotEffectMaker ShotEffect = AddEffect;

namespace {

constexpr int kMainTable = 1;
constexpr int kEffectsTable = 4;
constexpr int kTrailGrowth = 4;
constexpr int kTrailFull = 70; // grows while below, so it stops at 72
constexpr int kTrailStart = 7;
constexpr int kDaylight = 3;
constexpr int kBounceWeapon = 16;
constexpr plat::TColor kBulletLight = 0xB0FFFF;
constexpr plat::TColor kPlasmaLight = 0xE87400;
constexpr plat::TColor kBulletTint = 0x0FFFFFFF;
constexpr plat::TColor kCollisionOutline = 0xFF;

int Cut(long double v) {
    return static_cast<int>(plat::Trunc(v));
}

// A shot's box takes its width from the pattern height and its height from the pattern width,
// the same swap as the boxes of the world's other families.
plat::TRect ShotBox(const TSprite& shot) {
    return ScaledBounds(Cut(shot.X), Cut(shot.Y), shot.PatternHeight, shot.PatternWidth, Zoom);
}

void TakeImage(TSprite& shot, const char* name) {
    shot.Image = FindImage(kMainTable, name);
    shot.PatternWidth = shot.Image ? shot.Image->PatternWidth() : 0;
    shot.PatternHeight = shot.Image ? shot.Image->PatternHeight() : 0;
}

// The walls first, then the solid map objects; the first one that overlaps is the one hit.
bool HitsObstacle(const plat::TRect& box) {
    for (int w = 1; w <= kMaxWalls; ++w) {
        const TWallRec& wall = Walls[w];
        if (wall.Active != 0 &&
            RectsOverlap(ScaledBounds(wall.X, wall.Y, wall.Width, wall.Height, Zoom), box))
            return true;
    }
    const int objects = std::clamp(MapObjectCount, 0, kMaxMapObjects);
    for (int o = 1; o <= objects; ++o) {
        const TSprite& object = MapObjects[o];
        if (object.Active && RectsOverlap(object.Rect, box) && object.Flag != 0) return true;
    }
    return false;
}

// The off-screen test frees the shot, but its obstacle test still runs in the same tick, so a
// shot that leaves the screen against a wall still shows its sparks.
void LeaveIfOffScreen(TSprite& shot) {
    shot.Rect = ShotBox(shot);
    if (!RectOnScreen(shot.Rect)) shot.Active = false;
}

void MoveBullet(int i) {
    TSprite& b = Bullets[i];
    const int a = DegToAngle256(b.Angle);
    if (b.Extra < kTrailFull) b.Extra += kTrailGrowth;
    b.X = b.X + Cut(plat::Cos256(a - 64) * static_cast<long double>(b.Speed)) + ScrollDX;
    b.Y = b.Y + Cut(plat::Sin256(a - 64) * static_cast<long double>(b.Speed)) + ScrollDY;
    LeaveIfOffScreen(b);
    if (b.Level != 0) ShotEffect("fire", Cut(b.X - 32), Cut(b.Y - 32));
    CheckBulletMap(i);
}

void MovePlasmaShot(int i) {
    TSprite& p = Plasma[i];
    const int a = DegToAngle256(p.Angle);
    if (p.DelayCounter >= p.FrameDelay) {
        p.DelayCounter = 0;
        p.Pattern = p.Pattern == 0 ? 1 : 0;
    }
    p.DelayCounter = plat::AddWrap(p.DelayCounter, 1);
    // Two separate asks for the speed: under Power Gaiser each one costs its energy.
    const long double sx = WeaponProjectileSpeed();
    p.X = p.X + Cut(sx * plat::Cos256(a - 64)) + ScrollDX;
    const long double sy = WeaponProjectileSpeed();
    p.Y = p.Y + Cut(sy * plat::Sin256(a - 64)) + ScrollDY;
    LeaveIfOffScreen(p);
    CheckPlasmaMap(i);
}

// The streak runs back from the box's top-left corner and is not zoomed.
void DrawTrail(const TSprite& b) {
    const int a = DegToAngle256(b.Angle) - 64;
    const long double c = plat::Cos256(a);
    const long double s = plat::Sin256(a);
    PowerDraw->Line(Cut(b.Rect.Left - c * kTrailStart), Cut(b.Rect.Top - s * kTrailStart),
                    Cut(b.Rect.Left - c * b.Extra), Cut(b.Rect.Top - s * b.Extra), kBulletTint, 0, 1);
}

void OutlineIfDeveloper(const TSprite& shot) {
    if (DevCollisions) PowerDraw->WireRect(shot.Rect, kCollisionOutline, kEffectCopy);
}

bool ShownOnScreen(const TSprite& shot) {
    return shot.Active && RectOnScreen(shot.Rect);
}

// The light's picture is looked up once per frame, and only when a shot needs it.
class TLightImage {
public:
    explicit TLightImage(const char* name) : name_(name) {}
    const plat::TAGFImage* Get() {
        if (!looked_) image_ = FindImage(kEffectsTable, name_);
        looked_ = true;
        return image_;
    }

private:
    const char* name_;
    const plat::TAGFImage* image_ = nullptr;
    bool looked_ = false;
};

} // namespace

void AddBullet(int x, int y, int angle, int speed, const std::string& owner, int damage, int incendiary) {
    const int i = FreeSlot(Bullets);
    if (i == 0) {
        RecycleRingSlot(Bullets, BulletRing, kMaxBullets);
        AddBullet(x, y, angle, speed, owner, 0, 0);
        return;
    }
    TSprite& b = Bullets[i];
    b.Active = true;
    BulletOwner[i] = owner;
    b.Damage = damage;
    TakeImage(b, "Bullet");
    b.X = x;
    b.Y = y;
    b.Level = incendiary;
    b.Extra = 0;
    b.Speed = speed;
    b.Angle = angle;
    b.Rect = ShotBox(b);
}

void AddPlasma(int x, int y, int angle, const std::string& owner, int damage, int consumeOnHit) {
    const int i = FreeSlot(Plasma);
    if (i == 0) {
        RecycleRingSlot(Plasma, PlasmaRing, kMaxPlasma);
        AddPlasma(x, y, angle, owner, 0, 0);
        return;
    }
    TSprite& p = Plasma[i];
    p.Active = true;
    TakeImage(p, "Plasma");
    p.Pattern = 0;
    p.DelayCounter = 0;
    p.FrameDelay = 2;
    PlasmaOwner[i] = owner;
    p.Level = consumeOnHit;
    p.X = x;
    p.Y = y;
    p.Damage = damage;
    p.Angle = angle;
    p.Rect = ShotBox(p);
}

void MoveBullets() {
    for (int i = 1; i <= kMaxBullets; ++i)
        if (Bullets[i].Active) MoveBullet(i);
}

void CheckBulletMap(int shot) {
    if (HitsObstacle(Bullets[shot].Rect)) BulletHitWall(shot);
}

void BulletHitWall(int shot) {
    TSprite& b = Bullets[shot];
    b.Active = false;
    if (b.Level == 0)
        ShotEffect("iskry", Cut(b.X), Cut(b.Y));
    else
        ShotEffect("flame", Cut(b.X) - 30, Cut(b.Y) - 30);
}

void DrawBullets() {
    if (!PowerDraw) return;
    TLightImage light("lightsmall");
    for (int i = 1; i <= kMaxBullets; ++i) {
        const TSprite& b = Bullets[i];
        if (!ShownOnScreen(b)) continue;
        if (LightPhase != kDaylight && AlphaEffects)
            DrawImageAdd(light.Get(), Cut(b.X) - 25, Cut(b.Y) - 25, kBulletLight, Zoom);
        DrawRotated(b.Image, Cut(b.X), Cut(b.Y), 0, b.Angle, kBulletTint, Zoom);
        if (b.Level == 0) DrawTrail(b); // incendiary bullets burn instead of streaking
        OutlineIfDeveloper(b);
    }
}

void MovePlasma() {
    for (int i = 1; i <= kMaxPlasma; ++i)
        if (Plasma[i].Active) MovePlasmaShot(i);
}

void CheckPlasmaMap(int shot) {
    if (HitsObstacle(Plasma[shot].Rect)) PlasmaExplode(shot);
}

// The alien blaster's balls bounce off anything; the player's weapon decides for every plasma
// shot in the world, the enemies' too.
void PlasmaExplode(int shot) {
    TSprite& p = Plasma[shot];
    if (WeaponType == kBounceWeapon) {
        p.Angle = plat::Random(360);
        return;
    }
    p.Active = false;
    ShotEffect("blueexplo", Cut(p.X - 22), Cut(p.Y - 23));
}

// The glow shows whatever the time of day.
void DrawPlasma() {
    if (!PowerDraw) return;
    TLightImage light("light");
    for (int i = 1; i <= kMaxPlasma; ++i) {
        const TSprite& p = Plasma[i];
        if (!ShownOnScreen(p)) continue;
        if (AlphaEffects) DrawImageAdd(light.Get(), Cut(p.X) - 65, Cut(p.Y) - 65, kPlasmaLight, Zoom);
        DrawImage(p.Image, Cut(p.X), Cut(p.Y), p.Pattern, Zoom);
        OutlineIfDeveloper(p);
    }
}

void ResetShots() {
    ShotEffect = AddEffect;
}
