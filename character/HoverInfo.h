// The lines of the tooltip over an item; they exist while a game is on.
#pragma once

#include "platform/Types.h"
#include "platform/system/StringList.h"

#include <memory>

extern std::unique_ptr<plat::TStringList> HoverInfo;

// The box of the current lines beside Pos, the cursor; it empties the list.
void DrawHoverInfo(plat::TPoint pos);

// No lines, as at program start.
void ResetHoverInfo();
