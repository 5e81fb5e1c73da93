// Log.txt in the game folder: one line per event, "HH:MM:SS message".
#pragma once

#include <string>

// Adds one line stamped with the local time. Append = false starts the file afresh (the
// start-up header of each run). The log is a diagnostic: a failed write is dropped with a
// note on stderr and never stops the caller.
void WriteLog(const std::string& msg, bool append);

// The stop for a state that must not happen (a kind name no table knows): no further tick
// runs, the code goes to the log and the program leaves through its normal shutdown. The
// caller's code goes on after it returns.
void InternalError(const std::string& code);
