// What the game screen shows over the world: the HUD, the death texts, the pause menu and the
// developer's overlay.
#pragma once

void DrawHUD();
void DrawDeathTexts();
void DrawPauseMenu();
void DrawDevOverlay();

extern bool PauseMenuOpen;
// The developer's overlay is on; it also counts the frames for the FPS figure.
extern bool DevInfo;

// The menu closed and the overlay off, as at program start.
void ResetHud();
