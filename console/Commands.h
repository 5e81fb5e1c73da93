// The console's commands: their names, which Tab completes and "cmdlist" lists, and the
// handlers the console's Execute dispatches to.
#pragma once

// Lists the command names and fills the console's table of handlers. The form's start-up
// calls it before the console exists; calling it again changes nothing.
void RegisterConsoleCommands();
