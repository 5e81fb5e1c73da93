#include "world/Enemies.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

constexpr int kBeamHitsAtSpawn = 20;

// A stat of the kind table: Mul × L div Div when L ≥ From (else Otherwise), or Mul × L + Add.
// Both wrap at 32 bits like every integer of the world: a script may ask for any level.
struct TStatRule {
    bool Linear;
    int Mul;
    int DivOrAdd;
    int From;
    int Otherwise;

    int At(int level) const {
        if (Linear) return plat::AddWrap(plat::MulWrap(Mul, level), DivOrAdd);
        return level >= From ? plat::DivWrap(plat::MulWrap(level, Mul), DivOrAdd) : Otherwise;
    }
};

constexpr TStatRule Scaled(int mul, int div, int from, int otherwise) {
    return {false, mul, div, from, otherwise};
}
constexpr TStatRule Linear(int mul, int add) {
    return {true, mul, add, 0, 0};
}

struct TEnemyKindRow {
    std::string_view Kind;
    std::string_view Image;
    int SpeedDiv; // Speed = L div SpeedDiv + SpeedAdd
    int SpeedAdd;
    int FrameDelay;
    TStatRule Life;
    TStatRule Damage; // before the difficulty
    int LastPatternFromCount;
};

constexpr std::array<TEnemyKindRow, 9> kEnemyKinds{{
    {"bug", "Bug", 5, 3, 3, Scaled(25, 3, 2, 25), Scaled(20, 4, 4, 20), 0},
    {"fly", "fly", 12, 6, 3, Scaled(70, 2, 3, 70), Scaled(10, 4, 4, 10), -2},
    {"nightfly", "nightfly", 10, 5, 3, Scaled(50, 2, 1, 50), Scaled(30, 5, 5, 30), -7},
    {"krall", "Krall", 9, 4, 2, Scaled(80, 2, 2, 80), Scaled(25, 6, 6, 25), 0},
    {"bull", "bull", 7, 5, 2, Linear(16, 150), Linear(12, 45), 0},
    {"skardg", "skardg", 7, 7, 2, Linear(12, 150), Linear(9, 55), 0},
    {"lyagush", "lyagush", 6, 7, 3, Linear(13, 60), Scaled(40, 5, 5, 40), -2},
    {"brut", "brut", 3, 2, 2, Linear(15, 110), Linear(14, 12), 0},
    {"slith", "slith", 5, 2, 2, Scaled(60, 4, 5, 60), Linear(11, 20), 0},
}};

const TEnemyKindRow* EnemyRowOf(std::string_view lowerKind) {
    for (const TEnemyKindRow& row : kEnemyKinds)
        if (row.Kind == lowerKind) return &row;
    return nullptr;
}

// Most enemies stand at a quarter of the player's level, one in twenty at half of it and one
// in ten above half of it.
int DerivedLevel() {
    const int half = PlayerLevel / 2;
    const int r = plat::Random(20);
    if (r == 9) return half;
    if (r == 19) return plat::AddWrap(half, 4);
    if (r == 5) return plat::AddWrap(half, 2);
    return half / 2;
}

// The difficulty scales the damage, rounded half to even (12.5 gives 12).
int DamageAtDifficulty(int damage) {
    return plat::Wrap32(plat::Round(static_cast<long double>(damage) * DifficultyFactor()));
}

void SetStats(TSprite& enemy, const TEnemyKindRow& row) {
    const int level = enemy.Level;
    enemy.Image = FindImage(kTableModels, row.Image);
    enemy.Speed = plat::AddWrap(level / row.SpeedDiv, row.SpeedAdd);
    enemy.FrameDelay = row.FrameDelay;
    enemy.Life = row.Life.At(level);
    enemy.Damage = DamageAtDifficulty(row.Damage.At(level));
    const int count = enemy.Image ? enemy.Image->PatternCount() : 0;
    enemy.LastPattern = plat::AddWrap(count, row.LastPatternFromCount);
}

