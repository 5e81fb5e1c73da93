// Globals of the engine services that every subsystem reads.
#pragma once

#include <string>

// The folder of the executable with its trailing separator; every file of the game is
// GamePath followed by a relative name. Set by the start-up.
extern std::string GamePath;

// No folder yet, as at program start.
void ResetEngine();
