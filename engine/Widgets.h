// The loading screen with its rotating grid, the animated cursor and the menu smoke.
#pragma once

#include <array>
#include <cstdint>

extern int LoadingAngle;    // degrees, +3 a loading frame, above 360 back to 0
extern int LoadingProgress; // the bar's width in pixels, one per loading frame
extern int CursorFrame;     // pattern 0..10 of "Cursor"
extern int CursorTick;

struct TSmokeParticle {
    bool Active = false;
    int X = 0;
    int Frame = 0; // pattern of "smoke"
    int Tick = 0;
    int Alpha = 0; // only its low 8 bits reach the colour
    float Speed = 0;
    float Y = 0;
};

inline constexpr int kSmokeCount = 171;
extern std::array<TSmokeParticle, kSmokeCount> MenuSmoke;

// A 21×21 grid whose unturned box is 20·Scale square with its top-left at (X, Y).
void DrawRotatingGrid(int x, int y, int angle, long double scale, bool lines, bool smooth);
// One whole frame, drawn and presented, one step further on the bar.
void DrawLoadingScreen();
// Moves MousePos by the mouse motion and draws the cursor there.
void DrawCursor();
void DrawMenuSmoke();
void DrawSmokeParticles();

// Every puff inactive, as the form's creation leaves them.
void ClearMenuSmoke();
// The loading and cursor counters as at program start.
void ResetWidgets();
