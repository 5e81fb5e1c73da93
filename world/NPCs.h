// The people of the maps the player can talk to: five slots of drones, quest givers
// ("barney") and raiders, who wander, stop to face the player within reach, and can be
// hovered there to talk.
#pragma once

#include <string>

// At (x, y), the top-left corner; kind "drone", "barney" or "raider" in any case. A sixth
// is not created.
void AddNPC(int x, int y, const std::string& kind);
// With scrollOnly the NPCs only follow the world's scroll.
void MoveNPCs(bool scrollOnly);
// Tests NPC npc against the walls and the solid map objects, and bounces it off the first.
void CheckNPCMap(int npc);
// Only the collider "mapobject" bounces: a new heading, and back before its own step.
void NPCHitMap(int npc, const std::string& collider);
void DrawNPCs();

// The talking NPC under the cursor within reach, 1..5; 0 when none.
extern int HoveredNpc;

// The hover back to its value at program start.
void ResetNPCs();
