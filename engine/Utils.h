// Screenshots, file search and small utilities.
#pragma once

#include <string>

namespace plat {
class TStringList;
}

// Empty steps until screenshots and the file search arrive: F1 takes no picture yet, and
// a search finds nothing.
void TakeScreenshot();
void FindFiles(const std::string& folder, const std::string& mask, bool subfolders, plat::TStringList& list);
