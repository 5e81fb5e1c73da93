// The map compiler: a readable YAML description of a level (content/maps/<Folder>/<name>.yaml)
// becomes the game's binary map file, after the authoring rules have been checked. A map
// that breaks a rule is refused with the map, the record and the rule named.
#pragma once

#include "game/MapFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace mkdata {

// The authoring rules, numbered as in the content checklist.
enum class TMapRule {
    Format = 0,          // a value that the file cannot hold, or a malformed source
    ObjectImage = 1,     // image 0..78, or 80 + a List.txt slot with a bitmap
    ScriptLines = 2,     // at most 11 lines of at most 50 characters; no gap inside a trigger
    DialogFiles = 3,     // at least 18 lines; a known face
    BarneyDialogs = 4,   // a barney needs BarneyQuest1 and the Wait dialog of each stage
    RaiderDialogs = 5,   // trading; needs Raider0..Raider3
    MapSounds = 6,       // playsound( files exist
    QuestItemBitmap = 7, // quest items kept past the map have a .bmp
    StartArea = 8,       // the player's start box is free of obstacles
    OnFloor = 9,         // objects and spawns lie on the floor
    FriendLimits = 10,   // at most 5 NPCs and 5 allies
    FogReset = 11,       // a map entered from a foggy one sets its fog
    TextLengths = 13,    // map name, quest title and quest text fit 50 characters
    NextMap = 15,        // loadmap( names a map of the set
    ScriptCommands = 16, // every script line is a command the game runs, naming files that exist
};

class EMapError : public std::runtime_error {
public:
    EMapError(const std::string& map, const std::string& record, TMapRule rule, const std::string& detail);
    TMapRule Rule() const { return rule_; }

private:
    TMapRule rule_;
};

struct TImageSize {
    int Width = 0;
    int Height = 0;
    int Patterns = 1;
};

// What the compiler needs to know of the image archives; nullopt when the image is missing.
struct TMapArt {
    std::function<std::optional<TImageSize>(int index)> ObjectImage;    // map-objects image "<index>"
    std::function<std::optional<TImageSize>(int background)> FloorTile; // main image "Bg<background>"
};

// The files of the map's own folder that its scripts and dialogs refer to, keyed by
// lower-cased name (the game's file resolver ignores case).
struct TMapAssets {
    std::map<std::string, std::vector<std::string>> Dialogs; // Dialogs/<stem>.txt → lines
    std::map<std::string, std::vector<std::string>> Scripts; // Scripts/<stem>.txt → lines
    std::set<std::string> Sounds;                            // sounds/<file>
    std::set<std::string> ItemBitmaps;                       // Items/<stem>.bmp
    std::map<std::string, TImageSize> ImageBitmaps;          // Images/<stem>.bmp made by hand
};

struct TBitmapRecipe {
    std::string Picture; // a picture the builder draws (see MapBitmaps.h)
    int Width = 0;
    int Height = 0;
};

// One command as the interpreter would dispatch it: the name lower-cased, the arguments
// as the line gives them (a header line is lower-cased whole at load).
struct TScriptCommand {
    std::string Name;   // "playsound"
    std::string Args;   // "radio.wav"
    std::string Record; // where it comes from: "header", "trigger 2", "script takebox"
};

struct TCompiledMap {
    std::string Name; // as the game names it: "Campaign\aircrash"
    TMapFile File;
    std::vector<std::uint8_t> Bytes;
    std::vector<std::string> ImageList;           // Images/List.txt, slot i = ImageIndex 80 + i
    std::map<std::string, TBitmapRecipe> Bitmaps; // Images/<stem>.bmp drawn by the builder
    std::map<std::string, std::string> Sounds;    // sounds/<file> → map sound recipe
    std::vector<TScriptCommand> Commands;         // every command the map can run
};

// The sizes of the map objects and floors, read back from the image archives of a built game
// folder, so the checks see the same pictures the game will draw.
TMapArt ArchiveArt(const std::filesystem::path& gameDir);

// Parses and checks one map. Throws EMapError.
TCompiledMap CompileMap(const std::string& name, const std::string& source, const TMapAssets& assets,
                        const TMapArt& art);

// The rules that span maps: the fog that carries over into the next map, and the next map's
// existence. Throws EMapError naming the map that breaks one.
void CheckMapSet(const std::vector<TCompiledMap>& maps);

} // namespace mkdata
