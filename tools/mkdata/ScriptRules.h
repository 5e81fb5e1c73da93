// What the builder knows of the script language: a line is refused when the game would run
// it to no effect or to a "Script error!", or when it names a file the map does not ship.
#pragma once

#include "tools/mkdata/MapCompiler.h"

#include <string>

namespace mkdata {

// Where a line runs; the header and triggers allow what script files do not.
enum class TScriptPlace {
    Header,       // lower-cased whole at load, while the level is still being built
    TriggerFirst, // a trigger's first line, which may be a quest condition "ifquest(N){"
    Trigger,      // a trigger's other lines, where a closing "}" does nothing
    File,         // a line of Scripts/<name>.txt
    Stored,       // the command a timer or the zero-enemies hook keeps with its ";" added
};

// Empty when the game runs the line as meant; else the reason it does not.
std::string ScriptLineFault(const std::string& line, TScriptPlace place, const TMapAssets& assets);

// Empty when line 16 of a dialog, what its OK does, names something the map has.
std::string DialogNextFault(const std::string& next, const TMapAssets& assets);

} // namespace mkdata
