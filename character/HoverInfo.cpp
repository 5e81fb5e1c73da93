/*
 * Creates the shared tooltip list before main and empties it in place.
 */
#include "character/HoverInfo.h"

std::unique_ptr<plat::TStringList> HoverInfo = std::make_unique<plat::TStringList>();

void ResetHoverInfo() {
    HoverInfo->Clear();
}
