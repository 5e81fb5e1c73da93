/*
 * Turns one map's source text into the bytes of the game's map file, or refuses it with an
 * EMapError. CompileMap parses the source, gathers the script commands, checks the rules and only
 * then writes the bytes, each step working on what the one before left in the TCompiledMap.
 * RuleText gives the error message its wording.
 */
#include "tools/mkdata/MapCompiler.h"

#include "tools/mkdata/MapRules.h"
#include "tools/mkdata/MapSource.h"

#include <cctype>

namespace mkdata {

namespace {

// The switch has no default, so compilers can warn when a new rule lacks its text; the last return
// covers values outside the enum.
std::string RuleText(TMapRule rule) {
    switch (rule) {
    case TMapRule::Format:
        return "the map source and file format";
    case TMapRule::ObjectImage:
        return "an object's image is 0..78 or 80 + a List.txt slot with a bitmap";
    case TMapRule::ScriptLines:
        return "header and trigger scripts have at most 11 lines of at most 50 characters";
    case TMapRule::DialogFiles:
        return "dialogs have at least 18 lines and a known face";
    case TMapRule::BarneyDialogs:
        return "a map with a barney has BarneyQuest1 and every stage's Wait dialog";
    case TMapRule::RaiderDialogs:
        return "a map that uses trading; has Raider0 to Raider3";
    case TMapRule::MapSounds:
        return "playsound( files exist";
    case TMapRule::QuestItemBitmap:
        return "quest items kept past the map have a .bmp";
    case TMapRule::StartArea:
        return "the start area 370..432 x 270..330 is free of obstacles";
    case TMapRule::OnFloor:
        return "objects and spawns lie on the floor";
    case TMapRule::FriendLimits:
        return "at most 5 NPCs and 5 allies";
    case TMapRule::FogReset:
        return "a map entered from a foggy one sets fog( in its header";
    case TMapRule::TextLengths:
        return "the map name and quest texts fit 50 characters";
    case TMapRule::NextMap:
        return "loadmap( names a map that is built";
    case TMapRule::ScriptCommands:
        return "script lines are commands with arguments of their kinds, naming files the map ships";
    }
    return "unknown rule";
}

std::string LowerCase(std::string text) {
    // std::tolower is undefined for negative values, and a plain char above 127 may be one, hence
    // the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// The message names map, record, rule number and rule text, then the detail, as in "map X, header:
// rule 2 (...): ...". Rule() lets a caller test the rule without reading the text.
EMapError::EMapError(const std::string& map, const std::string& record, TMapRule rule,
                     const std::string& detail)
    : std::runtime_error("map " + map + ", " + record + ": rule " + std::to_string(static_cast<int>(rule)) +
                         " (" + RuleText(rule) + "): " + detail),
      rule_(rule) {}

TCompiledMap CompileMap(const std::string& name, const std::string& source, const TMapAssets& assets,
                        const TMapArt& art) {
    TCompiledMap map = ParseMapSource(name, source);
    // The sounds the builder makes for the map are there when the game looks.
    TMapAssets present = assets;
    // Names in TMapAssets are lower-cased, so these must be too, or a playsound( of a generated
    // file would count as missing.
    for (const auto& entry : map.Sounds) present.Sounds.insert(LowerCase(entry.first));
    // Must run before CheckMapRules, which gets the map with its commands filled in.
    map.Commands = CollectCommands(map, present);
    CheckMapRules(map, present, art);
    // Only the writer is inside the try: EMapError is itself a runtime_error, and a rule failure
    // from above would otherwise be reported as a Format error.
    try {
        map.Bytes = WriteMapFile(map.File);
    } catch (const std::runtime_error& error) {
        throw EMapError(name, "file", TMapRule::Format, error.what());
    }
    return map;
}

} // namespace mkdata
