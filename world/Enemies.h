// The enemies: their spawn, their moves and attacks, and their pictures.
#pragma once

#include <string>

// Re-seeds the random generator on every call, a free slot or not.
void AddEnemy(int x, int y, int angle, int state, const std::string& kind, int level);
void MoveEnemies();
void DrawEnemies();
