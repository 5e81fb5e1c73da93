#include "character/Skills.h"

#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/Player.h"
#include "world/Remains.h"
#include "world/Shots.h"
#include "world/World.h"

#include <exception>

bool RageOn = false;
std::int32_t RageTimer = 0;
std::int32_t RageBonus = 0;
bool WeaponPowerUpOn = false;
std::int32_t WeaponPowerUpTimer = 0;
bool MonstersFallbackOn = false;
std::int32_t MonstersFallbackTimer = 0;
bool EnergyShieldOn = false;
std::int32_t EnergyShieldTimer = 0;
bool MindStormOn = false;
std::int32_t MindStormTimer = 0;
std::int32_t RailEyesTicks = 0;
std::array<plat::TPoint, kRailEyesPoints> RailEyesBeam{};
std::int32_t FlamingCursorCharge = 0;

namespace {

constexpr int kScreenCentreX = 400;
constexpr int kScreenCentreY = 300;
constexpr int kArmageddonBlasts = 100;
constexpr plat::TColor kFireBulletsFlash = 0x0FFFFFFF;
constexpr plat::TColor kFireBulletsLight = 0x0072CDFE;

void AddToAttributes(std::int32_t amount) {
    for (std::int32_t* stat : {&Strength, &Dexterity, &Accuracy, &Intelligence, &Vitality})
        *stat = plat::AddWrap(*stat, amount);
}

std::int32_t Level(int skill) {
    return SkillLevels[static_cast<std::size_t>(skill)];
}

std::int32_t Lin(std::int32_t k, std::int32_t n, std::int32_t b) {
    return plat::AddWrap(plat::MulWrap(k, n), b);
}

void Spend(std::int32_t cost) {
    Energy = plat::SubWrap(Energy, cost);
}

// A timed skill cannot be cast again while it runs; the cast restarts its clock. Rage raises
// the attributes between the wave and the payment.
void StartTimed(bool& on, std::int32_t& timer, const char* wave, std::int32_t cost,
                bool raisesAttributes = false) {
    timer = 0;
    on = true;
    PlaySound(wave);
    if (raisesAttributes) RaiseRage(Level(kSkillRage));
    Spend(cost);
}

bool HasCast(int skill) {
    switch (skill) {
    case kSkillRage:
    case kSkillWeaponPowerUp:
    case kSkillMonstersFallback:
    case kSkillFireBullets:
    case kSkillMindStorm:
    case kSkillPlasmaExplosion:
    case kSkillEnergyShield:
    case kSkillRailEyes:
    case kSkillArmageddon:
        return true;
    default:
        return false;
    }
}

// The spells take their own damage off and let the enemy's hit routine do the rest: its
// reaction, death, loot and kill credit, without weapon damage of its own.
void HurtEnemy(int i, std::int32_t damage) {
    Enemies[static_cast<std::size_t>(i)].Life =
        plat::SubWrap(Enemies[static_cast<std::size_t>(i)].Life, damage);
    EnemyHit(i, 1, "bullet", false);
}

template <typename Hit> void HurtEnemiesWhere(std::int32_t damage, Hit hit) {
    for (int i = 1; i <= kMaxEnemies; ++i) {
        const TSprite& enemy = Enemies[static_cast<std::size_t>(i)];
        if (enemy.Active && hit(enemy.Rect)) HurtEnemy(i, damage);
    }
}

// A point on the circle of the given radius about the centre, along a heading in degrees.
plat::TPoint FromCentre(int heading, int radius) {
    const int a = DegToAngle256(heading) - 64;
    return {
        kScreenCentreX + static_cast<int>(plat::Trunc(plat::Cos256(a) * static_cast<long double>(radius))),
        kScreenCentreY + static_cast<int>(plat::Trunc(plat::Sin256(a) * static_cast<long double>(radius)))};
}

// The energy is paid and the flash shown even when the bullet or its casing cannot be added.
void CastFireBullets(std::int32_t n, std::int32_t cost) {
    Spend(cost);
    PlaySound("mp5");
    try {
        const int speed = WeaponProjectileSpeed();
        const int deviation = WeaponSpread();
        const int facing = Player.Angle;
        const plat::TPoint muzzle = FromCentre(plat::AddWrap(facing, 22), 68);
        AddBullet(muzzle.X, muzzle.Y, plat::AddWrap(facing, deviation), speed, "player", Lin(5, n, 30), 1);
        const plat::TPoint casing = FromCentre(plat::AddWrap(facing, 25), 30);
        AddShellCasing(casing.X, casing.Y, facing);
    } catch (const std::exception&) {
    }
    StartGunFire(kFireBulletsFlash, kFireBulletsLight);
}

int RoundToInt(long double v) {
    return static_cast<int>(plat::Round(v));
}

void CastPlasmaExplosion(std::int32_t n, std::int32_t cost) {
    const long double z = Zoom;
    const int left = RoundToInt(MousePos.X - 32 * z);
    const int top = RoundToInt(MousePos.Y - 32 * z);
    AddEffect("plasmaexplo", left, top);
    PlaySound("mstorm");
    Spend(cost);
    const int side = RoundToInt(64 * z);
    const plat::TRect square = plat::Bounds(left, top, side, side);
    HurtEnemiesWhere(Lin(50, n, 100), [&](const plat::TRect& r) { return RectsOverlap(r, square); });
}

// The beam runs from the centre to the mouse, and two more lines from the centre to the other
// corners of the quarter's rectangle.
void SetRailBeam(const plat::TRect& r) {
    const plat::TPoint centre{kScreenCentreX, kScreenCentreY};
    RailEyesBeam[0] = centre;
    RailEyesBeam[1] = MousePos;
    RailEyesBeam[2] = centre;
    RailEyesBeam[4] = centre;
    const bool left = MousePos.X < kScreenCentreX;
    const bool up = MousePos.Y < kScreenCentreY;
    if (left != up) {
        RailEyesBeam[5] = {r.Left, r.Top};
        RailEyesBeam[3] = {r.Right, r.Bottom};
    } else if (left) {
        RailEyesBeam[5] = {r.Left, kScreenCentreY};
        RailEyesBeam[3] = {kScreenCentreX, r.Top};
    } else {
        RailEyesBeam[5] = {r.Right, kScreenCentreY};
        RailEyesBeam[3] = {kScreenCentreX, r.Bottom};
    }
}

void CastRailEyes(std::int32_t n, std::int32_t cost) {
    PlaySound("rail");
    Spend(cost);
    const plat::TRect r = RailQuadrantRect();
    SetRailBeam(r);
    RailEyesTicks = 1;
    // Aimed along the centre's row or column the beam is a line: what straddles it overlaps.
    // On the centre itself it is a point, and the player standing there is all it would cross.
    if (MousePos.X == kScreenCentreX && MousePos.Y == kScreenCentreY) return;
    HurtEnemiesWhere(Lin(100, n, 50),
                     [&](const plat::TRect& e) { return RectOnScreen(e) && RectsOverlap(e, r); });
}

// The blasts are scattered over the whole screen, the row drawn before the column.
void CastArmageddon(std::int32_t n, std::int32_t cost) {
    PlaySound("explo");
    Spend(cost);
    HurtEnemiesWhere(Lin(150, n, 200), [](const plat::TRect& e) { return RectOnScreen(e); });
    for (int blast = 0; blast < kArmageddonBlasts; ++blast) {
        const int y = plat::Random(600);
        const int x = plat::Random(800);
        AddEffect("explo", x, y);
    }
    AddEffect("shield", 368, 268);
}

} // namespace

