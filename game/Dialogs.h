// The message box, the dialogs with the NPCs and the quest state they move on.
#pragma once

#include <string>

void ShowMessageBox(const std::string& title, const std::string& text);
extern bool MessageBoxOpen;
extern std::string MessageTitle;
extern std::string MessageText;

extern bool DialogOpen;
void TalkToNpc(int npc);
void DrawDialogWindow();

extern bool QuestDone;
extern int QuestStage;
// The active quest as the character screen shows it; kept across map loads, saved with the game.
extern std::string QuestTitle;
extern std::string QuestText;
// A script can close the trader of a map.
extern bool TradingEnabled;

// Every field back to its value at program start.
void ResetDialogs();
// The quest and the trader as every map starts.
void DialogsLevelReset();
