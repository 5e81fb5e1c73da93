#include "console/Console.h"

// No command is interpreted yet: every line is echoed into the message lines.
bool TConsole::Execute(const std::string&) {
    return false;
}
