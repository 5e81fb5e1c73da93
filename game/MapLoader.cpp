#include "game/MapLoader.h"

#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/audio/DXSound.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Bitmap.h"
#include "platform/system/Files.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "shell/Pending.h"
#include "shell/Screens.h"
#include "world/MapObjects.h"
#include "world/Player.h"
#include "world/World.h"

#include <algorithm>
#include <map>
#include <new>

std::array<TMapObjectRec, kMaxMapObjectDefs + 1> MapObjectDefs;
std::array<TTriggerRec, kMaxTriggers + 1> Triggers;
std::array<TSpawnRec, kMaxSpawnPoints + 1> SpawnPoints;
std::array<TWallRec, kMaxWalls + 1> Walls;
std::string CurrentMap;
std::string MapAuthor;
std::string MapName;
int MapBackground = -1;
std::array<std::shared_ptr<plat::TAGFImage>, kMaxMapImages> MapImages;

namespace {

constexpr std::size_t kHeaderSize = 628;
constexpr std::size_t kMapObjectRecSize = 24;
constexpr std::size_t kTriggerRecSize = 584;
constexpr std::size_t kSpawnRecSize = 16;
constexpr std::size_t kWallRecSize = 20;
constexpr std::size_t kMapTextLength = 30;
constexpr int kFloorTiles = 50;
// The objects archive holds the 79 pictures "0" to "78"; 80 and above name MapImages.
constexpr int kObjectImages = 79;
constexpr int kMapImageTextureSize = 256;
constexpr int kItemImageTextureSize = 128;

const std::string kQuote = "\"";

void AddConsoleLine(const std::string& line) {
    if (Console) Console->Lines.Add(line);
}

std::string MapsFolder() {
    return GamePath + "maps\\";
}

void StopWave(const std::string& name) {
    if (!DXWaveList) return;
    if (plat::TWaveCollectionItem* wave = DXWaveList->Items.Find(name)) wave->Stop();
}

void ClearMapArrays() {
    for (TSpawnRec& spawn : SpawnPoints) spawn.Active = 0;
    for (TMapObjectRec& def : MapObjectDefs) def.Active = 0;
    for (TWallRec& wall : Walls) wall.Active = 0;
    for (TTriggerRec& trigger : Triggers) {
        trigger.Active = 0;
        trigger.Script = {};
    }
}

// Every subsystem's level state, as each map starts whatever the previous level was.
void ResetLevel() {
    Zoom = ZoomMax;
    TradeOpen = false;
    TradingEnabled = true;
    NoCamera = false;
    RainOn = false;
    OnZeroEnemies = false;
    if (CampaignMode || CustomMode) SurvivalMode = false;
    SecondFloor = false;
    StopWave("Rain");
    RestockShop();
    RainSpawnTicks = 0;
    EnemyLevel = 0;
    for (auto& image : MapImages) image.reset();
    for (TScriptTimer& timer : ScriptTimers) {
        timer.Active = false;
        timer.Ticks = 0;
    }
    for (TRainDrop& drop : RainDrops) drop.Active = false;
    ClearMapArrays();
    QuestDone = true;
    OnZeroEnemiesCmd.clear();
    QuestStage = 0;
    MapObjectCount = 0;
    RespawnPeriod = 0;
    RespawnKind = 0;
    ResetWorld();
    DayNightOn = true;
    LightPhase = 3;
    Darkness = 0;
}

// A short block fails as a whole, as the typed read of the block did.
void RequireBlock(const plat::TRecordReader& reader, std::size_t size) {
    if (reader.Remaining() < size) throw plat::EInOutError("Read beyond end of file");
}

TMapScript ReadScript(plat::TRecordReader& reader) {
    TMapScript script;
    for (int i = 1; i <= kMapScriptLines; ++i) script[i] = reader.ReadShortString(kMapScriptLineLength);
    return script;
}

TMapHeader ReadHeader(plat::TRecordReader& reader) {
    RequireBlock(reader, kHeaderSize);
    TMapHeader header;
    header.Background = reader.ReadInt32();
    header.Author = reader.ReadShortString(kMapTextLength);
    header.Name = reader.ReadShortString(kMapTextLength);
    header.Script = ReadScript(reader);
    reader.Skip(1);
    return header;
}

void ReadMapObjectDefs(plat::TRecordReader& reader) {
    RequireBlock(reader, kMapObjectRecSize * kMaxMapObjectDefs);
    for (int i = 1; i <= kMaxMapObjectDefs; ++i) {
        TMapObjectRec& def = MapObjectDefs[i];
        def.Active = reader.ReadUInt8();
        def.Solid = reader.ReadUInt8();
        reader.Skip(2);
        def.X = reader.ReadInt32();
        def.Y = reader.ReadInt32();
        def.CastsShadow = reader.ReadInt32();
        def.Columns = reader.ReadInt32();
        def.ImageIndex = reader.ReadUInt8();
        reader.Skip(3);
    }
}

void ReadTriggers(plat::TRecordReader& reader) {
    RequireBlock(reader, kTriggerRecSize * kMaxTriggers);
    for (int i = 1; i <= kMaxTriggers; ++i) {
        TTriggerRec& trigger = Triggers[i];
        trigger.Active = reader.ReadUInt8();
        reader.Skip(3);
        trigger.X = reader.ReadInt32();
        trigger.Y = reader.ReadInt32();
        trigger.Width = reader.ReadInt32();
        trigger.Height = reader.ReadInt32();
        trigger.Script = ReadScript(reader);
        reader.Skip(3);
    }
}

void ReadSpawnPoints(plat::TRecordReader& reader) {
    RequireBlock(reader, kSpawnRecSize * kMaxSpawnPoints);
    for (int i = 1; i <= kMaxSpawnPoints; ++i) {
        TSpawnRec& spawn = SpawnPoints[i];
        spawn.Active = reader.ReadUInt8();
        reader.Skip(3);
        spawn.X = reader.ReadInt32();
        spawn.Y = reader.ReadInt32();
        spawn.SpawnType = reader.ReadUInt8();
        reader.Skip(3);
    }
}

void ReadWalls(plat::TRecordReader& reader) {
    RequireBlock(reader, kWallRecSize * kMaxWalls);
    for (int i = 1; i <= kMaxWalls; ++i) {
        TWallRec& wall = Walls[i];
        wall.Active = reader.ReadUInt8();
        reader.Skip(3);
        wall.X = reader.ReadInt32();
        wall.Y = reader.ReadInt32();
        wall.Width = reader.ReadInt32();
        wall.Height = reader.ReadInt32();
    }
}

// The line runner: the prefix grows by one character at a time and is offered to the
// interpreter at every ";" or "(", so only a line's first command can ever match.
void RunHeaderLine(const std::string& line) {
    std::string prefix;
    for (std::size_t i = 0; i < line.size(); ++i) {
        prefix += line[i];
        if (line[i] == ';' || line[i] == '(')
            HeaderCommandRunner(plat::LowerCase(prefix), line, static_cast<int>(i + 1));
    }
}

// The header's lines run lower-cased whole, before the rest of the file is read, so they see
// the reset level; an empty line is passed over.
void RunHeaderScript(const TMapScript& script) {
    for (int i = 1; i <= kMapScriptLines; ++i) {
        const std::string line = plat::LowerCase(script[i]);
        if (!line.empty()) RunHeaderLine(line);
    }
}

// Null, with a console line, for a picture that cannot exist: "79" was never packed, and a
// MapImages slot may be past the list or left empty by a missing bitmap.
plat::TAGFImage* MapObjectImage(int definition, const TMapObjectRec& def) {
    const int index = def.ImageIndex;
    plat::TAGFImage* image = nullptr;
    if (index < kObjectImages) {
        image = FindImage(3, plat::IntToStr(index));
    } else if (index >= kFirstMapImageIndex && index - kFirstMapImageIndex < kMaxMapImages) {
        image = MapImages[static_cast<std::size_t>(index - kFirstMapImageIndex)].get();
    }
    if (!image)
        AddConsoleLine("Map object " + plat::IntToStr(definition) + " skipped: image " +
                       plat::IntToStr(index) + " does not exist.");
    return image;
}

void AddMapObjects() {
    for (int i = 1; i <= kMaxMapObjectDefs; ++i) {
        const TMapObjectRec& def = MapObjectDefs[i];
        if (def.Active != 1) continue;
        MapObjectCount = i;
        plat::TAGFImage* image = MapObjectImage(i, def);
        if (image) AddMapObject(image, def.X, def.Y, def.Columns, def.CastsShadow, def.Solid);
    }
}

constexpr std::array<TSpawnKind, 14> kSpawnKinds{{
    {"bug", TSpawnMaker::Enemy, 0},
    {"drone", TSpawnMaker::NPC, 0},
    {"krall", TSpawnMaker::Enemy, 1},
    {"fly", TSpawnMaker::Enemy, 2},
    {"nightfly", TSpawnMaker::Enemy, 2},
    {"barney", TSpawnMaker::NPC, 0},
    {"raider", TSpawnMaker::NPC, 0},
    {"swat", TSpawnMaker::Ally, 0},
    {"turrel", TSpawnMaker::Ally, 0},
    {"bull", TSpawnMaker::Enemy, 2},
    {"lyagush", TSpawnMaker::Enemy, 1},
    {"brut", TSpawnMaker::Enemy, 2},
    {"slith", TSpawnMaker::Enemy, 2},
    {"skardg", TSpawnMaker::Enemy, 1},
}};

void Spawn(const TSpawnRec& spawn) {
    const TSpawnKind* made = SpawnKindOf(spawn.SpawnType);
    if (!made) return;
    const TSpawnKind& kind = *made;
    switch (kind.Maker) {
    case TSpawnMaker::Enemy:
        AddEnemy(spawn.X, spawn.Y, RandomMultiple(360, 10), kind.State, kind.Kind, EnemyLevel);
        break;
    case TSpawnMaker::NPC:
        AddNPC(spawn.X, spawn.Y, kind.Kind);
        break;
    case TSpawnMaker::Ally:
        AddAlly(spawn.X, spawn.Y, kind.Kind);
        break;
    }
}

void SpawnAll() {
    for (int i = 1; i <= kMaxSpawnPoints; ++i)
        if (SpawnPoints[i].Active == 1) Spawn(SpawnPoints[i]);
}

// The map's own file as the game names it; empty when the name would leave the maps folder.
std::string MapFilePath(const std::string& name) {
    return plat::SafeJoin(MapsFolder(), name + ".map");
}

std::string QuotedMapPath(const std::string& name) {
    return kQuote + "maps\\" + name + ".map" + kQuote;
}

// What LoadMap reads after the header's lines have run.
void ReadBlocks(plat::TRecordReader& reader) {
    ReadMapObjectDefs(reader);
    ReadTriggers(reader);
    ReadSpawnPoints(reader);
    ReadWalls(reader);
}

void BuildLevel() {
    AddMapObjects();
    SpawnAll();
    if (MapBackground >= 0)
        SetFloorImage(FindImage(1, "Bg" + plat::IntToStr(MapBackground)), kFloorTiles, kFloorTiles);
    InitPlayer();
}

// A loading a save skips exactly the one autosave of the map it loads.
void AutoSave() {
    if ((CampaignMode || CustomMode) && !ContinueMode) SaveGame();
    if (ContinueMode) ContinueMode = false;
}

void DrawLoadingBox() {
    if (!PowerDraw) return;
    BeginFrame(0x554740);
    const plat::TRect box = ScaledBounds(200, 230, 400, 150, 1.0L);
    PowerDraw->FillRect(box, 0x8D776B, kEffectAdd);
    PowerDraw->WireRect(box, 0x408000, kEffectAdd);
    DrawText("LOADING", 400, 280, 0, 2, true);
    DrawText("PLEASE WAIT", 400, 310, 0, 2, true);
    EndFrame();
}

// A list line names a bitmap of the Images folder itself, never a path.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:\0", 4)) == std::string::npos;
}

