// The authoring rules a compiled map must keep (see MapCompiler.h for their list).
#pragma once

#include "tools/mkdata/MapCompiler.h"

namespace mkdata {

// Every command of the header, the triggers and the map's script files, with the commands
// that timers and the zero-enemies hook keep for later.
std::vector<TScriptCommand> CollectCommands(const TCompiledMap& map, const TMapAssets& assets);

// Throws EMapError for the first rule the map breaks.
void CheckMapRules(const TCompiledMap& map, const TMapAssets& assets, const TMapArt& art);

} // namespace mkdata
