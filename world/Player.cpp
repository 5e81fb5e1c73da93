#include "world/Player.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/Survival.h"
#include "game/Weather.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
#include "world/Effects.h"
#include "world/MapObjects.h"
#include "world/Remains.h"
#include "world/World.h"

#include <algorithm>

bool Immortal = false;

namespace {

// The player's box is fixed round the screen centre, whatever the picture's size.
plat::TRect PlayerBox() {
    return ScaledBounds(370, 270, 62, 60, Zoom);
}

// The pivot of the player's picture, which sits on the screen centre.
constexpr int kPivotX = 51;
constexpr int kPivotY = 90;

constexpr int kPlasmaCooldown = 2;
constexpr int kContactCooldown = 20;
constexpr int kBulletArmorCap = 60;
constexpr int kPlasmaArmorCap = 70;
constexpr int kContactArmorCap = 85;

constexpr plat::TColor kTintWhite = 0x0FFFFFFF;
constexpr plat::TColor kTintRed = 0xC1;
constexpr plat::TColor kTintBlue = 0xF94306;

bool AnyGameWindowOpen() {
    return DialogOpen || TradeOpen || PauseMenuOpen || MessageBoxOpen;
}

// Blocking dodges a hit when the roll falls below 5 × level + 5; the roll is drawn even
// without the skill, so the random sequence does not depend on it.
bool Dodged() {
    const int roll = plat::Random(101);
    const int blocking = SkillLevels[kSkillBlocking];
    return blocking != 0 && roll < plat::AddWrap(plat::MulWrap(5, blocking), 5);
}

int Capped(std::int64_t term, int cap) {
    return static_cast<int>(std::min<std::int64_t>(term, cap));
}

// A bullet weighs the armour first by 2.5 and then by the damage; plasma and contact the
// other way round, which rounds differently on the same numbers.
int BulletArmorTerm(int damage) {
    return Capped(plat::Round(ArmorRating() / 2.5L * (damage / 125.0L)), kBulletArmorCap);
}

int ArmorTerm(int damage, int cap) {
    return Capped(plat::Round(ArmorRating() * (damage / 125.0L) / 2.5L), cap);
}

// The shield drinks the hit from the energy instead of the health.
void ShieldTakes(int damage, int armorTerm) {
    Energy = plat::SubWrap(plat::SubWrap(Energy, damage), armorTerm / 2);
    AddEffect("shield", 368, 268);
    if (Energy <= 0) {
        Energy = 0;
        EnergyShieldOn = false;
    }
}

// The armour term is added to the damage, so a heavier armour costs more health per hit.
void TakeHit(int damage, int armorTerm) {
    if (EnergyShieldOn) {
        ShieldTakes(damage, armorTerm);
        return;
    }
    Player.Life = plat::SubWrap(plat::SubWrap(Player.Life, damage), armorTerm);
    PlayerHurt();
}

void BulletHit(int index) {
    if (!Dodged()) TakeHit(Bullets[index].Damage, BulletArmorTerm(Bullets[index].Damage));
    Bullets[index].Active = false;
}

void PlasmaHit(int index) {
    if (HitCooldown < kPlasmaCooldown) return;
    HitCooldown = 0;
    if (Dodged()) return;
    const TSprite& shot = Plasma[index];
    const int armorTerm = ArmorTerm(shot.Damage, kPlasmaArmorCap);
    if (EnergyShieldOn) {
        ShieldTakes(shot.Damage, armorTerm);
        return;
    }
    Player.Life = plat::SubWrap(plat::SubWrap(Player.Life, shot.Damage), armorTerm);
    AddEffect("electro", static_cast<int>(plat::Trunc(shot.X)), static_cast<int>(plat::Trunc(shot.Y)));
    PlayerHurt();
}

void ContactHit(int index) {
    if (HitCooldown < kContactCooldown) return;
    HitCooldown = 0;
    if (Dodged()) return;
    TakeHit(Enemies[index].Damage, ArmorTerm(Enemies[index].Damage, kContactArmorCap));
}

void Die() {
    Player.Active = false;
    if (SurvivalMode) InsertRecord();
    ScrollDX = 0;
    ScrollDY = 0;
    AddCorpse("player", 336, 230, Player.Angle, 1);
    PlaySound("Player_death");
}

// Hostile shots and enemies hurt; a friendly character or an ally only blocks the move.
void CollideWithShotsAndActors() {
    for (int j = 1; j <= kMaxBullets; ++j)
        if (Bullets[j].Active && BulletOwner[j] != "npc" && BulletOwner[j] != "player" &&
            RectsOverlap(Player.Rect, Bullets[j].Rect))
            PlayerCollide("bullet", j);
    for (int j = 1; j <= kMaxPlasma; ++j)
        if (Plasma[j].Active && RectsOverlap(Player.Rect, Plasma[j].Rect) && PlasmaOwner[j] == "slith")
            PlayerCollide("plasma", j);
    for (int k = 1; k <= kMaxEnemies; ++k)
        if (Enemies[k].Active && RectsOverlap(Player.Rect, Enemies[k].Rect)) PlayerCollide("Enemy", k);
    for (int l = 1; l <= kMaxNPCs; ++l)
        if (NPCs[l].Active && RectsOverlap(Player.Rect, NPCs[l].Rect)) PlayerCollide("object", l);
    for (int m = 1; m <= kMaxAllies; ++m)
        if (Allies[m].Active && RectsOverlap(Player.Rect, Allies[m].Rect)) PlayerCollide("object", m);
}

bool BlockedByWall() {
    for (int n = 1; n <= kMaxWalls; ++n) {
        const TWallRec& wall = Walls[n];
        if (wall.Active != 0 &&
            RectsOverlap(Player.Rect, ScaledBounds(wall.X, wall.Y, wall.Width, wall.Height, Zoom))) {
            PlayerCollide("object", n);
            return true;
        }
    }
    return false;
}

bool BlockedByObject() {
    for (int n = 1; n <= MapObjectCount; ++n) {
        const TSprite& object = MapObjects[n];
        if (object.Active && object.Flag != 0 && RectsOverlap(Player.Rect, object.Rect)) {
            PlayerCollide("object", n);
            return true;
        }
    }
    return false;
}

// A point r pixels from the centre in the direction a (degrees, 0 up).
plat::TPoint FromCentre(int a, int r) {
    const int d = DegToAngle256(a) - 64;
    return {400 + static_cast<int>(plat::Trunc(plat::Cos256(d) * r)),
            300 + static_cast<int>(plat::Trunc(plat::Sin256(d) * r))};
}

void DrawLaserSight() {
    if ((WeaponType != 5 && WeaponType != 13) || AnyGameWindowOpen()) return;
    const plat::TPoint from = FromCentre(Player.Angle + 22, 65);
    const plat::TPoint to = FromCentre(Player.Angle + 4, 490);
    PowerDraw->Line(from.X, from.Y, to.X, to.Y, 0xF0, 0x5B5BFF, kEffectAdd);
}

plat::TColor PlayerTint() {
    if (EnergyShieldOn) return kTintBlue;
    if (RageOn || WeaponPowerUpOn) return kTintRed;
    return kTintWhite;
}

void DrawPlayerLights() {
    if (LightPhase == 3 || !AlphaEffects) return;
    plat::TAGFImage* light = FindImage(kTableEffects, "lightbig");
    DrawImageAdd(light, 272, 172, 0xB0FFFF, Zoom);
    if (MessageBoxOpen || DialogOpen || PauseMenuOpen || GameMenuOpen || TradeOpen) return;
    DrawImageAdd(light, MousePos.X - 128, MousePos.Y - 128, 0x75FFFF, 1.0L);
}

// The picture's pivot (51, 90) sits on the screen centre and the box turns about it.
void DrawAtCentre(const plat::TAGFImage* image, int pattern, int patternWidth, int patternHeight,
                  plat::TColor tint) {
    if (!image) return;
    const int w = static_cast<int>(plat::Trunc(patternWidth * Zoom));
    const int h = static_cast<int>(plat::Trunc(patternHeight * Zoom));
    const int px = static_cast<int>(plat::Trunc(kPivotX * Zoom));
    const int py = static_cast<int>(plat::Trunc(kPivotY * Zoom));
    const plat::TQuad quad = plat::RotatedQuad(w, h, px, py, 400, 300, DegToAngle256(Player.Angle));
    PowerDraw->TextureMap(image, quad, plat::Color4(tint), pattern, kEffectBlend);
}

void DrawSkillReach() {
    if (!DevCollisions) return;
    PowerDraw->WireRect(Player.Rect, 0xFF, kEffectCopy);
    if (MonstersFallbackOn)
        PowerDraw->Circle(
            400, 300,
            static_cast<int>(plat::Round(
                plat::AddWrap(plat::MulWrap(30, SkillLevels[kSkillMonstersFallback]), 50) * Zoom)),
            0x5E7847, kEffectAdd);
    if (MindStormOn)
        PowerDraw->Circle(400, 300,
                          static_cast<int>(plat::Round(
                              plat::AddWrap(plat::MulWrap(30, SkillLevels[kSkillMindStorm]), 50) * Zoom)),
                          0xC08000, kEffectAdd);
}

} // namespace

