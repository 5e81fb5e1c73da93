// The map's triggers and timers, the wait for the last enemy and the respawn of waves.
#pragma once

#include <array>
#include <string>

struct TScriptTimer {
    bool Active = false;
    int Ticks = 0;
};
// Timers 1..10; slot 0 spare.
extern std::array<TScriptTimer, 11> ScriptTimers;

void CheckTriggers();
void ProcessScriptTimers();

// While set, the last enemy's death runs OnZeroEnemiesCmd.
extern bool OnZeroEnemies;
extern std::string OnZeroEnemiesCmd;
void CheckZeroEnemies();

// Survival waves: every RespawnPeriod seconds enemies of RespawnKind come.
extern int RespawnPeriod;
extern int RespawnKind;
void RespawnEnemies();
// The level the map's spawns give their enemies.
extern int EnemyLevel;

// Every field back to its value at program start.
void ResetTriggers();
// What a map load clears before it reads the next map.
void TriggersLevelReset();
