#include "game/MapLoader.h"

#include "character/SaveGame.h"
#include "character/Shop.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Utils.h"
#include "game/Dialogs.h"
#include "game/PlayerControl.h"
#include "game/Script.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Bitmap.h"
#include "platform/system/Files.h"
#include "platform/system/Int32.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "shell/Screens.h"
#include "world/Allies.h"
#include "world/Enemies.h"
#include "world/MapObjects.h"
#include "world/NPCs.h"
#include "world/Player.h"
#include "world/World.h"

#include <algorithm>
#include <map>
#include <new>

TMapObjectDefs MapObjectDefs;
TMapTriggers Triggers;
TMapSpawnPoints SpawnPoints;
TMapWalls Walls;
std::string CurrentMap;
std::string MapAuthor;
std::string MapName;
int MapBackground = -1;
std::array<std::shared_ptr<plat::TAGFImage>, kMaxMapImages> MapImages;

namespace {

constexpr int kFloorTiles = 50;
// The objects archive holds the 79 pictures "0" to "78"; 80 and above name MapImages.
constexpr int kObjectImages = 79;
constexpr int kMapImageTextureSize = 256;
constexpr int kItemImageTextureSize = 128;

const std::string kQuote = "\"";

std::string MapsFolder() {
    return GamePath + "maps\\";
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
    NoCamera = false;
    DialogsLevelReset();
    WeatherLevelReset();
    TriggersLevelReset();
    if (CampaignMode || CustomMode) SurvivalMode = false;
    SecondFloor = false;
    StopSound("Rain");
    RestockShop();
    for (auto& image : MapImages) image.reset();
    ClearMapArrays();
    MapObjectCount = 0;
    ResetWorld();
}

// The header's lines run lower-cased whole, before the rest of the file is read, so they see
// the reset level; an empty line is passed over. False when a line left this level (a map
// loaded or the game ended): the rest of the header and of this load is the old level's.
bool RunHeaderScript(const TMapScript& script) {
    const TScriptMark mark = ScriptMark();
    for (int i = 1; i <= kMapScriptLines; ++i) {
        const std::string line = plat::LowerCase(script[i]);
        if (!line.empty()) RunScriptLine(line, HeaderCommandRunner);
        if (LevelChangedSince(mark)) return false;
    }
    return true;
}

// Null, with a console line, for a picture that cannot exist: "79" was never packed, and a
// MapImages slot may be past the list or left empty by a missing bitmap.
plat::TAGFImage* MapObjectImage(int definition, const TMapObjectRec& def) {
    const int index = def.ImageIndex;
    plat::TAGFImage* image = nullptr;
    if (index < kObjectImages) {
        image = FindImage(kTableObjects, plat::IntToStr(index));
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
    return IsMapName(name) ? plat::SafeJoin(MapsFolder(), name + ".map") : std::string();
}

std::string QuotedMapPath(const std::string& name) {
    return kQuote + "maps\\" + name + ".map" + kQuote;
}

// What LoadMap reads after the header's lines have run.
void ReadBlocks(plat::TRecordReader& reader) {
    ReadMapObjectDefs(reader, MapObjectDefs);
    ReadTriggers(reader, Triggers);
    ReadSpawnPoints(reader, SpawnPoints);
    ReadWalls(reader, Walls);
}

void BuildLevel() {
    AddMapObjects();
    SpawnAll();
    if (MapBackground >= 0)
        SetFloorImage(FindImage(kTableMain, "Bg" + plat::IntToStr(MapBackground)), kFloorTiles, kFloorTiles);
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
    DrawText("LOADING", 400, 280, kBlack, kBigFont, true);
    DrawText("PLEASE WAIT", 400, 310, kBlack, kBigFont, true);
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

// False when a bitmap that exists cannot be read or the renderer refuses it.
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

// Kept zones are 32-bit: a wild scroll wraps them rather than overflowing.
template <typename TZone> void ShiftByScroll(TZone& zone) {
    if (zone.Active == 0) return;
    zone.X = plat::AddWrap(zone.X, ScrollDX);
    zone.Y = plat::AddWrap(zone.Y, ScrollDY);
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
    const TMapHeader header = ReadMapHeader(reader);
    MapAuthor = header.Author;
    MapName = header.Name;
    MapBackground = header.Background;
    if (!RunHeaderScript(header.Script)) return;
    ReadBlocks(reader);
    BuildLevel();
    AddConsoleLine("Map " + kQuote + "Maps\\" + name + ".map" + kQuote + " has been load succesfully.");
    AutoSave();
}

bool LoadMapUnlessDamaged(const std::string& name) {
    const std::string previousMap = CurrentMap;
    try {
        LoadMap(name);
        return true;
    } catch (const plat::EInOutError&) {
    } catch (const std::bad_alloc&) {
        WriteLog("Map (" + MapFilePath(name) + ") could not be loaded: out of memory", true);
    }
    ResetLevel();
    CurrentMap = previousMap;
    return false;
}

namespace {

// Loads the map whose name nameOf gives; a damaged map, or a name that cannot be read, shows
// its box over the menu.
template <typename NameOf> void LoadOrTakeTheDamagedRoad(NameOf nameOf, const std::string& shownFile) {
    std::string name;
    bool named = false;
    try {
        name = nameOf();
        named = true;
    } catch (const plat::EInOutError&) {
    } catch (const std::bad_alloc&) {
    }
    if (named && LoadMapUnlessDamaged(name)) return;
    if (!named) ResetLevel();
    ShowMessageBox("Map damaged!", named ? QuotedMapPath(name) : kQuote + shownFile + kQuote);
    ReturnToMenu();
}

} // namespace

void LoadMapOrReturnToMenu(const std::string& name) {
    LoadOrTakeTheDamagedRoad([&] { return name; }, name);
}

void LoadNamedMapOrReturnToMenu(const std::string& prefix, const std::string& nameFile,
                                const std::string& shownFile) {
    LoadOrTakeTheDamagedRoad([&] { return prefix + plat::ReadFirstLine(nameFile); }, shownFile);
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
        // A picture that is there but cannot be read counts as a missing one: the map still
        // loads, the objects that use it are skipped, and the line says which picture it was.
        if (!LoadMapImage(i, path, bitmaps))
            AddConsoleLine("Map image " + kQuote + "maps\\" + map + "\\Images\\" + line + ".bmp" + kQuote +
                           " cannot be read and is left out.");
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

void ResetMapLoader() {
    MapObjectDefs.fill(TMapObjectRec());
    Triggers.fill(TTriggerRec());
    SpawnPoints.fill(TSpawnRec());
    Walls.fill(TWallRec());
    CurrentMap.clear();
    MapAuthor.clear();
    MapName.clear();
    MapBackground = -1;
    for (auto& image : MapImages) image.reset();
    HeaderCommandRunner = &RunScriptCommand;
}
