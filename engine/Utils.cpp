#include "engine/Utils.h"

void TakeScreenshot() {}

void FindFiles(const std::string&, const std::string&, bool, plat::TStringList&) {}
