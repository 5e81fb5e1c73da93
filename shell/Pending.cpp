// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "shell/Credits.h"
#include "shell/Options.h"

void DrawOptions() {}

void DrawCredits() {}
