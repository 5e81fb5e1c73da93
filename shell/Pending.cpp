// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "shell/FileSelect.h"

void DrawFileSelect() {}