struct TTintBand {
    int UpTo;
    plat::TColor Color;
};

constexpr plat::TColor kUntinted = 0x0FFFFFFF;
constexpr int kRandomTintFrom = 101;

constexpr std::array<TTintBand, 23> kTintBands{{
    {3, kUntinted}, {7, 0x6187B6},   {11, 0xC08000}, {15, 0x29A6CF}, {19, 0x800080}, {22, 0x0000FF},
    {26, 0x373737}, {30, 0x404000},  {34, 0xFF0000}, {38, 0xFFFF00}, {42, 0x00FF00}, {46, 0x8000FF},
    {50, 0x00FFFF}, {53, 0x400080},  {56, 0x445942}, {59, 0x8080FF}, {62, 0x000080}, {65, 0x27D5ED},
    {68, 0x7BED27}, {69, kUntinted}, {72, 0x214BF3}, {80, 0x8125EF}, {100, 0},
}};

bool IsKind(int i, std::string_view lowerKind) {
    return LowerAscii(EnemyKind[i]) == lowerKind;
}

// While the first frame of its fire lasts, the brut's muzzles light up.
void DrawBrutMuzzleLights(const TSprite& enemy) {
    const int w = enemy.Image ? enemy.Image->PatternWidth() : 0;
    const int h = enemy.Image ? enemy.Image->PatternHeight() : 0;
    plat::TAGFImage* light = FindImage(kTableEffects, "light");
    const long double left = enemy.X - 35 + w / 2;
    const long double top = enemy.Y - 35 + h / 2;
    const int g1 = BrutMuzzle1(enemy);
    const int g2 = BrutMuzzle2(enemy);
    DrawImageAdd(light, plat::TruncTo32(left + static_cast<long double>(plat::Cos256(g1)) * 69),
                 plat::TruncTo32(top + static_cast<long double>(plat::Sin256(g1)) * 69), 0xB0FFFF, Zoom);
    DrawImageAdd(light, plat::TruncTo32(left + static_cast<long double>(plat::Cos256(g2)) * -36),
                 plat::TruncTo32(top + static_cast<long double>(plat::Sin256(g2)) * -36), 0xB0FFFF, Zoom);
}

void DrawEnemy(int i) {
    const TSprite& enemy = Enemies[i];
    int x = plat::TruncTo32(enemy.X);
    int y = plat::TruncTo32(enemy.Y);
    if (IsKind(i, "bull")) {
        // The bull's attack picture is drawn further left and higher than its walk.
        if (enemy.Flag2 != 0) {
            x = plat::SubWrap(x, 40);
            y = plat::SubWrap(y, 25);
        }
    } else if (IsKind(i, "brut") && enemy.FrameDelay == 12 && enemy.Pattern == 0 && AlphaEffects) {
        DrawBrutMuzzleLights(enemy);
    }
    DrawRotated(enemy.Image, x, y, enemy.Pattern, enemy.Angle, MonsterTintColor(enemy.Level), Zoom);
    if (DevCollisions) PowerDraw->WireRect(enemy.Rect, 255, kEffectCopy);
}

} // namespace

int BrutMuzzle1(const TSprite& enemy) {
    return DegToAngle256(plat::AddWrap(enemy.Angle, 22)) - 64;
}
int BrutMuzzle2(const TSprite& enemy) {
    return DegToAngle256(enemy.Angle) + 42;
}

