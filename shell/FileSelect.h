// The file selection screen: survival maps, custom scenarios or saves in a scrolling list.
#pragma once

#include <string>

void DrawFileSelect();

// What the list shows of a file: its name without the folder and without its last four
// characters (the dot and the extension); "" for a name of four characters or fewer.
std::string ShownFileName(const std::string& path);

extern int ScrollTop;   // the first entry shown
extern int SelectedRow; // the screen row (0..9) of the last choice, not an entry

// The list at its top, as at program start.
void ResetFileSelect();
