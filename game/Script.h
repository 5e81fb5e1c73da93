// The script interpreter: the commands of map headers, triggers and dialogs.
#pragma once

#include <string>

// One command: prefix is the lower-cased start of the line up to and with its ";" or "(",
// index the position after it.
void RunScriptCommand(const std::string& prefix, const std::string& line, int index);
