#include "shell/FileSelect.h"

int ScrollTop = 0;
int SelectedRow = 0;

void ResetFileSelect() {
    ScrollTop = 0;
    SelectedRow = 0;
}
