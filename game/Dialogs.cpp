#include "game/Dialogs.h"

#include "console/Console.h"
#include "engine/Log.h"
#include "engine/Services.h"

bool MessageBoxOpen = false;
std::string MessageTitle;
std::string MessageText;
bool DialogOpen = false;
bool QuestDone = true;
int QuestStage = 0;
std::string QuestTitle;
std::string QuestText;
bool TradingEnabled = true;

// The one box for errors and story messages: heard, logged and kept in the console, then shown
// by the error box of whatever screen is up until its OK. A second message replaces the first.
void ShowMessageBox(const std::string& title, const std::string& text) {
    PlaySound("Error");
    MessageBoxOpen = true;
    MessageTitle = title;
    MessageText = text;
    WriteLog(title + " " + text, true);
    AddConsoleLine("**ERROR**");
    AddConsoleLine(title);
    AddConsoleLine(text);
}

void ResetDialogs() {
    MessageBoxOpen = false;
    MessageTitle.clear();
    MessageText.clear();
    DialogOpen = false;
    QuestTitle.clear();
    QuestText.clear();
    DialogsLevelReset();
}

void DialogsLevelReset() {
    QuestDone = true;
    QuestStage = 0;
    TradingEnabled = true;
}
