// The file selection screen: survival maps, custom scenarios or saves in a scrolling list.
#pragma once

void DrawFileSelect();

extern int ScrollTop;
extern int SelectedRow;

// The list at its top, as at program start.
void ResetFileSelect();
