// The short-lived effects over the world: sparks, smoke, explosions and their lights.
#pragma once

#include <string>

// Kind in any case. A full family drops a "blood" effect and recycles its ring for any other.
void AddEffect(const std::string& kind, int x, int y);
void MoveEffects();
void DrawEffects();
