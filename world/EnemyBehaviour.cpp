// What an enemy does of its own in a tick: the skills that strike it, its attacks, its homing
// on the player and turning away from him, its step and its animation.
#include "character/GameConst.h"
#include "character/Skills.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/render/AGFImage.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/Remains.h"
#include "world/Shots.h"
#include "world/World.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr int kFlamingCursor = 15;
constexpr int kFacePlayer = 270;
constexpr int kFaceAway = 90;
constexpr int kBrutBulletSpeed = 20;
constexpr int kBrutFireFrameDelay = 12;
constexpr int kBrutWalkFrameDelay = 2;
// A lyagush hops: it only moves on the frames of its picture where it is in the air.
constexpr int kLyagushHopFrom = 6;
constexpr int kLyagushHopTo = 11;

int PatternCount(const plat::TAGFImage* image) {
    return image ? image->PatternCount() : 0;
}

// The image an attack or its end shows, and its last pattern: the image's count plus Offset.
struct TPicture {
    std::string_view Image;
    int LastFromCount;
};

struct TAttackRow {
    std::string_view Kind;
    TPicture Attack; // empty image: the enemy keeps what it shows
    std::string_view Sound;
    TPicture Walk; // shown again at the attack's end; empty image: nothing changes
};

constexpr std::array<TAttackRow, 5> kAttacks{{
    {"brut", {"brut_fire", 0}, "pistol", {"brut", 0}},
    {"slith", {"", 0}, "plasma", {"", 0}},
    {"bull", {"bullattack", 0}, "bull_attack", {"bull", -2}},
    {"skardg", {"skardg_attack", 0}, "skardg_attack", {"skardg", 0}},
    {"lyagush", {"lyagushattack", -9}, "lyagush_attack", {"lyagush", -2}},
}};

const TAttackRow* AttackOf(std::string_view lowerKind) {
    for (const TAttackRow& row : kAttacks)
        if (row.Kind == lowerKind) return &row;
    return nullptr;
}

void ShowPicture(TSprite& enemy, const TPicture& picture) {
    if (picture.Image.empty()) return;
    enemy.Image = FindImage(kTableModels, picture.Image);
    enemy.LastPattern = plat::AddWrap(PatternCount(enemy.Image), picture.LastFromCount);
}

// The box of side s = 30 × level + 50 round the player that the area skills reach.
plat::TRect SkillArea(int level) {
    const int s = plat::AddWrap(plat::MulWrap(30, level), 50);
    return ScaledBounds(400 - s / 2, 300 - s / 2, s, s, Zoom);
}

// The area skills roll for every enemy on the first two ticks after the cast.
bool AreaSkillReaches(bool on, int timer, int level, const TSprite& enemy) {
    if (!on || timer >= 2) return false;
    const int r = plat::Random(101);
    return r <= plat::AddWrap(plat::MulWrap(5, level), 50) && RectsOverlap(enemy.Rect, SkillArea(level));
}

// One charge burns the lowest-numbered enemy under the cursor, while the energy lasts.
void FlamingCursor(int i) {
    TSprite& enemy = Enemies[i];
    const int level = SkillLevels[kFlamingCursor];
    const int cost = plat::AddWrap(plat::MulWrap(3, level), 3);
    if (ActiveSkill != kFlamingCursor || !plat::PointInRect(MousePos, enemy.Rect) ||
        FlamingCursorCharge <= plat::SubWrap(70, plat::MulWrap(5, level)) || Energy < cost)
        return;
    enemy.Life = plat::SubWrap(enemy.Life, plat::AddWrap(plat::MulWrap(20, level), 50));
    Energy = plat::SubWrap(Energy, cost);
    FlamingCursorCharge = 0;
    AddEffect("flame", plat::TruncTo32(enemy.X + enemy.PatternWidth * Zoom / 2 - 32),
              plat::TruncTo32(enemy.Y + enemy.PatternHeight * Zoom / 2 - 32));
    EnemyHit(i, 1, "bullet", false);
}

