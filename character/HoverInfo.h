// The lines of the tooltip over an item: one list for the whole run, emptied when a game starts
// and when it is left, never freed, so a step that runs after a return to the menu inside a
// tick still has a list to write to.
#pragma once

#include "platform/Types.h"
#include "platform/system/StringList.h"

#include <memory>

extern std::unique_ptr<plat::TStringList> HoverInfo;

// The box of the current lines beside Pos, the cursor; it empties the list.
void DrawHoverInfo(plat::TPoint pos);

// No lines, as at program start; the list itself stays.
void ResetHoverInfo();