void AddEnemy(int x, int y, int angle, int state, const std::string& kind, int level) {
    plat::Randomize();
    const int i = FreeSlot(Enemies);
    if (i == 0) return;
    TSprite& enemy = Enemies[i];
    enemy.Active = true;
    enemy.X = x;
    enemy.Y = y;
    EnemyFled[i] = false;
    enemy.Level = level != 0 ? level : DerivedLevel();
    EnemyState[i] = state;
    enemy.Extra = kBeamHitsAtSpawn;
    const TEnemyKindRow* row = EnemyRowOf(LowerAscii(kind));
    if (!row) {
        // The slot goes back, so a bad kind from a script leaves no half-made enemy behind.
        InternalError(kErrorEnemyType);
        enemy.Active = false;
        return;
    }
    SetStats(enemy, *row);
    EnemyKind[i] = kind; // the short string keeps its ten characters
    enemy.Angle = angle;
    enemy.Pattern = 0;
    enemy.Flag2 = 0;
    enemy.PatternWidth = enemy.Image ? enemy.Image->PatternWidth() : 0;
    enemy.PatternHeight = enemy.Image ? enemy.Image->PatternHeight() : 0;
    // A box as wide as a frame is high and as high as a frame is wide.
    enemy.Rect = SpriteBox(enemy, enemy.PatternHeight, enemy.PatternWidth);
}

plat::TColor MonsterTintColor(int level) {
    for (const TTintBand& band : kTintBands)
        if (level <= band.UpTo) return band.Color;
    static_assert(kTintBands.back().UpTo + 1 == kRandomTintFrom);
    return static_cast<plat::TColor>(plat::Random(65536));
}

plat::TRect EnemyBox(int i, bool acting) {
    const TSprite& enemy = Enemies[i];
    const int x = plat::TruncTo32(enemy.X);
    const int y = plat::TruncTo32(enemy.Y);
    const int pw = enemy.PatternWidth;
    const int ph = enemy.PatternHeight;
    const std::string kind = LowerAscii(EnemyKind[i]);
    if (kind == "krall" || kind == "skardg" || kind == "bull")
        return ScaledBounds(x, plat::AddWrap(y, ph / 4), ph / 2, pw, Zoom);
    if (kind == "slith") return ScaledBounds(x, y, ph / 2, pw, Zoom);
    if (kind == "brut" && acting)
        return ScaledBounds(plat::AddWrap(x, 15), plat::AddWrap(y, 28), plat::SubWrap(ph, 50),
                            plat::SubWrap(pw, 48), Zoom);
    if (kind == "brut")
        return ScaledBounds(plat::AddWrap(x, 12), plat::AddWrap(y, 22), plat::SubWrap(ph, 50),
                            plat::SubWrap(pw, 45), Zoom);
    return ScaledBounds(x, y, ph, pw, Zoom);
}

int HeadingFromPlayer(const TSprite& enemy, int turn) {
    const long double cx = enemy.X + enemy.PatternWidth / 2.0L;
    const long double cy = enemy.Y + enemy.PatternHeight / 2.0L;
    return plat::TruncTo32(std::atan2(cy - 300, cx - 400) * 180 / std::numbers::pi_v<long double> + turn);
}

// An enemy off screen only follows the scroll, except in survival, where every enemy acts; an
// acting one ends its tick by testing itself against the shots and obstacles.
void MoveEnemies() {
    for (int i = 1; i <= kMaxEnemies; ++i) {
        TSprite& enemy = Enemies[i];
        if (!enemy.Active) continue;
        enemy.LastX = plat::TruncTo32(enemy.X);
        enemy.LastY = plat::TruncTo32(enemy.Y);
        if (!EnemyUnderSkills(i)) continue;
        const bool acting = RectOnScreen(enemy.Rect) || SurvivalMode;
        if (acting) EnemyConduct(i);
        enemy.X += ScrollDX;
        enemy.Y += ScrollDY;
        enemy.Rect = EnemyBox(i, acting);
        if (!acting) continue;
        AnimateEnemy(i);
        CheckEnemyCollisions(i);
    }
}

void DrawEnemies() {
    if (!PowerDraw) return;
    for (int i = 1; i <= kMaxEnemies; ++i)
        if (Enemies[i].Active && RectOnScreen(Enemies[i].Rect)) DrawEnemy(i);
}
