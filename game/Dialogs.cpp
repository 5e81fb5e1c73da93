#include "game/Dialogs.h"

bool MessageBoxOpen = false;
std::string MessageTitle;
std::string MessageText;
bool DialogOpen = false;
bool QuestDone = true;
int QuestStage = 0;
bool TradingEnabled = true;

void ResetDialogs() {
    MessageBoxOpen = false;
    MessageTitle.clear();
    MessageText.clear();
    DialogOpen = false;
    DialogsLevelReset();
}

void DialogsLevelReset() {
    QuestDone = true;
    QuestStage = 0;
    TradingEnabled = true;
}
