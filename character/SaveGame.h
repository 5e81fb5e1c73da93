// The save files of the campaign and custom games, and the new character they start from.
#pragma once

#include <string>

// Saves under PlayerName. A failure shows its box and writes the log; the game goes on.
void SaveGame();
// Loads Save\<name>.sav. Its record is read and checked first: a missing or bad file (damaged,
// or naming a picture the main image list lacks) changes nothing of the character.
void LoadGame(const std::string& name);
// GamePath + "Save\" + name + ".sav"; "" for a name that is not a save name.
std::string SavePath(const std::string& name);
// The character of a new game: the MP37 in the weapon slot, the starting values, no skills and
// no running skill effects, full health, energy, stamina and clip.
void ResetPlayer();

// The player's name, which is also the save file's name.
extern std::string PlayerName;

// The name back to its value at program start.
void ResetSaveGame();
