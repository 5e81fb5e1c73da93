#include "character/HoverInfo.h"

std::unique_ptr<plat::TStringList> HoverInfo;

void ResetHoverInfo() {
    HoverInfo.reset();
}
