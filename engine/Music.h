// Music and map sounds.
#pragma once

#include <string>

// Empty steps until the music arrives: nothing plays yet.
void StopMusic();
void PlayMusicFile(const std::string& file);
void StopMapSound();
