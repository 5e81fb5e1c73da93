#include "character/Experience.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Utils.h"
#include "game/MapLoader.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/GroundItems.h"
#include "world/MapObjects.h"
#include "world/Remains.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

namespace {

constexpr int kBloodSpurts = 31;
constexpr int kBeamHitEvery = 10;

bool IsBeamWeapon() {
    return WeaponType == 10 || WeaponType == 13 || WeaponType == 16;
}

bool IsBulletSlot(int j) {
    return j >= 1 && j <= kMaxBullets;
}

bool IsPlasmaSlot(int j) {
    return j >= 1 && j <= kMaxPlasma;
}

// Beam weapons hit on the first contact and then every tenth tick a beam stays on the enemy.
void TestPlasma(int i, int j) {
    TSprite& enemy = Enemies[i];
    if (!IsBeamWeapon()) {
        EnemyHit(i, j, "plasma", true);
    } else if (enemy.Extra >= kBeamHitEvery) {
        enemy.Extra = 0;
        EnemyHit(i, j, "plasma", true);
    }
    enemy.Extra = plat::AddWrap(enemy.Extra, 1);
}

bool TouchesWall(const TSprite& enemy) {
    for (int n = 1; n <= kMaxWalls; ++n) {
        const TWallRec& wall = Walls[n];
        if (wall.Active != 0 &&
            RectsOverlap(enemy.Rect, ScaledBounds(wall.X, wall.Y, wall.Width, wall.Height, Zoom)))
            return true;
    }
    return false;
}

bool TouchesSolidObject(const TSprite& enemy) {
    const int count = std::clamp(MapObjectCount, 0, kMaxMapObjects);
    for (int n = 1; n <= count; ++n) {
        const TSprite& object = MapObjects[n];
        if (object.Active && object.Flag != 0 && RectsOverlap(enemy.Rect, object.Rect)) return true;
    }
    return false;
}

// An obstacle turns the enemy round and puts it back where it stood before its own step.
void Bounce(int i) {
    TSprite& enemy = Enemies[i];
    enemy.Flag = 0;
    EnemyTurnTimer[i] = plat::Random(50) + 60;
    enemy.Angle = RandomMultiple(360, 10);
    enemy.X = plat::AddWrap(enemy.LastX, ScrollDX);
    enemy.Y = plat::AddWrap(enemy.LastY, ScrollDY);
}

// Incendiary bullets and beams fly on through the enemy; everything else is spent on it.
void SpendShot(const std::string& collider, int j) {
    if (collider == "bullet" && IsBulletSlot(j) && Bullets[j].Level == 0) Bullets[j].Active = false;
    if (collider == "plasma" && IsPlasmaSlot(j) && Plasma[j].Level != 0) Plasma[j].Active = false;
}

// A badly hurt enemy may run once, faster and with some life back; otherwise it may start
// homing on the player. The five-way draw happens only for the badly hurt, the three-way
// draw whenever the enemy does not run.
void FleeOrHome(int i) {
    TSprite& enemy = Enemies[i];
    const int damage = WeaponDamage();
    if (enemy.Life < plat::Round(damage * 1.5L) && plat::Random(5) == 3 && !EnemyFled[i]) {
        EnemyFled[i] = true;
        EnemyTurnTimer[i] = plat::Random(200) + 150;
        enemy.Speed = plat::Wrap32(plat::Round(enemy.Speed * 1.2L));
        enemy.Life = plat::AddWrap(enemy.Life, WeaponDamage());
        enemy.Flag = 0;
        enemy.Angle = HeadingFromPlayer(enemy, 90);
        return;
    }
    if (plat::Random(3) == 2 && !EnemyFled[i]) enemy.Flag = 1;
}

// A failing spurt or decal never keeps the rest of the blood from showing.
template <typename Add> void IgnoringFailures(Add add) {
    try {
        add();
    } catch (const std::exception&) {
    }
}

void Bleed(const TSprite& enemy) {
    const int x = plat::TruncTo32(enemy.X);
    const int y = plat::TruncTo32(enemy.Y);
    for (int n = 0; n < kBloodSpurts; ++n)
        IgnoringFailures([&] {
            const int dx = plat::Random(enemy.PatternWidth);
            const int dy = plat::Random(enemy.PatternHeight);
            AddEffect("blood", plat::AddWrap(x, dx), plat::AddWrap(y, dy));
        });
    IgnoringFailures([&] {
        const int dx = plat::Random(enemy.PatternWidth / 2);
        const int dy = plat::Random(enemy.PatternHeight / 2);
        AddBloodLabel(0, plat::AddWrap(x, dx), plat::AddWrap(y, dy));
    });
}

// What each kind leaves where it died, in the order the steps run.
struct TDeathRow {
    std::string_view Kind;
    int MeatChunks;
    int MeatOffset;
    int CorpseOffsetX; // with Corpse set
    bool Corpse;
    std::string_view Explosion; // empty: none; else after a large blood decal
    std::string_view Sound;
};

constexpr std::array<TDeathRow, 9> kDeaths{{
    {"bug", 5, 21, 0, true, "", "Bug_death"},
    {"brut", 7, 28, 0, false, "bigexplo", "Brut_death"},
    {"slith", 7, 28, 0, false, "explo", "Slith_death"},
    {"krall", 0, 0, 0, true, "", "krall_death"},
    {"bull", 0, 0, -70, true, "", "bull_death"},
    {"skardg", 0, 0, 0, true, "", "skardg_death"},
    {"lyagush", 0, 0, 0, true, "", "lyagush_death"},
    {"fly", 0, 0, 0, true, "", "fly_death"},
    {"nightfly", 0, 0, 0, true, "", "nightfly_death"},
}};

void LeaveRemains(const TSprite& enemy, const TDeathRow& row) {
    const int x = plat::TruncTo32(enemy.X);
    const int y = plat::TruncTo32(enemy.Y);
    for (int n = 0; n < row.MeatChunks; ++n)
        AddMeat(plat::AddWrap(x, row.MeatOffset), plat::AddWrap(y, row.MeatOffset));
    if (row.Corpse)
        AddCorpse(std::string(row.Kind), plat::AddWrap(x, row.CorpseOffsetX), y, enemy.Angle, enemy.Level);
    if (!row.Explosion.empty()) {
        AddBloodLabel(1, plat::AddWrap(x, 7), plat::AddWrap(y, 7));
        AddEffect(std::string(row.Explosion), x, y);
    }
    PlaySound(std::string(row.Sound));
}

void Die(int i, int j, const std::string& collider, bool damaging) {
    TSprite& enemy = Enemies[i];
    enemy.Active = false;
    const std::string kind = LowerAscii(EnemyKind[i]);
    for (const TDeathRow& row : kDeaths)
        if (row.Kind == kind) LeaveRemains(enemy, row);
    if (KillCreditsCharacter(j, collider, damaging)) AwardKill(kind, enemy.Level);
    DropItem(plat::TruncTo32(enemy.X + enemy.PatternWidth / 2),
             plat::TruncTo32(enemy.Y + enemy.PatternHeight / 2), enemy.Level, "", -1);
}

} // namespace

