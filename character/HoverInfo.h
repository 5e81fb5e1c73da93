// The lines of the tooltip over an item; they exist while a game is on.
#pragma once

#include "platform/system/StringList.h"

#include <memory>

extern std::unique_ptr<plat::TStringList> HoverInfo;

// No lines, as at program start.
void ResetHoverInfo();
