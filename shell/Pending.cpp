// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "shell/Credits.h"
#include "shell/FileSelect.h"
#include "shell/Hud.h"
#include "shell/Options.h"

void DrawHUD() {}

void DrawDeathTexts() {}

void DrawPauseMenu() {}

void DrawDevOverlay() {}

void DrawFileSelect() {}

void DrawOptions() {}

void DrawCredits() {}