// The bitmaps one List.txt has decoded, by their real path, and the texels they hold: a
// bitmap named on many lines is decoded once and held once.
struct TMapBitmaps {
    std::map<std::string, std::shared_ptr<plat::TAGFImage>> Loaded;
    std::int64_t Texels = 0;
};

// A bitmap beyond what a map may make the game hold is a damaged map; it is refused from its
// header, before anything is decoded.
[[noreturn]] void RefuseMapBitmap(const std::string& path, const std::string& reason) {
    WriteLog("Map bitmap (" + path + ") refused: " + reason, true);
    throw plat::EInOutError("Map bitmap refused: " + path);
}

bool SideTooLarge(int width, int height) {
    return width > kMaxMapBitmapSide || height > kMaxMapBitmapSide;
}

std::string SideLimitText() {
    return "a side beyond " + plat::IntToStr(kMaxMapBitmapSide) + " texels";
}

// False when the renderer refused a bitmap that exists: the game then has to end.
bool LoadMapImage(int slot, const std::string& path, TMapBitmaps& bitmaps) {
    const std::string real = plat::ResolvePath(path).value_or(path);
    if (const auto known = bitmaps.Loaded.find(real); known != bitmaps.Loaded.end()) {
        MapImages[static_cast<std::size_t>(slot)] = known->second;
        return true;
    }
    int width = 0;
    int height = 0;
    try {
        if (!plat::ReadBitmapSize(path, width, height)) return false;
    } catch (const plat::EInOutError&) {
        return false;
    }
    if (SideTooLarge(width, height)) RefuseMapBitmap(path, SideLimitText());
    const std::int64_t texels = std::int64_t{width} * height;
    if (texels > kMaxMapTexels - bitmaps.Texels)
        RefuseMapBitmap(path, "the map's bitmaps would hold more than " + plat::IntToStr(kMaxMapTexels) +
                                  " texels");
    auto image = std::make_shared<plat::TAGFImage>(PowerDraw);
    if (image->LoadFromFile(path, width, height, kMapImageTextureSize, kMapImageTextureSize,
                            plat::kTexFormatA8R8G8B8) != 0)
        return false;
    image->SetTransparent(0);
    bitmaps.Texels += texels;
    bitmaps.Loaded.emplace(real, image);
    MapImages[static_cast<std::size_t>(slot)] = std::move(image);
    return true;
}

