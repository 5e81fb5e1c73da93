// Rain over the world, and day and night.
#pragma once

#include <array>

struct TRainDrop {
    bool Active = false;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
extern std::array<TRainDrop, 32> RainDrops;
extern bool RainOn;
extern int RainIntensity;
extern int RainSpawnTicks;
extern bool DayNightOn;
// 3 is full daylight; darker phases light the scene with lamps.
extern int LightPhase;
extern int Darkness;
// Set by a script; kept from one map to the next.
extern bool FogOn;
extern int FogDensity; // 1..254

void UpdateRain(int intensity);
void DrawWeather();

// Every field back to its value at program start.
void ResetWeather();
// Dry daylight as every map starts; the rain's intensity stays as the last script set it.
void WeatherLevelReset();
