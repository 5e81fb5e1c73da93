// The people of the maps the player can talk to, and the one under the cursor.
#pragma once

#include <string>

void AddNPC(int x, int y, const std::string& kind);
// With scrollOnly the NPCs only follow the world's scroll.
void MoveNPCs(bool scrollOnly);
void DrawNPCs();

// The NPC slot under the cursor; 0 when none.
extern int HoveredNpc;

// The hover back to its value at program start.
void ResetNPCs();
