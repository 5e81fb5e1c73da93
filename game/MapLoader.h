// A level is one map file of 72,828 bytes: the header with its script lines, 1,000 map object
// definitions, 50 triggers, 1,000 spawn points and 150 walls. LoadMap resets the level state of
// every subsystem, then builds the world from the file. The blocks stay here for the whole run.
#pragma once

#include "game/MapFile.h"
#include "game/Script.h"

#include <array>
#include <memory>
#include <string>

namespace plat {
class TAGFImage;
}

extern TMapObjectDefs MapObjectDefs;
extern TMapTriggers Triggers;
extern TMapSpawnPoints SpawnPoints;
extern TMapWalls Walls;
extern std::string CurrentMap;
extern std::string MapAuthor;
extern std::string MapName;
extern int MapBackground;
// Index 0..49, each empty or holding the image of one line of the map's Images\List.txt; lines
// that name the same bitmap share one image.
extern std::array<std::shared_ptr<plat::TAGFImage>, kMaxMapImages> MapImages;
// What a map's bitmaps may make the game hold: no side beyond 4,096 texels, and no more
// texels in all than one picture of that size (64 MiB), far beyond what scenery on an
// 800 x 600 view can use. A bitmap beyond either makes the map damaged.
inline constexpr int kMaxMapBitmapSide = 4096;
inline constexpr std::int64_t kMaxMapTexels = std::int64_t{kMaxMapBitmapSide} * kMaxMapBitmapSide;

// What a spawn point's type creates; null for a type that creates nothing.
enum class TSpawnMaker { Enemy, NPC, Ally };
struct TSpawnKind {
    const char* Kind;
    TSpawnMaker Maker;
    int State; // an enemy's state at map load: 0 idle, 1 aware, 2 aggressive
};
const TSpawnKind* SpawnKindOf(int spawnType);

// Where the header's lines go, one call per ";" or "(" as the interpreter takes them. The
// interpreter's own entry, replaced only by tests that watch the header run.
extern TScriptCommandRunner HeaderCommandRunner;

// Name as "Campaign\aircrash": maps\<Name>.map under GamePath. A missing map (or a name that
// would leave the maps folder) shows its box and returns to the menu. A file too short to hold
// a map, or a bitmap of its list beyond the limits, throws EInOutError to the caller, with the
// level reset and filled as far as it was read.
void LoadMap(const std::string& name);
// LoadMap where a damaged map (a short file, a bitmap beyond the limits, or more than memory
// can hold) leaves no half-built level: false, with the level reset as for a missing map and
// the old map's name kept. The caller says so and goes back to the menu.
bool LoadMapUnlessDamaged(const std::string& name);
// LoadMap for the game start, the survival restart and the console: a damaged map takes the
// missing map's road, with its own box: the level reset, the old map's name kept, back to the
// menu.
void LoadMapOrReturnToMenu(const std::string& name);
// Throws EInOutError, with a log line naming the bitmap, for a bitmap beyond the limits.
// The same road for a map named by the first line of a file (a custom scenario): the file's read
// is part of the load, and a file that cannot be read shows the damaged box with shownFile.
void LoadNamedMapOrReturnToMenu(const std::string& prefix, const std::string& nameFile,
                                const std::string& shownFile);
void LoadMapImages(const std::string& map);
// A new image of one pattern from a bitmap, black transparent; null when it cannot be read or
// has a side beyond kMaxMapBitmapSide.
std::unique_ptr<plat::TAGFImage> LoadBitmapImage(const std::string& fileName);
void ShiftTriggers();
void ShiftWalls();

// The level's blocks, names and images, and the header's runner, as at program start.
void ResetMapLoader();
