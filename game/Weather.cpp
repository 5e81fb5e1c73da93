#include "game/Weather.h"

#include "character/CharacterScreen.h"
#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Services.h"
#include "game/Dialogs.h"
#include "platform/audio/DXSound.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
#include "world/World.h"

std::array<TRainDrop, kRainDropCount + 1> RainDrops;
bool RainOn = false;
int RainIntensity = 0;
int RainMoveCount = 0;
int RainSpawnTicks = 0;
bool FogOn = false;
int FogDensity = 0;
bool DayNightOn = true;
int LightPhase = 3;
int Darkness = 0;
bool Darkening = true;
int DayNightTicks = 0;

namespace {

constexpr int kCentreX = 400;
constexpr int kCentreY = 300;
// Only every eleventh visit of a drop pushes it, whichever drop that is.
constexpr int kVisitsPerPush = 10;
constexpr int kDayNightStepTicks = 30;

constexpr int kDuskDarkness = 80;   // dim from here while darkening
constexpr int kNightDarkness = 150; // dark
constexpr int kMostDarkness = 190;  // the turn toward day
constexpr int kDimDarkness = 60;    // dim again on the way back
constexpr int kDayDarkness = 40;    // bright below this
constexpr int kLeastDarkness = 10;  // the turn toward night, below this
constexpr int kCloudDarkness = 40;

constexpr plat::TColor kFogWhite = 0x0FFFFFFF;
constexpr int kCloudEffect = 16; // the screen multiplied by the image
constexpr long double kCloudParallax = 1.5L;

// Away from the centre in proportion to the distance; 32-bit sums that wrap, so a
// far-flung streak wraps rather than overflow.
void Push(int& x, int& y, int scale) {
    x = plat::AddWrap(x, plat::DivWrap(plat::MulWrap(plat::SubWrap(x, kCentreX), scale), 2));
    y = plat::AddWrap(y, plat::DivWrap(plat::MulWrap(plat::SubWrap(y, kCentreY), scale), 2));
}

void MoveDrops() {
    for (int i = 1; i <= kRainDropCount; ++i) {
        TRainDrop& drop = RainDrops[i];
        if (!drop.Active) continue;
        // An expired drop is still counted, and may still be pushed, in this pass.
        if (drop.Age >= drop.Life) drop.Active = false;
        if (RainMoveCount > kVisitsPerPush) {
            RainMoveCount = 0;
            Push(drop.X1, drop.Y1, drop.Scale);
            Push(drop.X2, drop.Y2, drop.Scale);
        }
        RainMoveCount = plat::AddWrap(RainMoveCount, 1);
        drop.Age = plat::AddWrap(drop.Age, 1);
    }
}

void RefillDrops(int intensity) {
    for (int i = 1; i <= kRainDropCount; ++i) {
        TRainDrop& drop = RainDrops[i];
        if (drop.Active) continue;
        drop.Active = true;
        drop.Age = 0;
        drop.Life = plat::Random(intensity);
        drop.Scale = intensity / 2;
        drop.Y1 = plat::Random(600); // the row is drawn first
        drop.X1 = plat::Random(800);
        drop.X2 = drop.X1;
        drop.Y2 = drop.Y1;
        Push(drop.X2, drop.Y2, drop.Scale);
    }
}

bool CycleBlocked() {
    const bool windowOpen = PauseMenuOpen || TradeOpen || DialogOpen || GameMenuOpen || MessageBoxOpen;
    return windowOpen || (SurvivalMode && !SurvivalRunning);
}

// The thresholds differ by direction, so the phases change at other darkness on the way back.
void DayNightStep() {
    if (Darkening) {
        Darkness = plat::AddWrap(Darkness, 1);
        if (Darkness == kDuskDarkness) LightPhase = 2;
        if (Darkness == kNightDarkness) LightPhase = 0;
        if (Darkness == kMostDarkness) Darkening = false;
    } else {
        // A map load or a script may leave no darkness while the cycle is brightening: a step
        // below 0 would be a veil of alpha 255, a black world until the next step.
        if (Darkness > 0) Darkness = plat::SubWrap(Darkness, 1);
        if (Darkness < kDayDarkness) LightPhase = 3;
        if (Darkness == kDimDarkness) LightPhase = 2;
        if (Darkness < kLeastDarkness) Darkening = true;
    }
}

// A step held back by a window comes at once when the window closes.
void DayNightCycle() {
    if (!DayNightOn) return;
    if (DayNightTicks >= kDayNightStepTicks && !CycleBlocked()) {
        DayNightTicks = 0;
        DayNightStep();
    } else {
        DayNightTicks = plat::AddWrap(DayNightTicks, 1);
    }
}

void FillScreen(plat::TColor color) {
    const plat::TQuad quad{{{0, 0}, {800, 0}, {800, 600}, {0, 600}}};
    PowerDraw->FillQuad(quad, plat::Color4(color), kEffectBlend);
}

// The alpha is only the low 8 bits of the value, whatever a script set.
plat::TColor AlphaOf(int value) {
    return static_cast<plat::TColor>(static_cast<std::uint32_t>(value) << 24);
}

// The clouds follow the floor at two thirds of its speed. The floor passes its tile counts
// the other way round; the clouds keep this order, which only matters for a non-square floor.
void DrawClouds() {
    const int x = plat::TruncTo32(Floor.X / kCloudParallax);
    const int y = plat::TruncTo32(Floor.Y / kCloudParallax);
    DrawTiledCulled(FindImage(kTableEffects, "clouds"), x, y, FloorTilesX, FloorTilesY, kCloudEffect, 0,
                    1.0L);
}

// The looped "Rain"; a sound list without it is a failure the caller reports.
plat::TWaveCollectionItem& RainSound() {
    plat::TWaveCollectionItem* wave = DXWaveList ? DXWaveList->Items.Find("Rain") : nullptr;
    if (wave == nullptr) throw EWeatherSoundMissing("no sound \"Rain\"");
    return *wave;
}

} // namespace

