// Background music and the sounds a map's scripts start: one music piece and one map sound
// at a time, each a tracker module when the file is one, else a stream.
#pragma once

#include <string>

// 0 means none.
extern int MusicModule;
extern int MusicStream;
extern int MapModule;
extern int MapStream;

// What the map sounds need from above the engine: the loaded map's name as the maps folder
// writes it ("Campaign\aircrash"), and what a missing file does to the game (the message box
// and the way back to the menu). The shell sets both at start.
struct TMapSoundContext {
    const std::string* CurrentMap = nullptr;
    void (*FileMissing)(const std::string& title, const std::string& text) = nullptr;
};
extern TMapSoundContext MapSoundContext;

// Starts GamePath + file; the caller stops the old piece first.
void PlayMusicFile(const std::string& file);
// A module plays once; the main menu and the game screen start it again every tick it ends.
void KeepMusicPlaying();
// Pauses the module while it plays and music is on, else releases the pause.
void PauseMusic();
void StopMusic();
// A file of the loaded map's sounds folder; the name comes from a map script.
void PlayMapSound(const std::string& file);
void StopMapSound();

// The handles back to their values at program start.
void ResetMusic();
