#include "shell/GameFrame.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Widgets.h"
#include "game/Dialogs.h"
#include "game/PlayerControl.h"
#include "game/Script.h"
#include "game/Survival.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "shell/Boxes.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
#include "world/GroundItems.h"
#include "world/World.h"

int SurvivalTicks = 0;
int WaveSeconds = 0;
int SurvivedSeconds = 0;
int EnergyRegenTicks = 0;
int HealthRegenTicks = 0;

namespace {

constexpr int kSurvivalSecondTicks = 33; // the clock counts 0..33, so a second is 34 ticks
constexpr int kGridTicks = 66;
constexpr long double kDeathZoomStep = 0.01L;
constexpr long double kDeathZoomEnd = 2.0L;

bool AnyWindowOpen() {
    return MessageBoxOpen || DialogOpen || PauseMenuOpen || GameMenuOpen || TradeOpen;
}

// A survival map waiting for its START button is not live; campaign and custom games are.
bool GameLive() {
    return !(SurvivalMode && !SurvivalRunning && !CampaignMode && !CustomMode);
}

bool ConsoleVisible() {
    return Console && Console->Visible;
}

// With the console open the world goes on without the player's control, so the control's
// last scroll and walk must not go on with it: the world and the walk stand still.
void PlayerControlStep() {
    if (PauseMenuOpen || !GameLive() || TradeOpen) return;
    if (ConsoleVisible()) {
        ScrollDX = 0;
        ScrollDY = 0;
        Player.Flag2 = 0;
        return;
    }
    UpdatePlayerControl();
}

// A script or a failed load may leave the screen the frame began on in the middle of it.
bool ScreenLeft(const TScriptMark& start) {
    return ScriptMark().Screen != start.Screen;
}

// Once a step has left the game screen, the level it ran on is gone: its timers and its
// zero-enemies command must not run over the screen that took over.
void WorldStep(const TScriptMark& start) {
    if (AnyWindowOpen() || !GameLive()) return;
    UpdateWorld();
    if (ScreenLeft(start)) return;
    ProcessScriptTimers();
    if (ScreenLeft(start)) return;
    if (OnZeroEnemies) CheckZeroEnemies();
}

// Waves keep coming after death, idle, until the death zoom ends the survival game.
void SurvivalClock() {
    ++SurvivalTicks;
    const bool alive = Player.Active;
    if (!alive) RespawnKind = 0;
    if (SurvivalTicks <= kSurvivalSecondTicks) return;
    SurvivalTicks = 0;
    ++WaveSeconds;
    if (alive) ++SurvivedSeconds;
    if (RespawnPeriod == WaveSeconds) {
        WaveSeconds = 0;
        RespawnEnemies();
    }
}

int SkillLevel(int skill) {
    return SkillLevels[skill];
}

// (k × L + base) × 33 ticks, taken in 32 bits, wrapping on overflow.
int SkillLimit(int perLevel, int skill, int base) {
    return plat::MulWrap(plat::AddWrap(plat::MulWrap(perLevel, SkillLevel(skill)), base), 33);
}

// The level at the test sets when Rage runs out; what it takes away is what the cast added.
void EndRage() {
    if (!RageOn) return;
    if (RageTimer > SkillLimit(4, kSkillRage, 10)) {
        RageOn = false;
        LowerRage();
    }
    RageTimer = plat::AddWrap(RageTimer, 1);
}

void EndTimed(bool& on, std::int32_t& timer, int limit) {
    if (!on) return;
    if (timer > limit) on = false;
    timer = plat::AddWrap(timer, 1);
}

// The grid is drawn in the tick the skill runs out as well.
void GridSkill(bool& on, std::int32_t& timer, int skill, bool lines) {
    if (!on) return;
    if (timer > kGridTicks) on = false;
    const int level = SkillLevel(skill);
    const int inset = plat::MulWrap(7, level);
    DrawRotatingGrid(plat::SubWrap(300, inset), plat::SubWrap(170, inset), plat::MulWrap(5, timer),
                     plat::AddWrap(level, 8), lines, false);
    timer = plat::AddWrap(timer, 1);
}

// Adds, then caps at the maximum once the sum is not below it.
void Regenerate(std::int32_t& value, int level, std::int32_t maximum) {
    value = plat::AddWrap(value, static_cast<std::int32_t>(plat::Round(level * 0.5L + 1)));
    if (value >= maximum) value = maximum;
}

void RegenerateEnergy() {
    const int s13 = SkillLevel(kSkillMindPower);
    if ((plat::SubWrap(67, plat::MulWrap(2, s13)) < EnergyRegenTicks && s13 < 27) ||
        (EnergyRegenTicks > 15 && s13 > 26)) {
        EnergyRegenTicks = 0;
        Regenerate(Energy, s13, MaxEnergy());
    }
    ++EnergyRegenTicks;
}

// Outside survival, health comes back only with the skill.
void RegenerateHealth() {
    const int s19 = SkillLevel(kSkillHealthRegeneration);
    const bool due =
        (plat::SubWrap(67, s19) < HealthRegenTicks && s19 < 41) || (HealthRegenTicks > 27 && s19 > 40);
    if (due && (s19 > 0 || SurvivalMode)) {
        HealthRegenTicks = 0;
        Regenerate(Player.Life, s19, MaxHealth());
    }
    ++HealthRegenTicks;
}

plat::TPoint ZoomedBeamPoint(const plat::TPoint& p) {
    return {static_cast<int>(plat::Round(p.X * Zoom + 400 - 400 * Zoom)),
            static_cast<int>(plat::Round(p.Y * Zoom + 300 - 300 * Zoom))};
}

void BeamLine(int from, int to, int effect) {
    const plat::TPoint a = ZoomedBeamPoint(RailEyesBeam[from]);
    const plat::TPoint b = ZoomedBeamPoint(RailEyesBeam[to]);
    PowerDraw->Line(a.X, a.Y, b.X, b.Y, 0xFF0000, 0x0FFFFFFF, effect);
}

void RailEyesStep() {
    if (RailEyesTicks <= 0 || RailEyesTicks >= 15) return;
    for (plat::TPoint& p : RailEyesBeam) {
        p.X += ScrollDX;
        p.Y += ScrollDY;
    }
    if (PowerDraw) {
        BeamLine(2, 3, 1);
        BeamLine(4, 5, 2);
        BeamLine(0, 1, 3);
    }
    ++RailEyesTicks;
}

void TimedSkillsAndRegeneration() {
    EndRage();
    EndTimed(WeaponPowerUpOn, WeaponPowerUpTimer, SkillLimit(4, kSkillWeaponPowerUp, 10));
    GridSkill(MonstersFallbackOn, MonstersFallbackTimer, kSkillMonstersFallback, false);
    EndTimed(EnergyShieldOn, EnergyShieldTimer, SkillLimit(10, kSkillEnergyShield, 15));
    GridSkill(MindStormOn, MindStormTimer, kSkillMindStorm, true);
    RegenerateEnergy();
    RegenerateHealth();
    RailEyesStep();
    FlamingCursorCharge = plat::AddWrap(FlamingCursorCharge, 1);
}

// Rain is drawn in every tick, paused or not.
void DrawRain() {
    if (!PowerDraw) return;
    for (const TRainDrop& drop : RainDrops)
        if (drop.Active) PowerDraw->Line(drop.X1, drop.Y1, drop.X2, drop.Y2, 0xAA5B5E, 0xC0C0C0, 1);
}

// The view closes in on the body; once past twice its size the texts show and, in
// survival, the game is over.
void DeathZoom() {
    Zoom = Zoom + kDeathZoomStep;
    if (Zoom <= kDeathZoomEnd) return;
    Zoom = kDeathZoomEnd;
    DrawDeathTexts();
    if (SurvivalMode) SurvivalRunning = false;
}

bool SurvivalRecordsShown() {
    return !SurvivalRunning && SurvivalMode && !CampaignMode && !CustomMode &&
           (Zoom > kDeathZoomEnd || Zoom > ZoomMax - 0.00001L);
}

void DrawWindows() {
    if (DialogOpen) DrawDialogWindow();
    if (GameMenuOpen) DrawCharacterScreen();
    if (TradeOpen) DrawShop();
    DrawErrorBox();
}

// In play the crosshair stands still where the control put the cursor; over a window the
// arrow moves it.
void DrawGameCursor() {
    if (!AnyWindowOpen() && GameLive())
        DrawImage(FindImage(kTableMain, "Gamecur"), MousePos.X - 8, MousePos.Y - 8, 0, 1.0L);
    else
        DrawCursor();
}

} // namespace