void RaiseRage(int level) {
    RageBonus = plat::AddWrap(plat::MulWrap(4, level), 4);
    AddToAttributes(RageBonus);
}

void LowerRage() {
    AddToAttributes(plat::SubWrap(0, RageBonus));
    RageBonus = 0;
}

void ResetSkills() {
    RageOn = WeaponPowerUpOn = MonstersFallbackOn = EnergyShieldOn = MindStormOn = false;
    RageBonus = 0;
    RageTimer = WeaponPowerUpTimer = MonstersFallbackTimer = EnergyShieldTimer = MindStormTimer = 0;
    RailEyesTicks = 0;
    RailEyesBeam.fill(plat::TPoint());
    FlamingCursorCharge = 0;
}

std::int32_t SkillEnergyCost(int skill) {
    if (!HasCast(skill)) return 0;
    const std::int32_t n = Level(skill);
    switch (skill) {
    case kSkillRage:
    case kSkillWeaponPowerUp:
        return Lin(5, n, 15);
    case kSkillMonstersFallback:
        return Lin(10, n, 10);
    case kSkillFireBullets:
        return n < 12 ? Lin(-3, n, 36) : 3;
    case kSkillMindStorm:
        return Lin(15, n, 15);
    case kSkillPlasmaExplosion:
        return Lin(25, n, 25);
    case kSkillEnergyShield:
        return Lin(50, n, 75);
    case kSkillRailEyes:
        return Lin(25, n, 50);
    case kSkillArmageddon:
        return Lin(50, n, 150);
    default:
        return 0;
    }
}

plat::TRect RailQuadrantRect() {
    const int x = MousePos.X;
    const int y = MousePos.Y;
    const int left = x < kScreenCentreX ? x : kScreenCentreX;
    const int top = y < kScreenCentreY ? y : kScreenCentreY;
    const int width = x < kScreenCentreX ? kScreenCentreX - x : x - kScreenCentreX;
    const int height = y < kScreenCentreY ? kScreenCentreY - y : y - kScreenCentreY;
    return plat::Bounds(left, top, width, height);
}

// A skill's level is not checked here: only a learned skill can be chosen, and a level the
// items took away since casts at its base values.
void CastActiveSkill() {
    const int skill = ActiveSkill;
    if (!HasCast(skill)) return;
    const std::int32_t cost = SkillEnergyCost(skill);
    if (Energy < cost) return;
    const std::int32_t n = Level(skill);
    switch (skill) {
    case kSkillRage:
        if (!RageOn) StartTimed(RageOn, RageTimer, "rage", cost, true);
        break;
    case kSkillWeaponPowerUp:
        if (!WeaponPowerUpOn) StartTimed(WeaponPowerUpOn, WeaponPowerUpTimer, "rage", cost);
        break;
    case kSkillMonstersFallback:
        if (!MonstersFallbackOn) StartTimed(MonstersFallbackOn, MonstersFallbackTimer, "rage", cost);
        break;
    case kSkillMindStorm:
        if (!MindStormOn) StartTimed(MindStormOn, MindStormTimer, "mstorm", cost);
        break;
    case kSkillEnergyShield:
        if (!EnergyShieldOn) StartTimed(EnergyShieldOn, EnergyShieldTimer, "mstorm", cost);
        break;
    case kSkillFireBullets:
        CastFireBullets(n, cost);
        break;
    case kSkillPlasmaExplosion:
        // The storm and the explosion share the caster's focus: none while the storm runs.
        if (!MindStormOn) CastPlasmaExplosion(n, cost);
        break;
    case kSkillRailEyes:
        CastRailEyes(n, cost);
        break;
    case kSkillArmageddon:
        CastArmageddon(n, cost);
        break;
    default:
        break;
    }
}
