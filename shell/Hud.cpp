#include "shell/Hud.h"

bool PauseMenuOpen = false;
bool DevInfo = false;

void ResetHud() {
    PauseMenuOpen = false;
    DevInfo = false;
}
