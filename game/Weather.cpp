#include "game/Weather.h"

std::array<TRainDrop, 32> RainDrops;
bool RainOn = false;
int RainIntensity = 0;
int RainSpawnTicks = 0;
bool DayNightOn = true;
int LightPhase = 3;
int Darkness = 0;
bool FogOn = false;
int FogDensity = 0;

void ResetWeather() {
    RainDrops.fill(TRainDrop());
    RainIntensity = 0;
    FogOn = false;
    FogDensity = 0;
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
