// The game's three music pieces, composed by code into tracker modules: the same seeds give
// the same notes.
#pragma once

#include "tools/mkdata/ModuleWriter.h"

namespace mkdata {

TModule ComposeMenuTheme();    // Music\Menu.mic: slow, minor, sparse drums
TModule ComposeGameTheme();    // Music\Game.mic: driving beat and bass
TModule ComposeAuthorsTheme(); // Music\Authors.mic: gentle arpeggios for the credits

} // namespace mkdata
