// Save games the game folder ships: a readable YAML description of a character
// (content/saves/<name>.yaml) becomes Save\<name>.sav through the game's own save codec, so
// the CONTINUE list offers it like any save the game wrote.
#pragma once

#include "platform/system/Records.h"

#include <functional>
#include <string>

namespace mkdata {

// The save's bytes. Throws std::runtime_error naming the save and what is wrong: a malformed
// source, an unknown or missing key, a value of the wrong type or too long for its field, a
// name the game's file list would not offer, a map that mapExists does not know, or a record
// the game would refuse to load.
plat::TBytes CompileSave(const std::string& name, const std::string& source,
                         const std::function<bool(const std::string& map)>& mapExists);

} // namespace mkdata
