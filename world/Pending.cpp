// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "platform/system/Rtl.h"
#include "world/Allies.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/GroundItems.h"
#include "world/Remains.h"
#include "world/Shots.h"

void AddEffect(const std::string&, int, int) {}

void MoveEffects() {}

void DrawEffects() {}

void MoveBullets() {}

void DrawBullets() {}

void MovePlasma() {}

void DrawPlasma() {}

void AddCorpse(const std::string&, int, int, int, int) {}

void AddBloodLabel(int, int, int) {}

void MoveCorpses() {}

void DrawCorpses() {}

void MoveShellCasings() {}

void DrawShellCasings() {}

void MoveMeat() {}

void DrawMeat() {}

void MoveBloodLabels() {}

void DrawBloodLabels() {}

void MoveGroundItems() {}

void DrawGroundItems() {}

void DrawGroundItemHighlight() {}

void AddEnemy(int, int, int, int, const std::string&, int) {
    plat::Randomize();
}

void MoveEnemies() {}

void DrawEnemies() {}

void AddAlly(int, int, const std::string&) {}

void MoveAllies(bool) {}

void DrawAllies() {}
