/*
 * Turns one tick of input into the player's actions, movement, facing and zoom.
 * UpdatePlayerControl fixes the order: menu key, then a hover action or else skill, reload and
 * shot, then walking, stamina, camera and facing, with the cursor last. Shared counters tie the
 * steps together: ClickDelay spaces the menu key, hover actions and skill switch, and UIClickDelay
 * holds back fire after a hover action.
 */
#include "game/PlayerControl.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/QuestItems.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "game/PlayerFire.h"
#include "platform/system/DxMath.h"
#include "platform/system/Rtl.h"
#include "shell/Screens.h"
#include "world/GroundItems.h"
#include "world/NPCs.h"
#include "world/World.h"

#include <cmath>

int FireTicks = 0;
int ReloadTicks = 0;
int StaminaTicks = 0;
bool Reloading = false;
long double ZoomMin = 0.82L;
long double ZoomMax = 1.0L;
long double ZoomSpeed = 0.002L;
bool NoCamera = false;
bool GameMenuKeyHeld = false;

namespace {

constexpr int kMenuKeyDelay = 15;
constexpr int kActionDelay = 10;
constexpr int kSkillCastTicks = 7;
constexpr int kStaminaStepTicks = 4;
// Slightly below 180/π, on purpose: an exact 45° reads as 44.
constexpr long double kDegreesPerRadian = 57.29577951308232L;

void MoveTheCursor() {
    MousePos = MoveCursor(MousePos);
}

// The same key opens and closes the character screen, so it needs its own debounce.
void CharacterScreenKey() {
    if (IsKeyDown(KeyGameMenu) && !GameMenuKeyHeld && ClickDelay > kMenuKeyDelay) {
        ClickDelay = 0;
        GameMenuOpen = !GameMenuOpen;
    }
    // Counted here once a tick for all its users; a hover action or skill switch sets it to 0 and
    // so holds back the menu key too.
    ++ClickDelay;
}

bool SomethingHovered() {
    return HoveredNpc != 0 || GroundItemHovered;
}

bool HoveredItemInReach() {
    if (HoveredGroundItem < 1 || HoveredGroundItem > kMaxGroundItems) return false;
    return RectsOverlap(ScaledBounds(300, 200, 205, 205, Zoom), GroundItems[HoveredGroundItem].Rect);
}

// Talking or picking up takes the action button for the tick, so no shot goes with it.
bool ActOnHover() {
    if (!MouseButtonDown(ActionButton) || !SomethingHovered() || ClickDelay <= kActionDelay) return false;
    UIClickDelay = 0;
    ClickDelay = 0;
    if (HoveredNpc != 0)
        TalkToNpc(HoveredNpc);
    else if (HoveredItemInReach())
        PickUpGroundItem();
    // True even for an item out of reach: the click is used up, and the tick neither fires nor
    // advances a reload.
    return true;
}

// ReloadTicks is not cleared here; the end of the previous reload has done that.
void StartReload() {
    Reloading = true;
    PlaySound("reload");
}

void FireSkillAndReload() {
    ++FireTicks;
    // A cast restarts the counter PlayerFire tests, so it also delays the next shot. Standing
    // before the reload branch, it works during a reload.
    if (MouseButtonDown(UseSkillButton) && ActiveSkill != 0 && FireTicks > kSkillCastTicks) {
        FireTicks = 0;
        CastActiveSkill();
    }
    if (Reloading) {
        ++ReloadTicks;
        // With a reload time of 60, the clip is full on the 61st tick.
        if (ReloadTicks > WeaponReloadTime()) {
            Reloading = false;
            ReloadTicks = 0;
            Ammo = WeaponMagazineSize();
            PlaySound("reloaddone");
        }
        return;
    }
    ++UIClickDelay;
    if (SomethingHovered() || UIClickDelay <= kActionDelay) return;
    if (MouseButtonDown(ActionButton)) PlayerFire();
    // Tested after the shot, so firing the last round starts the reload in the same tick.
    if (Ammo <= 0) StartReload();
}

void QuickSkillSwitch() {
    if (!IsKeyDown(KeyChangeSkill) || ClickDelay <= kMenuKeyDelay || QuickSkillA == 0 || QuickSkillB == 0)
        return;
    ClickDelay = 0;
    ActiveSkill = ActiveSkill == QuickSkillA ? QuickSkillB : QuickSkillA;
    PlaySound("click");
}

// One product of the facing table, cut toward zero before it is added.
int Cut(double tableValue, int speed) {
    // A product of 3.5 gives 3 and -3.5 gives -3, so opposite steps are equally long.
    return static_cast<int>(plat::Trunc(static_cast<long double>(tableValue) * speed));
}

void StepAlongFacing(int angle256, int speed, int sign) {
    Player.Speed = speed;
    Player.X += sign * Cut(plat::Cos256(angle256), speed);
    Player.Y += sign * Cut(plat::Sin256(angle256), speed);
}

// Every held key applies: opposite keys cancel and a diagonal is not normalised.
bool Walk() {
    const int s = MoveSpeed();
    bool moved = false;
    const bool keys[] = {IsKeyDown(KeyForward), IsKeyDown(KeyBackward), IsKeyDown(KeyRight),
                         IsKeyDown(KeyLeft)};
    if (!DynamicControls) {
        const int speeds[] = {-s, s, s, -s};
        for (int k = 0; k < 4; ++k) {
            if (!keys[k]) continue;
            Player.Speed = speeds[k];
            (k < 2 ? Player.Y : Player.X) += Player.Speed;
            moved = true;
        }
        return moved;
    }
    // Facing right, 90 degrees is 64 of 256 units; forward looks up 128, whose cosine -1 times -s
    // moves X by +s.
    const int a = DegToAngle256(Player.Angle);
    if (keys[0]) StepAlongFacing(a + 64, -s, 1);
    if (keys[1]) StepAlongFacing(a + 64, s, 1);
    if (keys[2]) StepAlongFacing(a + 128, s, -1);
    if (keys[3]) StepAlongFacing(a + 128, s, 1);
    // Opposite keys held together still count as moving, for stamina and camera alike.
    return keys[0] || keys[1] || keys[2] || keys[3];
}

// Emptying a part-used clip throws its rounds away.
void ManualReload() {
    // Ammo is 0 during a reload, so holding the key does not restart it.
    if (IsKeyDown(KeyReload) && Ammo > 0 && Ammo != WeaponMagazineSize()) {
        Ammo = 0;
        StartReload();
    }
}

// Running spends a point every five ticks, standing or walking refills one.
void SpendOrRefillStamina(bool moved) {
    const bool sprinting = IsKeyDown(KeyRun) && moved;
    ++StaminaTicks;
    const bool step = StaminaTicks > kStaminaStepTicks;
    if (step) StaminaTicks = 0;
    if (sprinting) {
        if (step && --Stamina < 0) Stamina = 0;
        // A step from 2 points to 1 ends the running; nothing refills until the key is released or
        // the player stops.
        Running = Stamina > 1;
        return;
    }
    if (step && ++Stamina > MaxStamina()) Stamina = MaxStamina();
    Running = false;
}

void DynamicCameraStep(bool moved) {
    Player.Flag2 = moved ? 1 : 0;
    if (!DynamicCamera || NoCamera) return;
    // At 0.002 a tick, going from 1.0 to 0.82 takes 90 moving ticks; ClampZoom catches any
    // overshoot.
    Zoom = moved ? Zoom - ZoomSpeed : Zoom + ZoomSpeed;
}

void FaceTheMouse() {
    const long double dy = MousePos.Y - 300;
    const long double dx = MousePos.X - 400;
    // A mouse straight right of the centre gives 0 + 90 = 90; angles left of and above it can be
    // negative.
    Player.Angle = static_cast<int>(plat::Trunc(std::atan2(dy, dx) * kDegreesPerRadian)) + 90;
}

void ClampZoom() {
    if (Zoom < ZoomMin) Zoom = ZoomMin;
    if (Zoom > ZoomMax) Zoom = ZoomMax;
}

void MoveAndTurn() {
    const bool moved = Walk();
    ManualReload();
    SpendOrRefillStamina(moved);
    DynamicCameraStep(moved);
    FaceTheMouse();
    // Walking 3 pixels right gives -3: the world scrolls against the player.
    ScrollDX = Player.LastX - static_cast<int>(plat::Trunc(Player.X));
    ScrollDY = Player.LastY - static_cast<int>(plat::Trunc(Player.Y));
    ClampZoom();
}

} // namespace

void UpdatePlayerControl() {
    // Stands before the early returns, so a release during a message box is noticed.
    if (!IsKeyDown(KeyGameMenu)) GameMenuKeyHeld = false;
    if (MessageBoxOpen || DialogOpen || !Player.Active) {
        MoveTheCursor();
        return;
    }
    CharacterScreenKey();
    if (GameMenuOpen) {
        MoveTheCursor();
        return;
    }
    Player.LastX = static_cast<int>(plat::Trunc(Player.X));
    Player.LastY = static_cast<int>(plat::Trunc(Player.Y));
    if (!ActOnHover()) FireSkillAndReload();
    QuickSkillSwitch();
    MoveAndTurn();
    // The facing above used the cursor position from before this move.
    MoveTheCursor();
}

// The zoom numbers repeat the initial values at the top; change both together.
void ResetPlayerControl() {
    FireTicks = ReloadTicks = StaminaTicks = 0;
    Reloading = false;
    ZoomMin = 0.82L;
    ZoomMax = 1.0L;
    ZoomSpeed = 0.002L;
    NoCamera = false;
    GameMenuKeyHeld = false;
}