// Kept zones are 32-bit, and a wild scroll wraps them as it always did.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

template <typename TZone> void ShiftByScroll(TZone& zone) {
    if (zone.Active == 0) return;
    zone.X = WrapAdd(zone.X, ScrollDX);
    zone.Y = WrapAdd(zone.Y, ScrollDY);
}

} // namespace

TScriptCommandRunner HeaderCommandRunner = &RunScriptCommand;

const TSpawnKind* SpawnKindOf(int spawnType) {
    if (spawnType < 0 || spawnType >= static_cast<int>(kSpawnKinds.size())) return nullptr;
    return &kSpawnKinds[static_cast<std::size_t>(spawnType)];
}

void LoadMap(const std::string& name) {
    AddConsoleLine("Loading map " + kQuote + "Maps\\" + name + ".map" + kQuote + "...");
    ResetLevel();
    const std::string path = MapFilePath(name);
    if (path.empty() || !plat::FileExists(path)) {
        ShowMessageBox("Map not found!", QuotedMapPath(name));
        ReturnToMenu();
        return;
    }
    CurrentMap = name;
    LoadMapImages(name);
    plat::TRecordReader reader(plat::LoadRecordFile(path));
    const TMapHeader header = ReadHeader(reader);
    MapAuthor = header.Author;
    MapName = header.Name;
    MapBackground = header.Background;
    RunHeaderScript(header.Script);
    ReadBlocks(reader);
    BuildLevel();
    AddConsoleLine("Map " + kQuote + "Maps\\" + name + ".map" + kQuote + " has been load succesfully.");
    AutoSave();
}