void UpdateRain(int intensity) {
    MoveDrops();
    if (intensity / 3 <= RainSpawnTicks) {
        RainSpawnTicks = 0;
        RefillDrops(intensity);
    }
    RainSpawnTicks = plat::AddWrap(RainSpawnTicks, 1);
}

void DrawWeather() {
    DayNightCycle();
    if (!PowerDraw) return;
    if (FogOn) FillScreen(AlphaOf(FogDensity) | kFogWhite);
    if (Darkness != 0) FillScreen(AlphaOf(Darkness));
    if (Darkness > kCloudDarkness || FogOn) DrawClouds();
}

void SetRain(int intensity) {
    if (intensity >= kMinRainIntensity && intensity <= kMaxRainIntensity) {
        RainOn = true;
        RainSound().Play();
        RainIntensity = intensity;
        return;
    }
    for (TRainDrop& drop : RainDrops) drop.Active = false;
    RainOn = false;
    RainSound().Stop();
}

void SetFog(int density) {
    FogOn = density >= kMinFogDensity && density <= kMaxFogDensity;
    if (FogOn) FogDensity = density;
}

void ResetWeather() {
    RainDrops.fill(TRainDrop());
    RainIntensity = 0;
    RainMoveCount = 0;
    FogOn = false;
    FogDensity = 0;
    Darkening = true;
    DayNightTicks = 0;
    WeatherLevelReset();
}

// A map load only puts the drops out; the rest of each drop is written when it falls again.
void WeatherLevelReset() {
    RainOn = false;
    RainSpawnTicks = 0;
    for (TRainDrop& drop : RainDrops) drop.Active = false;
    DayNightOn = true;
    LightPhase = 3;
    Darkness = 0;
}
