// The enemies: their spawn, their moves and attacks, and their pictures.
#pragma once

#include <string>

// Re-seeds the random generator on every call, a free slot or not.
void AddEnemy(int x, int y, int angle, int state, const std::string& kind, int level);
void MoveEnemies();
void DrawEnemies();
// Collider "mapobject", "bullet" or "plasma" in any case; ShotIndex a slot of the collider's
// family. Damaging False: the caller took its own damage off and no shot is involved.
void EnemyHit(int i, int shotIndex, const std::string& collider, bool damaging);
