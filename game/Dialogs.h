// The message box, the dialogs with the NPCs and the quest state they move on.
#pragma once

#include <array>
#include <cstddef>
#include <string>

// Texts from map data that a box shows on one line (the message box's two, the dialog's lines,
// the quest's title and text) are cut to this when they are read: one line of the 800-pixel
// view shows no more glyphs, whatever the font, once each moves the pen by a pixel (the game's
// small font shows 160). Anything past it would only cost its drawing.
inline constexpr std::size_t kMaxShownTextLength = 800;

// The log and the console keep the whole texts; the box shows them cut.
void ShowMessageBox(const std::string& title, const std::string& text);
extern bool MessageBoxOpen;
extern std::string MessageTitle;
extern std::string MessageText;

inline constexpr int kDialogWindowLines = 11;
// The dialog window is shown; the world stands still while it is.
extern bool DialogOpen;
extern std::array<std::string, kDialogWindowLines> DialogLines;
// What OK does: nothing (empty), "gameend", "$" + a script file, or the next dialog's name.
extern std::string DialogNext;
// "barney", "raider", "soldier" or "player", in any case.
extern std::string DialogFace;

// The action on a hovered NPC: the quest giver's stage dialog, a raider's talk or trade.
void TalkToNpc(int npc);
// Opens Maps\<CurrentMap>\Dialogs\<name>.txt, a file of at least 18 lines.
void LoadDialog(const std::string& name);
// The window and its OK button, every tick while DialogOpen is set.
void DrawDialogWindow();

extern bool QuestDone;
extern int QuestStage;
// The active quest as the character screen shows it; kept across maps and saved.
extern std::string QuestTitle;
extern std::string QuestText;
// A script can close the trader of a map.
extern bool TradingEnabled;

// Every field back to its value at program start.
void ResetDialogs();
// The quest and the trader as every map starts.
void DialogsLevelReset();
