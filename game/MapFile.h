// The map file: five fixed blocks one after the other, 72,828 bytes, no signature and no
// version. The game reads it, the content builder writes it, and both go through this one
// codec so the layout can never drift between them. Arrays keep a spare slot 0 so that record
// numbers read as the scripts use them (remove_wall(5) is Walls[5]); slot 0 is never stored.
#pragma once

#include "platform/system/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kMapFileSize = 72828;
inline constexpr std::size_t kMapHeaderSize = 628;
inline constexpr std::size_t kMapObjectRecSize = 24;
inline constexpr std::size_t kTriggerRecSize = 584;
inline constexpr std::size_t kSpawnRecSize = 16;
inline constexpr std::size_t kWallRecSize = 20;
inline constexpr int kMaxMapObjectDefs = 1000;
inline constexpr int kMaxTriggers = 50;
inline constexpr int kMaxSpawnPoints = 1000;
inline constexpr int kMaxWalls = 150;
inline constexpr int kMapScriptLines = 11;
inline constexpr std::size_t kMapScriptLineLength = 50;
inline constexpr std::size_t kMapTextLength = 30; // Author and Name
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
    friend bool operator==(const TMapHeader&, const TMapHeader&) = default;
};

struct TMapObjectRec {
    std::uint8_t Active = 0; // only 1 means used
    std::uint8_t Solid = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t CastsShadow = 0;
    std::int32_t Columns = 0;
    std::uint8_t ImageIndex = 0;
    friend bool operator==(const TMapObjectRec&, const TMapObjectRec&) = default;
};

struct TTriggerRec {
    std::uint8_t Active = 0; // only 1 means armed
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    TMapScript Script{};
    friend bool operator==(const TTriggerRec&, const TTriggerRec&) = default;
};

struct TSpawnRec {
    std::uint8_t Active = 0; // only 1 means used
    std::int32_t X = 0;      // map pixels: spawn points never scroll
    std::int32_t Y = 0;
    std::uint8_t SpawnType = 0;
    friend bool operator==(const TSpawnRec&, const TSpawnRec&) = default;
};

struct TWallRec {
    std::uint8_t Active = 0; // any non-zero value: the wall exists
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TWallRec&, const TWallRec&) = default;
};

using TMapObjectDefs = std::array<TMapObjectRec, kMaxMapObjectDefs + 1>;
using TMapTriggers = std::array<TTriggerRec, kMaxTriggers + 1>;
using TMapSpawnPoints = std::array<TSpawnRec, kMaxSpawnPoints + 1>;
using TMapWalls = std::array<TWallRec, kMaxWalls + 1>;

struct TMapFile {
    TMapHeader Header;
    TMapObjectDefs MapObjectDefs{};
    TMapTriggers Triggers{};
    TMapSpawnPoints SpawnPoints{};
    TMapWalls Walls{};
    friend bool operator==(const TMapFile&, const TMapFile&) = default;
};

// The blocks in file order. A block the file is too short for fails as a whole with
// EInOutError before any of its records is touched, as the typed read of the block did, so a
// short file leaves the earlier blocks read and the later ones as they were. Reserved bytes are
// skipped; a string's stored length beyond its field reads as the field.
TMapHeader ReadMapHeader(plat::TRecordReader& reader);
void ReadMapObjectDefs(plat::TRecordReader& reader, TMapObjectDefs& defs);
void ReadTriggers(plat::TRecordReader& reader, TMapTriggers& triggers);
void ReadSpawnPoints(plat::TRecordReader& reader, TMapSpawnPoints& spawns);
void ReadWalls(plat::TRecordReader& reader, TMapWalls& walls);
// All five blocks; bytes after the last block are ignored, so a map with a tail still loads.
void ReadMapFile(plat::TRecordReader& reader, TMapFile& map);

// The file's 72,828 bytes, reserved bytes and unused string bytes zero. A text longer than its
// field throws std::runtime_error: a map must never lose part of a command without its author
// knowing.
plat::TBytes WriteMapFile(const TMapFile& map);

// A map is opened as maps\<name>.map through the safe join, so a name is any text that join
// takes with ".map" after it ("Campaign\aircrash", a colon inside a name too), and not empty.
// The loader and the save check both ask this, so a map that loads is one a save may name.
bool IsMapName(const std::string& name);
