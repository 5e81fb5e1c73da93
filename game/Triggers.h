// The map's triggers and timers, the wait for the last enemy and the respawn of waves.
#pragma once

#include "game/MapFile.h"

#include <array>
#include <string>

// One pending timed command.
struct TScriptTimer {
    bool Active = false;
    std::string Command; // one script line, at most 50 characters
    int Seconds = 0;     // 33 ticks each
    int Ticks = 0;       // counted since the command was set
};
inline constexpr int kMaxScriptTimers = 10;
// Timers 1..10; slot 0 spare.
extern std::array<TScriptTimer, kMaxScriptTimers + 1> ScriptTimers;

// Runs the script of every armed trigger whose area holds the screen centre, once.
void CheckTriggers();
// True when the line is a quest condition "ifquest(N){" that does not hold at this stage.
// A condition whose number is no integer blocks, and is reported once per trigger.
bool TriggerConditionBlocks(const std::string& line);
// Triggers 1..50 whose unreadable condition has been shown once this map.
extern std::array<bool, kMaxTriggers + 1> TriggerConditionReported;
// The 11 lines of trigger 1..50, up to the first empty one.
void RunTriggerScript(int trigger);
void ProcessScriptTimers();

// While set, the last enemy's death runs OnZeroEnemiesCmd.
extern bool OnZeroEnemies;
extern std::string OnZeroEnemiesCmd;
void CheckZeroEnemies();

// Survival waves: every RespawnPeriod seconds enemies of RespawnKind come.
extern int RespawnPeriod;
extern int RespawnKind;
// A portal and one new enemy on every enemy spawn point, whatever is already there.
void RespawnEnemies();
// The spawn points RespawnEnemies puts an enemy on: the active ones of an enemy kind.
int RespawnPointCount();
// The level the map's spawns give their enemies; 0 follows the character's.
extern int EnemyLevel;

// Drops every pending timer and the zero-enemies command: nothing of a level that was left
// may run on the screen that took over.
void CancelPendingScripts();

// Every field back to its value at program start.
void ResetTriggers();
// What a map load clears before it reads the next map.
void TriggersLevelReset();