void InitPlayer() {
    if (Player.Active) return;
    Player.Active = true;
    Player.Flag2 = 0;
    Player.Image = FindImage(kTableModels, "Player");
    Player.Pattern = 0;
    Player.FrameDelay = 2;
    Player.LastPattern = Player.Image ? Player.Image->PatternCount() : 0;
    Player.PatternWidth = Player.Image ? Player.Image->PatternWidth() : 0;
    Player.PatternHeight = Player.Image ? Player.Image->PatternHeight() : 0;
    Player.Rect = PlayerBox();
}

// Walking cycles patterns 1 .. count − 2, one step every FrameDelay ticks; the last
// pattern of the picture is never shown.
void AnimatePlayer() {
    if (Player.Flag2 != 0) {
        if (Player.DelayCounter >= Player.FrameDelay) {
            Player.DelayCounter = 0;
            if (Player.Pattern == Player.LastPattern - 2) Player.Pattern = 0;
            ++Player.Pattern;
        }
    } else {
        Player.Pattern = 0;
    }
    Player.DelayCounter = plat::AddWrap(Player.DelayCounter, 1);
    Player.Rect = PlayerBox();
}

// The first wall or solid object blocks the move and ends the test; such a tick does not
// count toward the cooldown, so pushing against a wall keeps a contact cooldown pending.
void CheckPlayerCollisions() {
    if (Player.Active) {
        CollideWithShotsAndActors();
        if (BlockedByWall() || BlockedByObject()) return;
    }
    HitCooldown = plat::AddWrap(HitCooldown, 1);
}

