#include "character/CharacterScreen.h"

bool GameMenuOpen = false;

void ResetCharacterScreen() {
    GameMenuOpen = false;
}
