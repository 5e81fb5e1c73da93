// A level is one map file of 72,828 bytes: the header with its script lines, 1,000 map object
// definitions, 50 triggers, 1,000 spawn points and 150 walls. LoadMap resets the level state of
// every subsystem, then builds the world from the file. The blocks stay here for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class TAGFImage;
}

inline constexpr std::size_t kMapFileSize = 72828;
inline constexpr int kMaxMapObjectDefs = 1000;
inline constexpr int kMaxTriggers = 50;
inline constexpr int kMaxSpawnPoints = 1000;
inline constexpr int kMaxWalls = 150;
inline constexpr int kMapScriptLines = 11;
inline constexpr std::size_t kMapScriptLineLength = 50;
inline constexpr int kMaxMapImages = 50;
// ImageIndex 80 and above names MapImages[ImageIndex − 80].
inline constexpr int kFirstMapImageIndex = 80;

// Script lines 1..11 (slot 0 spare).
using TMapScript = std::array<std::string, kMapScriptLines + 1>;

struct TMapHeader {
    std::int32_t Background = -1; // the main image "Bg" + n; negative: no floor
    std::string Author;
    std::string Name;
    TMapScript Script{};
};

struct TMapObjectRec {
    std::uint8_t Active = 0; // only 1 means used
    std::uint8_t Solid = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t CastsShadow = 0;
    std::int32_t Columns = 0;
    std::uint8_t ImageIndex = 0;
};

struct TTriggerRec {
    std::uint8_t Active = 0; // only 1 means armed
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    TMapScript Script{};
};

struct TSpawnRec {
    std::uint8_t Active = 0; // only 1 means used
    std::int32_t X = 0;      // map pixels: spawn points never scroll
    std::int32_t Y = 0;
    std::uint8_t SpawnType = 0;
};

struct TWallRec {
    std::uint8_t Active = 0; // any non-zero value: the wall exists
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

extern std::array<TMapObjectRec, kMaxMapObjectDefs + 1> MapObjectDefs;
extern std::array<TTriggerRec, kMaxTriggers + 1> Triggers;
extern std::array<TSpawnRec, kMaxSpawnPoints + 1> SpawnPoints;
extern std::array<TWallRec, kMaxWalls + 1> Walls;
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
using TScriptCommandRunner = void (*)(const std::string& prefix, const std::string& line, int index);
extern TScriptCommandRunner HeaderCommandRunner;

// Name as "Campaign\aircrash": maps\<Name>.map under GamePath. A missing map (or a name that
// would leave the maps folder) shows its box and returns to the menu. A file too short to hold
// a map, or a bitmap of its list beyond the limits, throws EInOutError to the caller, with the
// level reset and filled as far as it was read.
void LoadMap(const std::string& name);
// LoadMap for the game start, the survival restart and the console: a damaged map (a short
// file, a bitmap beyond the limits, or more than memory can hold) takes the missing map's
// road, with its own box: the level reset, the old map's name kept, back to the menu.
void LoadMapOrReturnToMenu(const std::string& name);
// Throws EInOutError, with a log line naming the bitmap, for a bitmap beyond the limits.
void LoadMapImages(const std::string& map);
// A new image of one pattern from a bitmap, black transparent; null when it cannot be read or
// has a side beyond kMaxMapBitmapSide.
std::unique_ptr<plat::TAGFImage> LoadBitmapImage(const std::string& fileName);
void ShiftTriggers();
void ShiftWalls();
