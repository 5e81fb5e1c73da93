// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "world/Enemies.h"
#include "world/World.h"

bool EnemyUnderSkills(int i) {
    return Enemies[i].Active;
}

void EnemyConduct(int) {}

void AnimateEnemy(int) {}
