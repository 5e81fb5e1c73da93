// The short-lived effects over the world: sparks, smoke, explosions and their lights.
#pragma once

#include <string>

void AddEffect(const std::string& kind, int x, int y);
void MoveEffects();
void DrawEffects();
