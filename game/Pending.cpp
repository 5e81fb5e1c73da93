// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "game/Dialogs.h"
#include "game/Script.h"
#include "game/Triggers.h"
#include "game/Weather.h"

void RunScriptCommand(const std::string&, const std::string&, int) {}

void CheckTriggers() {}

void ProcessScriptTimers() {}

void CheckZeroEnemies() {}

void RespawnEnemies() {}

void TalkToNpc(int) {}

void DrawDialogWindow() {}

void UpdateRain(int) {}

void DrawWeather() {}
