// The map file the game loads: five fixed blocks, 72,828 bytes, no signature. Arrays keep a
// spare slot 0 so that record numbers read as the scripts use them (remove_wall(5) is
// Walls[5]).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

inline constexpr std::size_t kMapFileSize = 72828;
inline constexpr int kMapObjectSlots = 1000;
inline constexpr int kTriggerSlots = 50;
inline constexpr int kSpawnSlots = 1000;
inline constexpr int kWallSlots = 150;
inline constexpr int kScriptLines = 11;
inline constexpr std::size_t kScriptLineLength = 50;
inline constexpr std::size_t kMapTextLength = 30; // Author and Name

using TScriptLines = std::array<std::string, kScriptLines>;

struct TMapHeader {
    int Background = -1;
    std::string Author;
    std::string Name;
    TScriptLines Script;
};

struct TMapObjectRec {
    std::uint8_t Active = 0;
    std::uint8_t Solid = 0;
    int X = 0;
    int Y = 0;
    int CastsShadow = 0;
    int Columns = 0;
    std::uint8_t ImageIndex = 0;
};

struct TTriggerRec {
    std::uint8_t Active = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    TScriptLines Script;
};

struct TSpawnRec {
    std::uint8_t Active = 0;
    int X = 0;
    int Y = 0;
    std::uint8_t SpawnType = 0;
};

struct TWallRec {
    std::uint8_t Active = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

struct TMapFile {
    TMapHeader Header;
    std::vector<TMapObjectRec> MapObjectDefs = std::vector<TMapObjectRec>(kMapObjectSlots + 1);
    std::vector<TTriggerRec> Triggers = std::vector<TTriggerRec>(kTriggerSlots + 1);
    std::vector<TSpawnRec> SpawnPoints = std::vector<TSpawnRec>(kSpawnSlots + 1);
    std::vector<TWallRec> Walls = std::vector<TWallRec>(kWallSlots + 1);
};

// The file's bytes, reserved bytes and unused string bytes zero. Throws std::runtime_error
// when a text does not fit its field (the compiler checks first, so this is a last guard).
std::vector<std::uint8_t> EncodeMapFile(const TMapFile& map);

} // namespace mkdata
