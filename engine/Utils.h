// Screenshots, file search and small utilities the subsystems share.
#pragma once

#include <string>

namespace plat {
class TStringList;
}

// The shown frame saved as GamePath + "screen<N>.bmp", 24-bit, N the first free number
// from 0; a console line tells the player the file's name, or that it could not be saved.
void TakeScreenshot();

// Adds folder + name for every file whose name matches the mask ("*", "?", "[set]", any
// case), with recurse also those of every subfolder, depth first. Nothing is sorted after:
// the folder's own order stands. A missing folder adds nothing.
void FindFiles(const std::string& folder, const std::string& mask, bool recurse, plat::TStringList& list);

// One of the eight headings 0, 45, ..., 315 degrees.
int RandomDirection8();
// Re-seeds the generator from the clock, then Step, 2 × Step, ... or N × Step; 0 when N
// gives no draw (N negative).
int RandomMultiple(int n, int step);
