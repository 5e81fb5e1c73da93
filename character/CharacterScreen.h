// The character screen: attributes, skills and inventory, opened over the game.
#pragma once

extern bool GameMenuOpen;
void DrawCharacterScreen();

// The screen closed, as at program start.
void ResetCharacterScreen();
