// Reading a map's YAML source into the map file's records, before any rule is checked.
#pragma once

#include "tools/mkdata/MapCompiler.h"

namespace mkdata {

// Fills Name, File, ImageList, Bitmaps and Sounds. Throws EMapError (rule Format) for a
// malformed source, an unknown key or a value that the file cannot hold.
TCompiledMap ParseMapSource(const std::string& name, const std::string& source);

// The kinds of the spawn types 0..13, in type order.
const std::vector<std::string>& SpawnKinds();

} // namespace mkdata
