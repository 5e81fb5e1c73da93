#include "console/Commands.h"

#include "console/Console.h"

namespace {

// The order "cmdlist" shows them in. The cheats are not listed, so neither Tab nor "cmdlist"
// gives them away.
constexpr const char* kListedNames[] = {
    "con_alpha",   "con_fastopen", "con_save",      "dev_collisions", "dev_info", "dev_mapinfo",
    "dev_loadmap", "dev_quest",    "dev_savegame",  "dev_loadgame",   "gm_scale", "gm_autoscale",
    "gm_minscale", "gm_maxscale",  "gm_scalespeed", "gm_fog",         "gm_rain",  "alpha",
    "detaillevel", "clear",        "cmdlist",       "quit",           "exit",     "version",
    "sensitivity", "gamma"};

} // namespace

// No command has its handler yet: until one is added here, its line is echoed like any line
// that names no command.
void RegisterConsoleCommands() {
    for (const char* name : kListedNames) RegisterConsoleCommand(name);
}
