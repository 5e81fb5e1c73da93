#include "game/Triggers.h"

std::array<TScriptTimer, 11> ScriptTimers;
bool OnZeroEnemies = false;
std::string OnZeroEnemiesCmd;
int RespawnPeriod = 0;
int RespawnKind = 0;
int EnemyLevel = 0;

// Everything of the triggers belongs to one map, so the program start is a level start.
void ResetTriggers() {
    TriggersLevelReset();
}

void TriggersLevelReset() {
    ScriptTimers.fill(TScriptTimer());
    OnZeroEnemies = false;
    OnZeroEnemiesCmd.clear();
    RespawnPeriod = 0;
    RespawnKind = 0;
    EnemyLevel = 0;
}
