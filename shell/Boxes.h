// The three small modal boxes drawn over a screen: the character's name, the default-controls
// prompt of the options screen and the error box. Each is drawn and driven once per tick by
// the screen that hosts it.
#pragma once

#include <string>

// The name box of the new-game screen (or the file selection) is open.
extern bool NameEntryOpen;
// What the name box holds so far, at most kMaxTypedText characters. The box does not clear
// it, so a name typed earlier in the same visit of the menus shows again.
extern std::string TypedText;

inline constexpr std::size_t kMaxTypedText = 15;

// The name as a file stem: without its leading and trailing blanks.
std::string NameFileStem(const std::string& name);

void DrawPlayerNameEntry();
// Both move the cursor every tick, open or not, and react only while MessageBoxOpen is set.
void DrawControlsPrompt();
void DrawErrorBox();

// The boxes' state as at program start.
void ResetBoxes();
