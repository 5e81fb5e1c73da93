// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "platform/system/Rtl.h"
#include "world/Allies.h"
#include "world/Enemies.h"
#include "world/GroundItems.h"
#include "world/World.h"

void MoveGroundItems() {}

void DrawGroundItems() {}

void DrawGroundItemHighlight() {}

// The loot roll draws from the generator on every call, dropped or not.
void DropItem(int, int, int, const std::string&, int) {
    plat::Random(150);
}

bool EnemyUnderSkills(int i) {
    return Enemies[i].Active;
}

void EnemyConduct(int) {}

void AnimateEnemy(int) {}

void AddAlly(int, int, const std::string&) {}

void MoveAllies(bool) {}

void DrawAllies() {}