void PlayerCollide(const std::string& kind, int index) {
    const std::string lower = LowerAscii(kind);
    if (lower != "object" && lower != "enemy" && lower != "bullet" && lower != "plasma") {
        InternalError(kErrorPlayerCollideType);
        return;
    }
    if (lower == "object") TakeBackScroll();
    if (lower == "bullet" && Player.Active) BulletHit(index);
    if (lower == "plasma" && Player.Active) PlasmaHit(index);
    if (lower == "enemy" && Player.Active) ContactHit(index);
}

void PlayerHurt() {
    for (int i = 0; i < 51; ++i) {
        const int y = plat::Random(140) + 230;
        AddEffect("blood", plat::Random(128) + 336, y);
    }
    const int y = plat::Random(40) + 250;
    const int x = plat::Random(40) + 356;
    AddBloodLabel(plat::Random(2), x, y);
    if (Player.Life > 0 || Immortal)
        PlaySound("Pain" + std::to_string(plat::Random(4)));
    else
        Die();
}

void DrawPlayer() {
    if (!Player.Active || !PowerDraw) return;
    DrawLaserSight();
    const plat::TColor tint = PlayerTint();
    DrawPlayerLights();
    DrawAtCentre(Player.Image, Player.Pattern, Player.PatternWidth, Player.PatternHeight, tint);
    DrawSkillReach();
}

void StartGunFire(plat::TColor flashColor, plat::TColor lightColor) {
    GunFire.Active = true;
    GunFire.Image = FindImage(kTableMain, "GunFire");
    GunFire.Extra = static_cast<std::int32_t>(lightColor);
    GunFire.Life = static_cast<std::int32_t>(flashColor);
    GunFire.DelayCounter = 0;
    GunFire.FrameDelay = 3;
}

// The flash shows in the frames of the firing tick and the two after it.
void UpdateGunFire() {
    if (GunFire.DelayCounter >= GunFire.FrameDelay) GunFire.Active = false;
    GunFire.DelayCounter = plat::AddWrap(GunFire.DelayCounter, 1);
}

void DrawGunFire() {
    if (!GunFire.Active || !PowerDraw) return;
    if (AlphaEffects) {
        const int d = DegToAngle256(Player.Angle + 18) - 64;
        const plat::TColor color = WeaponType >= 10 ? 0xFF8000 : static_cast<plat::TColor>(GunFire.Extra);
        DrawImageAdd(FindImage(kTableEffects, "light"),
                     330 + static_cast<int>(plat::Trunc(plat::Cos256(d) * 78)),
                     230 + static_cast<int>(plat::Trunc(plat::Sin256(d) * 78)), color, Zoom);
    }
    if (GunFire.Image)
        DrawAtCentre(GunFire.Image, Player.Pattern, GunFire.Image->PatternWidth(),
                     GunFire.Image->PatternHeight(), static_cast<plat::TColor>(GunFire.Life));
}

void ResetPlayerState() {
    Immortal = false;
}
