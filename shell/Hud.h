// What the game screen shows over the world: the HUD, the death texts, the pause menu and the
// developer's overlay. All of it is drawn at scale 1, never zoomed.
#pragma once

#include <string>

// The status bar at the bottom left: health, energy, stamina, the clip, the quick skills and
// the experience bar, with the LEVEL UP hint while points are unspent.
void DrawHUD();
// The survival score, or the campaign's three lines; the survival text ends the survival game.
void DrawDeathTexts();
// The survival line for a score: minutes, then the seconds in two digits (125 gives 2:05).
std::string SurvivalDeathText(int seconds);
// RETURN and QUIT, with the highlight under the cursor and their clicks.
void DrawPauseMenu();
// FPS, the renderer's primitive count and the world offset.
void DrawDevOverlay();

extern bool PauseMenuOpen;
// The developer's overlay is on; it also counts the frames for the FPS figure.
extern bool DevInfo;

// The menu closed and the overlay off, as at program start.
void ResetHud();
