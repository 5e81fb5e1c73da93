// Rain over the world, and day and night: the rain streaks that fly out from the screen
// centre, the fog veil, the darkness of the day and night cycle and the clouds over it.
#pragma once

#include <array>
#include <stdexcept>

// One rain streak: (X1, Y1) is the end nearer the centre, (X2, Y2) the farther one.
struct TRainDrop {
    bool Active = false;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int Life = 0;  // ticks the streak lives
    int Scale = 0; // how far each push moves it outward
    int Age = 0;   // ticks lived
};
inline constexpr int kRainDropCount = 31;
// Drops 1..31; slot 0 is never used.
extern std::array<TRainDrop, kRainDropCount + 1> RainDrops;
extern bool RainOn;
extern int RainIntensity; // 1..20 while it rains
// The one move counter all drops share, and the calls since the last refill.
extern int RainMoveCount;
extern int RainSpawnTicks;
extern bool FogOn;
extern int FogDensity; // 1..254 while the fog is on
extern bool DayNightOn;
// 3 is full daylight, 2 dim, 0 dark: darker phases light the scene with lamps.
extern int LightPhase;
extern int Darkness; // the alpha of the black veil
extern bool Darkening;
extern int DayNightTicks; // calls since the last step of the cycle

// The rain's intensities, and the fog densities that switch the fog on.
inline constexpr int kMinRainIntensity = 1;
inline constexpr int kMaxRainIntensity = 20;
inline constexpr int kMinFogDensity = 1;
inline constexpr int kMaxFogDensity = 254;

// One rain step of the world update, while it rains.
void UpdateRain(int intensity);
// One step of the day and night cycle, then the fog, the darkness and the clouds; the frame
// calls it only while alpha effects are on.
void DrawWeather();

// Rain at 1..20 starts the looped "Rain" (again) and sets the intensity; any other value puts
// every drop out and stops the sound. Throws EWeatherSoundMissing when the sound list has no
// "Rain": what was set before the sound stays set, the intensity is then not taken.
void SetRain(int intensity);
// The fog at 1..254; any other value switches it off and keeps the last density.
void SetFog(int density);

class EWeatherSoundMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every field back to its value at program start.
void ResetWeather();
// Dry daylight as every map starts; the fog, the rain's intensity and the cycle's direction stay
// as they were.
void WeatherLevelReset();
