// The player's hands on the game in one tick: the character-screen key, talking and picking
// up, firing and reloading, the active and quick skills, walking and running on stamina, the
// dynamic camera, the facing toward the mouse, and the scroll that moves the world.
#pragma once

extern int FireTicks;    // ticks since the last shot or skill cast
extern int ReloadTicks;  // ticks of the reload under way
extern int StaminaTicks; // the one counter of the stamina steps
extern bool Reloading;

// The dynamic camera's bounds and step; the console may change them.
extern long double ZoomMin;
extern long double ZoomMax;
extern long double ZoomSpeed;

// Set by a script: the dynamic camera stays where it is.
extern bool NoCamera;

// Set when a key reloads the game from the death screen: that key may be the Game Menu key,
// which then does nothing until it has been seen up once, so one press does not also open the
// character screen.
extern bool GameMenuKeyHeld;

void UpdatePlayerControl();

// The counters and the camera back to their values at program start.
void ResetPlayerControl();
