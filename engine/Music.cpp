#include "engine/Music.h"

void StopMusic() {}

void PlayMusicFile(const std::string&) {}

void StopMapSound() {}
