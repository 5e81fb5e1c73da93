#include "game/Survival.h"

bool RecordNameEntry = false;

void ResetSurvival() {
    RecordNameEntry = false;
}
