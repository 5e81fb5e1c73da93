#include "world/NPCs.h"

int HoveredNpc = 0;

void ResetNPCs() {
    HoveredNpc = 0;
}