// A step that leaves the game screen takes its level with it: none of the level's own steps
// run after it (the world, the script timers, the survival clock, the timed skills, the death
// zoom and the records' buttons), but the tick's frame is still drawn, as in every tick, so the
// way out of the game shows the HUD, the windows, the cursor and the console over what the
// leave kept of the world, not a bare black frame.
void DrawGameFrame() {
    const TScriptMark start = ScriptMark();
    BeginFrame(0);
    KeepMusicPlaying();
    PlayerControlStep();
    if (!ScreenLeft(start)) WorldStep(start);
    const bool levelGoesOn = !ScreenLeft(start);
    DrawWorld();
    if (levelGoesOn) {
        if (SurvivalMode && !PauseMenuOpen && !GameMenuOpen && !TradeOpen && GameLive()) SurvivalClock();
        if (!AnyWindowOpen() && Player.Active) TimedSkillsAndRegeneration();
    }
    DrawRain();
    if (AlphaEffects) DrawWeather();
    DrawGroundItemHighlight();
    if (levelGoesOn) {
        if (!Player.Active) DeathZoom();
        if (SurvivalRecordsShown()) DrawSurvivalRecords();
    }
    DrawHUD();
    if (DevInfo) DrawDevOverlay();
    DrawWindows();
    if (PauseMenuOpen) DrawPauseMenu();
    DrawGameCursor();
    if (Console && PowerDraw) Console->Draw(*PowerDraw);
    ++ClickDelay;
    EndFrame();
}

void ResetGameFrame() {
    SurvivalTicks = WaveSeconds = SurvivedSeconds = 0;
    EnergyRegenTicks = HealthRegenTicks = 0;
}
