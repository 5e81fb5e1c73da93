// The save files of the campaign and custom games, and the new character they start from.
#pragma once

#include <string>

void SaveGame();
void LoadGame(const std::string& name);
// The character of a new game: the MP37 in the weapon slot, the starting values, no skills and
// no running skill effects, full health, energy, stamina and clip.
void ResetPlayer();

// The player's name, which is also the save file's name.
extern std::string PlayerName;

// The name back to its value at program start.
void ResetSaveGame();
