// The script interpreter: the commands of map headers, triggers, timers, script files and
// dialogs. A line runs only its first command; every command runs under a guard that shows
// "Script error!" with the line and lets the script go on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One command: prefix is the lower-cased start of the line up to and with its ";" or "(",
// index the 1-based position of that character in the line.
void RunScriptCommand(const std::string& prefix, const std::string& line, int index);

// Where a line's commands go; the map loader's header run can be watched by tests.
using TScriptCommandRunner = void (*)(const std::string& prefix, const std::string& line, int index);

// The line runner: the prefix grows by one character at a time and is offered at every ";"
// or "(", so only the first command of a line can ever match.
void RunScriptLine(const std::string& line, TScriptCommandRunner runner = &RunScriptCommand);

// Runs Maps\<CurrentMap>\Scripts\<name>.txt up to its first empty line.
void RunScriptFile(const std::string& name);

// A level or screen change made while lines run: the lines of the level that was left must
// not go on acting on the new one. Take a mark before a run of lines and ask after each.
struct TScriptMark {
    std::uint32_t LevelChanges = 0;
    std::uint8_t Screen = 0;
};
TScriptMark ScriptMark();
bool LevelChangedSince(const TScriptMark& mark);
// Counted by every loadmap( and exitgame; that a script runs.
extern std::uint32_t ScriptLevelChanges;

// Scripts that load themselves, and loadmap( or movecenter( run from the lines they start,
// nest; past this depth the command is refused with "Script error!".
inline constexpr int kMaxScriptDepth = 16;
extern int ScriptDepth;

// One script run is the outermost script file with every file its lines start. A file is
// never run again while it runs, and a run takes at most kMaxScriptRunLines lines in all:
// a refused load or the line past the limit stops the whole run, reported once, so no script
// can hold the game for longer than a tick.
inline constexpr int kMaxScriptRunLines = 1000;
// The real paths of the files of the run, outermost first.
extern std::vector<std::string> RunningScriptFiles;
// Set once the run was stopped: every running file ends before its next line.
extern bool ScriptRunStopped;

// Every script of one tick together, whatever started it (triggers, timers, the zero-enemies
// command, script files, a dialog's follow-up, a map's header), costs at most
// kMaxTickScriptCost: a line costs kScriptLineCost, and a command that starts more work than a
// line costs that work too (each enemy spawn point a respawn visits, the world update a move
// runs). The line that finds the budget spent is reported once and runs nothing; the run it
// belongs to stops, and the triggers, timers and zero-enemies command not yet reached wait for
// the next tick. So scripts that start themselves again on every tick, or many at once, cost a
// tick no more than a bounded share of it: ten runs at their line limit, about 3 ms of the
// tick's 30.
inline constexpr int kScriptLineCost = 1;
inline constexpr int kMaxTickScriptCost = 10 * kMaxScriptRunLines * kScriptLineCost;
extern int TickScriptCostLeft;
// Set once a line was refused in this tick.
extern bool TickScriptStopped;
// The main loop's tick starts a fresh budget.
void StartScriptTick();
// Nothing more may start in this tick: a line was refused, or no line's cost is left.
bool ScriptTickSpent();

// A name from a script, dialog or scenario file that becomes a file name of the map's own
// folders: no separator, drive or parent step, so it stays inside that folder.
bool IsPlainScriptName(const std::string& name);

// The interpreter's counters back to their values at program start.
void ResetScript();