// Scared off: the enemy goes idle and walks away; its homing flag stays, but idle enemies
// never home.
void MonstersFallback(int i) {
    TSprite& enemy = Enemies[i];
    const int level = SkillLevels[kSkillMonstersFallback];
    if (!AreaSkillReaches(MonstersFallbackOn, MonstersFallbackTimer, level, enemy)) return;
    EnemyState[i] = 0;
    enemy.Angle = HeadingFromPlayer(enemy, kFaceAway);
}

void MindStorm(int i) {
    TSprite& enemy = Enemies[i];
    const int level = SkillLevels[kSkillMindStorm];
    if (!AreaSkillReaches(MindStormOn, MindStormTimer, level, enemy)) return;
    enemy.Life = plat::SubWrap(enemy.Life, plat::AddWrap(plat::MulWrap(50, level), 100));
    EnemyHit(i, 1, "bullet", false);
}

bool AttacksFrom(const std::string& kind, const TSprite& enemy) {
    if (kind == "brut") return RectsOverlap(enemy.Rect, ScaledBounds(150, 100, 500, 400, Zoom));
    if (kind == "slith") return RectsOverlap(enemy.Rect, ScaledBounds(140, 140, 460, 360, Zoom));
    return RectsOverlap(enemy.Rect, Player.Rect);
}

// A point Distance pixels from the centre of the picture the enemy shows, along the 256-step
// heading G; the step is cut before it is added, and the sum is cut again.
plat::TPoint FromCentre(const TSprite& enemy, int g, int distance) {
    const int w = enemy.Image ? enemy.Image->PatternWidth() : 0;
    const int h = enemy.Image ? enemy.Image->PatternHeight() : 0;
    const int dx = plat::TruncTo32(static_cast<long double>(plat::Cos256(g)) * distance);
    const int dy = plat::TruncTo32(static_cast<long double>(plat::Sin256(g)) * distance);
    return {plat::TruncTo32(enemy.X + w / 2 + dx), plat::TruncTo32(enemy.Y + h / 2 + dy)};
}

// Both guns fire, and each throws its casing: the left gun's to the far side.
void BrutVolley(const TSprite& enemy) {
    const int g1 = BrutMuzzle1(enemy);
    const int g2 = BrutMuzzle2(enemy);
    const plat::TPoint shot1 = FromCentre(enemy, g1, 69);
    const plat::TPoint shot2 = FromCentre(enemy, g2, -36);
    AddBullet(shot1.X, shot1.Y, enemy.Angle, kBrutBulletSpeed, "brut", enemy.Damage, 0);
    AddBullet(shot2.X, shot2.Y, enemy.Angle, kBrutBulletSpeed, "brut", enemy.Damage, 0);
    const plat::TPoint casing1 = FromCentre(enemy, g1, 55);
    const plat::TPoint casing2 = FromCentre(enemy, g2, -21);
    AddShellCasing(casing1.X, casing1.Y, enemy.Angle);
    AddShellCasing(casing2.X, casing2.Y, plat::SubWrap(enemy.Angle, 180));
}

void SlithShot(const TSprite& enemy) {
    const plat::TPoint shot = FromCentre(enemy, DegToAngle256(enemy.Angle) - 64, 69);
    AddPlasma(shot.X, shot.Y, enemy.Angle, "slith", enemy.Damage, 0);
}

void StartAttack(int i, const std::string& kind, const TAttackRow& row) {
    TSprite& enemy = Enemies[i];
    if (!row.Attack.Image.empty()) {
        ShowPicture(enemy, row.Attack);
        enemy.Pattern = 0;
    }
    enemy.Flag2 = 1;
    if (kind == "brut") enemy.FrameDelay = kBrutFireFrameDelay;
    // The gunners turn to the player before they fire; the others charge the way they go.
    if (kind == "brut" || kind == "slith") enemy.Angle = HeadingFromPlayer(enemy, kFacePlayer);
    PlaySound(std::string(row.Sound));
    if (kind == "brut") BrutVolley(enemy);
    if (kind == "slith") SlithShot(enemy);
}

