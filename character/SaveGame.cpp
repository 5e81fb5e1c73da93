#include "character/SaveGame.h"

std::string PlayerName;

void ResetSaveGame() {
    PlayerName.clear();
}