void LoadMapOrReturnToMenu(const std::string& name) {
    const std::string previousMap = CurrentMap;
    try {
        LoadMap(name);
        return;
    } catch (const plat::EInOutError&) {
    } catch (const std::bad_alloc&) {
        WriteLog("Map (" + MapFilePath(name) + ") could not be loaded: out of memory", true);
    }
    // Nothing of a damaged map stays behind: the level is reset as for a missing map.
    ResetLevel();
    CurrentMap = previousMap;
    ShowMessageBox("Map damaged!", QuotedMapPath(name));
    ReturnToMenu();
}

void LoadMapImages(const std::string& map) {
    const std::string folder = plat::SafeJoin(MapsFolder(), map);
    if (folder.empty()) return;
    const std::string imagesFolder = folder + "\\Images\\";
    const std::string listPath = imagesFolder + "List.txt";
    if (!plat::FileExists(listPath)) return;
    DrawLoadingBox();
    AddConsoleLine("Loading external map graphics....");
    const std::vector<std::string> lines = plat::LoadTextLines(listPath);
    const int slots = std::min(static_cast<int>(lines.size()), kMaxMapImages);
    TMapBitmaps bitmaps;
    for (int i = 0; i < slots; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (!IsPlainFileName(line)) continue;
        const std::string path = imagesFolder + line + ".bmp";
        if (!plat::FileExists(path)) continue;
        if (!LoadMapImage(i, path, bitmaps)) {
            RequestTerminate();
            return;
        }
    }
    AddConsoleLine(plat::IntToStr(static_cast<std::int64_t>(lines.size())) + " images loaded succesfully.");
}

std::unique_ptr<plat::TAGFImage> LoadBitmapImage(const std::string& fileName) {
    int width = 0;
    int height = 0;
    try {
        if (!plat::ReadBitmapSize(fileName, width, height)) return nullptr;
    } catch (const plat::EInOutError&) {
        return nullptr;
    }
    if (SideTooLarge(width, height)) {
        WriteLog("Bitmap (" + fileName + ") refused: " + SideLimitText(), true);
        return nullptr;
    }
    const std::uint32_t format = TrueColor ? plat::kTexFormatA8R8G8B8 : plat::kTexFormatA4R4G4B4;
    auto image = std::make_unique<plat::TAGFImage>(PowerDraw);
    if (image->LoadFromFile(fileName, width, height, kItemImageTextureSize, kItemImageTextureSize, format) !=
        0)
        return nullptr;
    image->SetTransparent(0);
    AddConsoleLine("Image " + kQuote + fileName + kQuote + " loaded succesfully.");
    return image;
}

void ShiftTriggers() {
    for (int i = 1; i <= kMaxTriggers; ++i) ShiftByScroll(Triggers[i]);
}

void ShiftWalls() {
    for (int i = 1; i <= kMaxWalls; ++i) ShiftByScroll(Walls[i]);
}
