// Keys by name: the bindings in Config.ini, the options screen and the game all speak of
// keys as the input component names them ("a", "Left Shift", "space"). Every routine reads
// the state of the tick's one input update.
#pragma once

#include "platform/Types.h"

#include <string>
#include <string_view>

// The cursor in the 800×600 view; the main loop keeps it inside the window every tick.
extern plat::TPoint MousePos;
// The cursor back to its place at program start.
void ResetInput();

// True when a key that is down has this name, without regard to case (A to Z only).
bool IsKeyDown(std::string_view keyName);
// Buttons 0 to 7; any other number is never down.
bool MouseButtonDown(int button);
// P moved by the last update's motion divided by MouseSens, rounded ties-to-even. Not
// clamped, and every call adds the motion again.
plat::TPoint MoveCursor(plat::TPoint p);
// The character typed this tick for the name boxes, or "". Plays "click" for a character.
std::string ReadTypedChar();
// The character of a key that has gone down since the last call (the lowest such scan code), or
// "". Silent. Each call remembers the keys it saw, so a name box asks once per tick.
std::string ReadPressedChar();
// One read of a name box's character: `pressed` (what ReadPressedChar gave this tick) when a key
// has just gone down, else the keys held. Clicks for a character as ReadTypedChar does, which is
// silent for the blank.
std::string ReadNameChar(const std::string& pressed);

// Lower-cases A to Z only, as every name comparison of the game does.
std::string LowerAscii(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);