void EndAttack(int i) {
    TSprite& enemy = Enemies[i];
    const std::string kind = LowerAscii(EnemyKind[i]);
    if (kind == "brut") enemy.FrameDelay = kBrutWalkFrameDelay;
    if (const TAttackRow* row = AttackOf(kind)) ShowPicture(enemy, row->Walk);
    enemy.Pattern = 0;
    enemy.Flag2 = 0;
}

bool Roused(int i) {
    return EnemyState[i] == 1 || EnemyState[i] == 2;
}

void TryAttack(int i, const std::string& kind) {
    const TAttackRow* row = AttackOf(kind);
    if (!row || !Roused(i) || Enemies[i].Flag2 != 0) return;
    if (AttacksFrom(kind, Enemies[i])) StartAttack(i, kind, *row);
}

// The count towards the enemy's own limit switches homing on; a homing enemy faces the player
// every tick while he lives.
void Home(int i) {
    TSprite& enemy = Enemies[i];
    if (!Roused(i) || enemy.Flag2 != 0) return;
    if (EnemyHomeTimer[i] >= EnemyTurnTimer[i]) {
        EnemyHomeTimer[i] = 0;
        enemy.Flag = 1;
    } else {
        EnemyHomeTimer[i] = plat::AddWrap(EnemyHomeTimer[i], 1);
    }
    if (Player.Active && enemy.Flag != 0) enemy.Angle = HeadingFromPlayer(enemy, kFacePlayer);
}

// Having reached the player, a roused enemy runs past him and keeps away for a while.
void TurnAwayAtCentre(int i) {
    TSprite& enemy = Enemies[i];
    if (!Player.Active || EnemyState[i] != 2 || !plat::PointInRect({400, 300}, enemy.Rect)) return;
    EnemyTurnTimer[i] = plat::Random(200) + 100;
    enemy.Flag = 0;
    enemy.Angle = HeadingFromPlayer(enemy, kFaceAway);
}

void Step(TSprite& enemy, const std::string& kind) {
    if (enemy.Flag2 != 0) return;
    if (kind == "lyagush" && (enemy.Pattern < kLyagushHopFrom || enemy.Pattern > kLyagushHopTo)) return;
    const plat::TPoint step = StepByHeading(enemy.Angle, enemy.Speed);
    enemy.X += step.X;
    enemy.Y += step.Y;
}

} // namespace

// A spell that kills ends the enemy's part in the tick, so a dying gunner fires no last shot.
bool EnemyUnderSkills(int i) {
    FlamingCursor(i);
    if (!Enemies[i].Active) return false;
    MonstersFallback(i);
    MindStorm(i);
    return Enemies[i].Active;
}

// Attacks start before homing, so an attack that has just begun holds the homing count.
void EnemyConduct(int i) {
    const std::string kind = LowerAscii(EnemyKind[i]);
    TryAttack(i, kind);
    Home(i);
    TurnAwayAtCentre(i);
    Step(Enemies[i], kind);
}

// The counter is raised in the tick it was cleared too, so a frame lasts FrameDelay ticks; an
// attack ends when its picture has reached its last frame.
void AnimateEnemy(int i) {
    TSprite& enemy = Enemies[i];
    if (enemy.DelayCounter >= enemy.FrameDelay) {
        enemy.DelayCounter = 0;
        if (enemy.Pattern == enemy.LastPattern) {
            if (enemy.Flag2 != 0)
                EndAttack(i);
            else
                enemy.Pattern = 0;
        }
        enemy.Pattern = plat::AddWrap(enemy.Pattern, 1);
    }
    enemy.DelayCounter = plat::AddWrap(enemy.DelayCounter, 1);
}
