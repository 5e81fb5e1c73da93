// The console's commands, which reach every subsystem and so build with the game; none is
// written yet, and the console object's Execute echoes every line.
#include "console/Console.h"