// Shots come first, so an enemy hit and pushed against a wall in one tick takes the hit and
// then the bounce; one obstacle ends the test.
void CheckEnemyCollisions(int i) {
    const TSprite& enemy = Enemies[i];
    for (int j = 1; j <= kMaxBullets; ++j)
        if (Bullets[j].Active && BulletOwner[j] != "brut" && RectsOverlap(enemy.Rect, Bullets[j].Rect))
            EnemyHit(i, j, "bullet", true);
    for (int j = 1; j <= kMaxPlasma; ++j)
        if (Plasma[j].Active && RectsOverlap(enemy.Rect, Plasma[j].Rect) && PlasmaOwner[j] != "slith")
            TestPlasma(i, j);
    if (TouchesWall(enemy) || TouchesSolidObject(enemy)) EnemyHit(i, 0, "mapobject", true);
}

void EnemyHit(int i, int shotIndex, const std::string& collider, bool damaging) {
    TSprite& enemy = Enemies[i];
    if (!enemy.Active) return;
    const std::string lower = LowerAscii(collider);
    if (lower != "mapobject" && lower != "bullet" && lower != "plasma") {
        InternalError(kErrorEnemyCollideType);
        return;
    }
    if (lower == "mapobject") {
        Bounce(i);
        return;
    }
    if (lower == "plasma" && IsPlasmaSlot(shotIndex) && Plasma[shotIndex].Level == 0) {
        const TSprite& shot = Plasma[shotIndex];
        AddEffect("electro", plat::TruncTo32(shot.X - 22), plat::TruncTo32(shot.Y - 23));
    }
    if (damaging) SpendShot(lower, shotIndex);
    if (EnemyState[i] < 2) EnemyState[i] = 2;
    if (damaging) enemy.Life = plat::SubWrap(enemy.Life, WeaponDamage());
    FleeOrHome(i);
    Bleed(enemy);
    if (enemy.Life > 0)
        PlaySound("Hit");
    else
        Die(i, shotIndex, lower, damaging);
}

bool KillCreditsCharacter(int shotIndex, const std::string& collider, bool damaging) {
    return !(damaging && LowerAscii(collider) == "bullet" && IsBulletSlot(shotIndex) &&
             BulletOwner[shotIndex] == "npc");
}
