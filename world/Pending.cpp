// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "platform/system/Rtl.h"
#include "world/Allies.h"
#include "world/NPCs.h"
#include "world/World.h"

void AddNPC(int, int, const std::string&) {}

void MoveNPCs(bool) {}

void DrawNPCs() {}

void AddAlly(int, int, const std::string&) {}

void MoveAllies(bool) {}

void DrawAllies() {}
