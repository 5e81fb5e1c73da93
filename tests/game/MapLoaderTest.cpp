/*
 * Writes maps, picture lists and bitmaps into the test's game folder, loads them by name, and
 * checks the global level state, the console lines and the log that result. The main fixture swaps
 * the header command runner for a recorder, so the header's script lines are observed without
 * being run. Later fixtures build on it to load maps that break the size limits, which must lead
 * back to the menu with the level emptied, and to load the content builder's own maps. The last
 * test draws a frame and compares its pixels with the pictures' texels. Since the state is global,
 * tests set it to wrong values before a load to prove that the load changes it.
 */
#include "tests/shell/ShellFixture.h"

#include "tests/character/ItemFixture.h"

#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "game/Dialogs.h"
#include "game/MapFile.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/Script.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Bitmap.h"
#include "platform/system/DxMath.h"
#include "platform/system/Rtl.h"
#include "shell/Screens.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <cstring>

namespace zen::test {
namespace {

// One call of the header command runner. Comparing whole records checks the text, the position and
// the moment of the call together.
struct TCommandCall {
    std::string Prefix;
    std::string Line;
    int Index;
    bool DefinitionsRead; // whether the blocks after the header were read by then
    friend bool operator==(const TCommandCall&, const TCommandCall&) = default;
};
// Global because the runner is a plain function pointer, which cannot carry a fixture with it.
std::vector<TCommandCall> HeaderCalls;

void RecordHeaderCommand(const std::string& prefix, const std::string& line, int index) {
    // Definition 1 serves as the marker for how far the load has come, so the flag tells something
    // only for a map whose definition 1 is in use.
    HeaderCalls.push_back({prefix, line, index, MapObjectDefs[1].Active != 0});
}

// A running program on the fixture's small archives, the main list holding the floor "Bg0".
class MapLoading : public ProgramRun {
protected:
    // The order matters: the base class prepares the folder, the archive must lie there before the
    // program starts, and the recorder goes in last so that it sees only the test's own loads.
    void SetUp() override {
        ProgramRun::SetUp();
        // Every map load restocks the trader, whose items look up their pictures.
        std::vector<std::string> mainNames = {"MenuBack", "MainMenu", "Cursor", "Bg0"};
        for (const std::string& name : ItemPictureNames()) mainNames.push_back(name);
        WriteImageArchive(Root() + "Data/GraphMain.pak", Filler("main", 136, mainNames), "KRAV");
        Start();
        Tick();
        HeaderCalls.clear();
        HeaderCommandRunner = &RecordHeaderCommand;
    }
    void TearDown() override {
        // Puts the real runner back, as the pointer is global and some tests replace it again with
        // one that throws.
        HeaderCommandRunner = &RunScriptCommand;
        ProgramRun::TearDown();
    }

    // Takes raw bytes so that a test can lay out a file by hand or cut it short. Names use forward
    // slashes here, while LoadMap is given the same name with backslashes.
    void WriteMapBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = Root() + "Maps/" + name + ".map";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteMap(const std::string& name, const TMapFile& map) const {
        WriteMapBytes(name, WriteMapFile(map));
    }
    // A map with nothing on it and no floor.
    static TMapFile EmptyMap() { return {}; }

    // All test bitmaps made here are 12 by 8 in a single colour, so a loaded picture can be
    // recognised by its size.
    void WriteBitmap(const std::string& relative, plat::TColor colour) const {
        const std::vector<plat::TColor> pixels(12 * 8, colour);
        const std::vector<std::uint8_t> bytes = plat::EncodeBitmap(pixels.data(), 12, 8);
        std::filesystem::create_directories(std::filesystem::path(Root() + relative).parent_path());
        std::ofstream(Root() + relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The order of the lines matters: the first line belongs to map image slot 0, which map
    // objects address as image 80, the second to slot 1 as image 81, and so on.
    void WriteList(const std::string& map, const std::vector<std::string>& lines) const {
        std::filesystem::create_directories(Root() + "Maps/" + map + "/Images");
        std::ofstream list(Root() + "Maps/" + map + "/Images/List.txt", std::ios::binary);
        for (const std::string& line : lines) list << line << "\r\n";
    }

    std::vector<std::string> ConsoleLines() const { return Console->Lines.Lines(); }
    // Matches a whole line exactly, so a change of wording or punctuation in a console message
    // makes this return false.
    bool ConsoleHas(const std::string& line) const {
        const std::vector<std::string> lines = ConsoleLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Stores the lowest byte first. The shifts are done on the unsigned value, so -70, which is
// 0xFFFFFFBA, becomes BA FF FF FF.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Writes the length byte and the characters only. The rest of the field keeps its content, here
// the zeros the buffer was made with.
void PutString(std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& s) {
    bytes[at] = static_cast<std::uint8_t>(s.size());
    std::memcpy(bytes.data() + at + 1, s.data(), s.size());
}

// The file is put together by hand instead of with WriteMapFile, so a mistake in the writer cannot
// cancel out the same mistake in the loader.
TEST_F(MapLoading, EveryFieldIsReadFromItsOffset) {
    std::vector<std::uint8_t> bytes(72828, 0);
    Put32(bytes, 0, -1);
    PutString(bytes, 4, "Tolv");
    PutString(bytes, 35, "Crash site");
    PutString(bytes, 66 + 10 * 51, "last;");
    // Map object definition 2: solid, at (120, 130), shadow, 3 columns, image 7.
    const std::size_t def2 = 628 + 24;
    bytes[def2] = 1;
    bytes[def2 + 1] = 5;
    Put32(bytes, def2 + 4, 120);
    Put32(bytes, def2 + 8, 130);
    Put32(bytes, def2 + 12, 1);
    Put32(bytes, def2 + 16, 3);
    bytes[def2 + 20] = 7;
    bytes[628 + 2 * 24] = 2; // not 1: an empty definition
    const std::size_t trigger50 = 24628 + 49 * 584;
    bytes[trigger50] = 1;
    Put32(bytes, trigger50 + 16, 44);
    PutString(bytes, trigger50 + 20 + 51, "second;");
    const std::size_t spawn1000 = 53828 + 999 * 16;
    bytes[spawn1000] = 1;
    Put32(bytes, spawn1000 + 8, -70);
    bytes[spawn1000 + 12] = 13;
    const std::size_t wall150 = 69828 + 149 * 20;
    bytes[wall150] = 2; // any non-zero byte is a wall
    Put32(bytes, wall150 + 4, 640);
    Put32(bytes, wall150 + 16, 9);
    WriteMapBytes("Test/offsets", bytes);
    LoadMap("Test\\offsets");
    EXPECT_EQ(MapAuthor, "Tolv");
    EXPECT_EQ(MapName, "Crash site");
    EXPECT_EQ(MapBackground, -1);
    // The ten empty lines before it cause no call, and \"last;\" holds a single command end, so
    // there is exactly one.
    ASSERT_EQ(HeaderCalls.size(), 1u);
    EXPECT_EQ(HeaderCalls[0].Line, "last;");
    const TMapObjectRec& def = MapObjectDefs[2];
    EXPECT_EQ(def.Active, 1);
    EXPECT_EQ(def.Solid, 5);
    EXPECT_EQ(def.X, 120);
    EXPECT_EQ(def.Y, 130);
    EXPECT_EQ(def.CastsShadow, 1);
    EXPECT_EQ(def.Columns, 3);
    EXPECT_EQ(def.ImageIndex, 7);
    EXPECT_EQ(MapObjectCount, 2) << "definition 3's Active byte 2 is not used";
    // Definition 2 is the only one used, and its sprite goes into the first free slot, so the
    // sprite's number differs from the definition's.
    EXPECT_TRUE(MapObjects[1].Active);
    EXPECT_FALSE(MapObjects[2].Active);
    EXPECT_EQ(MapObjects[1].Flag, 5);
    EXPECT_EQ(MapObjects[1].LastPattern, 3);
    EXPECT_EQ(MapObjects[1].Speed, 1);
    EXPECT_EQ(Triggers[50].Active, 1);
    EXPECT_EQ(Triggers[50].Height, 44);
    EXPECT_EQ(Triggers[50].Script[2], "second;");
    EXPECT_EQ(SpawnPoints[1000].Y, -70);
    EXPECT_EQ(SpawnPoints[1000].SpawnType, 13);
    EXPECT_EQ(Walls[150].Active, 2);
    EXPECT_EQ(Walls[150].X, 640);
    EXPECT_EQ(Walls[150].Height, 9);
    // Only a wall that counts as present is moved, so 640 becoming 643 shows that an Active byte
    // of 2 is enough, unlike for definitions, where only 1 counts.
    ScrollDX = 3;
    ShiftWalls();
    EXPECT_EQ(Walls[150].X, 643) << "the wall exists";
}

// Every value is first set to something a fresh level must not have. The map itself is empty, so
// whatever is right afterwards comes from the reset and not from the file.
TEST_F(MapLoading, TheLevelIsResetBeforeTheMapIsRead) {
    WriteMap("Test/plain", EmptyMap());
    Zoom = 0.5L;
    // An unusual upper limit shows that the zoom is taken from ZoomMax and not set to a fixed 1.
    ZoomMax = 1.25L;
    TradeOpen = RainOn = OnZeroEnemies = SecondFloor = NoCamera = true;
    TradingEnabled = QuestDone = DayNightOn = false;
    // Both modes are set on purpose, so the load has to settle which one holds, and the campaign
    // wins.
    CampaignMode = SurvivalMode = true;
    RainSpawnTicks = EnemyLevel = QuestStage = RespawnPeriod = RespawnKind = 5;
    ScriptTimers[10] = {.Active = true, .Command = "gold(1);", .Seconds = 3, .Ticks = 9};
    RainDrops[31].Active = true;
    OnZeroEnemiesCmd = "loadmap(next);";
    LightPhase = 0;
    Darkness = 150;
    MapObjectCount = 300;
    MapImages[4] = std::make_unique<plat::TAGFImage>();
    Triggers[7] = {.Active = 1, .X = 0, .Y = 0, .Width = 0, .Height = 0, .Script = {"", "stale;"}};
    Walls[3].Active = SpawnPoints[3].Active = MapObjectDefs[3].Active = 1;
    Enemies[9].Active = true;
    WorldOffsetX = 40;
    LoadMap("Test\\plain");
    EXPECT_EQ(Zoom, 1.25L);
    EXPECT_FALSE(TradeOpen || RainOn || OnZeroEnemies || SecondFloor || NoCamera);
    EXPECT_TRUE(TradingEnabled && QuestDone && DayNightOn);
    EXPECT_FALSE(SurvivalMode) << "a campaign load leaves survival";
    // All five were set to 5, so a single one left over would already show in the sum.
    EXPECT_EQ(RainSpawnTicks + EnemyLevel + QuestStage + RespawnPeriod + RespawnKind, 0);
    EXPECT_FALSE(ScriptTimers[10].Active);
    EXPECT_EQ(ScriptTimers[10].Ticks, 0);
    EXPECT_FALSE(RainDrops[31].Active);
    EXPECT_EQ(OnZeroEnemiesCmd, "");
    EXPECT_EQ(LightPhase, 3);
    EXPECT_EQ(Darkness, 0);
    EXPECT_EQ(MapObjectCount, 0);
    EXPECT_EQ(MapImages[4], nullptr);
    EXPECT_EQ(Triggers[7].Active, 0);
    EXPECT_EQ(Triggers[7].Script[1], "");
    EXPECT_EQ(Walls[3].Active + SpawnPoints[3].Active + MapObjectDefs[3].Active, 0);
    EXPECT_FALSE(Enemies[9].Active);
    EXPECT_EQ(WorldOffsetX, 0);
    EXPECT_EQ(CurrentMap, "Test\\plain");
    // The limit is a global that this test changed, so it is put back for whatever runs next.
    ZoomMax = 1.0L;
}

TEST_F(MapLoading, HeaderLinesRunLowerCasedBeforeTheBlocksAndEmptyOnesArePassedOver) {
    TMapFile map;
    map.Header.Script[1] = "StopMusic;PlayMusic;";
    map.Header.Script[3] = "Message(Hello,World);";
    // Definition 1 is in use only so that the recorder can tell whether the definitions had been
    // read. All calls must report false, as the header runs first.
    map.MapObjectDefs[1] = {
        .Active = 1, .Solid = 0, .X = 0, .Y = 0, .CastsShadow = 0, .Columns = 0, .ImageIndex = 1};
    WriteMap("Test/header", map);
    LoadMap("Test\\header");
    // The runner is called at each \"(\" and \";\" with the text up to there and the 1-based
    // position of that character. In \"message(hello,world);\" these are 8 and 21, while the comma
    // and the closing bracket cause no call.
    const std::vector<TCommandCall> expected = {
        {"stopmusic;", "stopmusic;playmusic;", 10, false},
        {"stopmusic;playmusic;", "stopmusic;playmusic;", 20, false},
        {"message(", "message(hello,world);", 8, false},
        {"message(hello,world);", "message(hello,world);", 21, false},
    };
    EXPECT_EQ(HeaderCalls, expected) << "only a line's first command can match; line 2 is empty";
}

// Definitions 1 and 5 are used, so the count is 5 although only sprite slots 1 and 2 are filled.
// Loops up to the count must therefore still check whether a sprite is active.
TEST_F(MapLoading, MapObjectCountIsTheLastUsedDefinitionWhileSpritesFillFromTheFirstSlot) {
    TMapFile map;
    map.MapObjectDefs[1] = {
        .Active = 1, .Solid = 1, .X = 10, .Y = 20, .CastsShadow = 0, .Columns = 0, .ImageIndex = 0};
    map.MapObjectDefs[5] = {
        .Active = 1, .Solid = 0, .X = 30, .Y = 40, .CastsShadow = 1, .Columns = 0, .ImageIndex = 78};
    WriteMap("Test/gaps", map);
    LoadMap("Test\\gaps");
    EXPECT_EQ(MapObjectCount, 5);
    EXPECT_TRUE(MapObjects[1].Active && MapObjects[2].Active);
    EXPECT_FALSE(MapObjects[3].Active);
    EXPECT_EQ(MapObjects[2].X, 30);
    EXPECT_EQ(MapObjects[2].Image, FindImage(3, "78"));
    // The fixture's packed pictures are 2 by 2, hence the box's size before scaling.
    EXPECT_EQ(MapObjects[1].Rect, ScaledBounds(10, 20, 2, 2, Zoom));
}

TEST_F(MapLoading, ObjectsWhoseImageCannotExistAreSkippedWithAConsoleLine) {
    WriteList("Test/bad", {"present", "absent"});
    WriteBitmap("Maps/Test/bad/Images/present.bmp", 0x00FF00);
    TMapFile map;
    struct Case {
        const char* Name;
        int Definition;
        int ImageIndex;
        bool Added;
    };
    // Image numbers from 80 on mean a map image slot, the number less 80. So 130 asks for slot 50,
    // one past the last, 81 for the slot whose bitmap is absent, and 120 for slot 40, far beyond
    // the two-line list.
    const Case cases[] = {
        {"the never-packed 79", 1, 79, false},     {"beyond the map images", 2, 130, false},
        {"an empty map image slot", 3, 81, false}, {"a list slot past the list", 4, 120, false},
        {"a loaded map image", 5, 80, true},       {"a packed image", 6, 12, true}};
    for (const Case& c : cases)
        map.MapObjectDefs[static_cast<std::size_t>(c.Definition)] = {
            .Active = 1,
            .Solid = 0,
            .X = 0,
            .Y = 0,
            .CastsShadow = 0,
            .Columns = 0,
            .ImageIndex = static_cast<std::uint8_t>(c.ImageIndex)};
    WriteMap("Test/bad", map);
    LoadMap("Test\\bad");
    for (const Case& c : cases) {
        const std::string line = "Map object " + std::to_string(c.Definition) + " skipped: image " +
                                 std::to_string(c.ImageIndex) + " does not exist.";
        EXPECT_EQ(ConsoleHas(line), !c.Added) << c.Name;
    }
    // The first four definitions make no sprite and leave no gap, so definition 5 lands in slot 1
    // and definition 6 in slot 2.
    EXPECT_EQ(MapObjects[1].Image, MapImages[0].get());
    EXPECT_EQ(MapObjects[2].Image, FindImage(3, "12"));
    EXPECT_FALSE(MapObjects[3].Active);
    // Skipped definitions still count towards the highest used number.
    EXPECT_EQ(MapObjectCount, 6);
    EXPECT_EQ(ConsoleLines().back(), "Map \"Maps\\Test\\bad.map\" has been load succesfully.");
}

TEST_F(MapLoading, ListTxtFillsTheSlotsOfTheBitmapsThatExist) {
    WriteList("Test/list", {"first", "second", "third"});
    WriteBitmap("Maps/Test/list/Images/first.bmp", 0x0000FF);
    WriteBitmap("Maps/Test/list/Images/third.bmp", 0x000000);
    WriteMap("Test/list", EmptyMap());
    LoadMap("Test\\list");
    ASSERT_NE(MapImages[0], nullptr);
    // A missing bitmap leaves its slot empty and does not move the later ones up, so image numbers
    // in the map keep their meaning.
    EXPECT_EQ(MapImages[1], nullptr);
    ASSERT_NE(MapImages[2], nullptr);
    EXPECT_EQ(MapImages[0]->PatternWidth(), 12);
    EXPECT_EQ(MapImages[0]->PatternHeight(), 8);
    EXPECT_EQ(MapImages[0]->PatternCount(), 1);
    EXPECT_EQ(MapImages[2]->PatternTexels(0)[0] >> 24, 0u) << "black is transparent";
    // The figure in the third line counts the lines of the list, not the pictures made: it says 3
    // although only two bitmaps exist.
    const std::vector<std::string> expected = {
        "Loading map \"Maps\\Test\\list.map\"...", "Loading external map graphics....",
        "3 images loaded succesfully.", "Map \"Maps\\Test\\list.map\" has been load succesfully."};
    const std::vector<std::string> lines = ConsoleLines();
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), expected);
}

TEST_F(MapLoading, ListTxtKeepsToItsFiftySlotsAndToItsOwnFolder) {
    // The first seven names point outside the folder, into a subfolder or at nothing. The others
    // are numbered by their place in the list, so \"pic49\" belongs to slot 49 and \"pic50\" to
    // \"pic54\" have no slot.
    std::vector<std::string> names = {"../outside", "..", "sub/inner", "sub\\inner", "/abs", "C:pic", ""};
    while (names.size() < 55) names.push_back("pic" + std::to_string(names.size()));
    WriteList("Test/many", names);
    for (const std::string& name : names)
        if (name.rfind("pic", 0) == 0) WriteBitmap("Maps/Test/many/Images/" + name + ".bmp", 0x00FF00);
    // These two bitmaps really exist where the first and third names lead, so their empty slots
    // prove that the names are refused and not merely unmatched.
    WriteBitmap("Maps/Test/many/outside.bmp", 0x00FF00);
    WriteBitmap("Maps/Test/many/Images/sub/inner.bmp", 0x00FF00);
    WriteMap("Test/many", EmptyMap());
    LoadMap("Test\\many");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(MapImages[static_cast<std::size_t>(i)], nullptr) << names[i];
    EXPECT_NE(MapImages[49], nullptr);
    // The count covers all 55 lines, including the refused names and the five beyond the last
    // slot.
    EXPECT_TRUE(ConsoleHas("55 images loaded succesfully."));
    EXPECT_FALSE(plat::Application.Terminated());
}

// An unreadable picture costs only the objects that use it. The three definitions use images 80,
// 81 and 82, one for each line of the list, so the middle one alone must be skipped.
TEST_F(MapLoading, ABitmapThatCannotBeReadIsLeftOutWithAConsoleLineAndTheMapLoads) {
    WriteList("Test/broken", {"good", "junk", "later"});
    WriteBitmap("Maps/Test/broken/Images/good.bmp", 0x00FF00);
    std::ofstream(Root() + "Maps/Test/broken/Images/junk.bmp") << "not a picture";
    WriteBitmap("Maps/Test/broken/Images/later.bmp", 0x00FF00);
    TMapFile map = EmptyMap();
    map.MapObjectDefs[1] = {1, 0, 10, 10, 0, 0, 80};
    map.MapObjectDefs[2] = {1, 0, 40, 10, 0, 0, 81};
    map.MapObjectDefs[3] = {1, 0, 70, 10, 0, 0, 82};
    WriteMap("Test/broken", map);
    LoadMap("Test\\broken");
    EXPECT_FALSE(plat::Application.Terminated());
    EXPECT_NE(MapImages[0], nullptr);
    EXPECT_EQ(MapImages[1], nullptr) << "the unreadable picture's slot stays empty";
    EXPECT_NE(MapImages[2], nullptr) << "the list goes on after it";
    const std::vector<std::string> expected = {
        "Loading external map graphics....",
        "Map image \"maps\\Test\\broken\\Images\\junk.bmp\" cannot be read and is left out.",
        "3 images loaded succesfully.", "Map object 2 skipped: image 81 does not exist.",
        "Map \"Maps\\Test\\broken.map\" has been load succesfully."};
    const std::vector<std::string> lines = ConsoleLines();
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), expected);
    // The count stays at the last used definition, 3, while the two sprites made sit in slots 1
    // and 2.
    EXPECT_EQ(MapObjectCount, 3);
    EXPECT_TRUE(MapObjects[1].Active && MapObjects[2].Active);
    EXPECT_FALSE(MapObjects[3].Active) << "two objects made, the one on the unreadable picture skipped";
}

// Loads a picture directly by its full path, outside any map load. A file that does not exist
// gives null instead of an exception, so callers have to check the result.
TEST_F(MapLoading, ABitmapImageIsOnePatternOfItsSizeWithBlackTransparent) {
    WriteBitmap("Maps/Test/Items/key.bmp", 0x000000);
    const std::string path = Root() + "Maps\\Test\\Items\\key.bmp";
    const std::unique_ptr<plat::TAGFImage> image = LoadBitmapImage(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PatternWidth(), 12);
    EXPECT_EQ(image->PatternHeight(), 8);
    EXPECT_EQ(image->PatternCount(), 1);
    EXPECT_EQ(image->PatternTexels(0)[0] >> 24, 0u);
    EXPECT_EQ(ConsoleLines().back(), "Image \"" + path + "\" loaded succesfully.");
    EXPECT_EQ(LoadBitmapImage(Root() + "Maps\\Test\\Items\\none.bmp"), nullptr);
}

// Checks the table that turns a spawn point's type number into a kind name, the routine that makes
// it and its starting state.
TEST_F(MapLoading, SpawnTypesNameTheirKindAndTheirAddRoutine) {
    struct Case {
        int Type;
        const char* Kind;
        TSpawnMaker Maker;
        int State;
    };
    const Case cases[] = {{0, "bug", TSpawnMaker::Enemy, 0},    {1, "drone", TSpawnMaker::NPC, 0},
                          {2, "krall", TSpawnMaker::Enemy, 1},  {4, "nightfly", TSpawnMaker::Enemy, 2},
                          {6, "raider", TSpawnMaker::NPC, 0},   {7, "swat", TSpawnMaker::Ally, 0},
                          {8, "turrel", TSpawnMaker::Ally, 0},  {10, "lyagush", TSpawnMaker::Enemy, 1},
                          {13, "skardg", TSpawnMaker::Enemy, 1}};
    for (const Case& c : cases) {
        const TSpawnKind* kind = SpawnKindOf(c.Type);
        ASSERT_NE(kind, nullptr) << c.Type;
        EXPECT_STREQ(kind->Kind, c.Kind);
        EXPECT_EQ(kind->Maker, c.Maker) << c.Kind;
        EXPECT_EQ(kind->State, c.State) << c.Kind;
    }
    // A number without an entry gives null. 255 is the largest value the file's type byte can
    // hold, so a lookup on any damaged byte has to cope with it.
    EXPECT_EQ(SpawnKindOf(14), nullptr);
    EXPECT_EQ(SpawnKindOf(255), nullptr);
}

TEST_F(MapLoading, ABackgroundLaysTheFloorAndNoneLaysNothing) {
    struct Case {
        const char* Name;
        int Background;
        bool Floor;
    };
    // The floor case comes first and the case without one second, so the second also shows that
    // the previous map's floor is taken away.
    const Case cases[] = {{"Bg0", 0, true}, {"none", -1, false}};
    for (const Case& c : cases) {
        TMapFile map;
        map.Header.Background = c.Background;
        WriteMap("Test/floor", map);
        LoadMap("Test\\floor");
        EXPECT_EQ(Floor.Active, c.Floor) << c.Name;
        if (!c.Floor) continue;
        EXPECT_EQ(Floor.Image, FindImage(1, "Bg0"));
        EXPECT_EQ(FloorTilesX, 50);
        EXPECT_EQ(FloorTilesY, 50);
        // The floor is centred on the 800-pixel screen: 50 tiles of 2 pixels are 100 wide, which
        // leaves (800 - 100) / 2 = 350 on the left.
        EXPECT_EQ(Floor.X, (800 - 50 * 2) / 2);
    }
}

// The flag must not outlive the load it was set for, otherwise later maps would be treated as
// continued ones too.
TEST_F(MapLoading, ALoadFromTheContinueScreenClearsTheContinueFlag) {
    WriteMap("Test/plain", EmptyMap());
    CampaignMode = true;
    ContinueMode = true;
    LoadMap("Test\\plain");
    EXPECT_FALSE(ContinueMode) << "the next map load saves again";
}

// When the file is not found, the level has already been emptied but the map's name has not yet
// changed. The two cases must look the same to the player, console lines and message box included.
TEST_F(MapLoading, AMissingMapResetsTheLevelAndReturnsToTheMenu) {
    WriteMap("Test/plain", EmptyMap());
    LoadMap("Test\\plain");
    const std::string outside = Root() + "elsewhere.map";
    // A file of the full map size lies where the second name leads, so that case fails because of
    // the name and not for lack of a file.
    std::ofstream(outside, std::ios::binary) << std::string(72828, '\0');
    struct Case {
        const char* Name;
        const char* Map;
    };
    const Case cases[] = {{"no such file", "Test\\lost"},
                          {"a name leaving the maps folder", "..\\elsewhere"}};
    for (const Case& c : cases) {
        CampaignMode = true;
        MapObjectCount = 12;
        // Cleared so that the whole console content can be compared, which also rules out a
        // success line.
        Console->Lines.Clear();
        LoadMap(c.Map);
        EXPECT_EQ(CurrentMap, "Test\\plain") << c.Name << ": the old name stays";
        EXPECT_EQ(MapObjectCount, 0) << c.Name << ": the level was reset";
        EXPECT_FALSE(CampaignMode) << c.Name << ": back at the menu";
        const std::string shown = "\"maps\\" + std::string(c.Map) + ".map\"";
        EXPECT_EQ(ConsoleLines(),
                  (std::vector<std::string>{"Loading map \"Maps\\" + std::string(c.Map) + ".map\"...",
                                            "**ERROR**", "Map not found!", shown}))
            << c.Name;
        EXPECT_TRUE(MessageBoxOpen) << c.Name << ": the box shows over the menu";
        EXPECT_EQ(MessageTitle, "Map not found!") << c.Name;
        EXPECT_EQ(MessageText, shown) << c.Name;
        // Closed again so that the next case has to open the box itself.
        MessageBoxOpen = false;
    }
}

// LoadMap lets the read error through to its caller, while LoadMapOrReturnToMenu handles it and
// leaves the campaign. The game start needs the second, as it has no script to catch the error.
TEST_F(MapLoading, AShortMapRaisesToScriptsAndReturnsToTheMenuFromTheGameStart) {
    std::vector<std::uint8_t> bytes = WriteMapFile(EmptyMap());
    bytes.resize(72828 - 1);
    WriteMapBytes("Test/short", bytes);
    EXPECT_THROW(LoadMap("Test\\short"), plat::EInOutError);
    // Unlike with a missing file, the name has already changed here, because the file was opened
    // before it turned out too short.
    EXPECT_EQ(CurrentMap, "Test\\short");
    CampaignMode = true;
    LoadMapOrReturnToMenu("Test\\short");
    EXPECT_FALSE(CampaignMode);
    EXPECT_FALSE(ConsoleHas("Map \"Maps\\Test\\short.map\" has been load succesfully."));
}

// A 1-bit bitmap: a small file that decodes to 32 times its size, all white.
std::vector<std::uint8_t> OneBitBitmap(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out;
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Bitmap rows are padded to whole groups of 32 bits: 8 pixels take 4 bytes, 4096 take 512 and
    // 4097 take 516.
    const std::uint32_t stride = (width + 31) / 32 * 4;
    out.push_back('B');
    out.push_back('M');
    // The whole file size: 14 bytes of file header, 40 of picture header, 8 for the two palette
    // entries, then the rows.
    put(62 + stride * height, 4);
    put(0, 4);
    put(62, 4); // the pixels after the headers and the two palette entries
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(1, 2); // bits per pixel
    // Six fields stay zero, among them the compression, where zero means none, and the palette
    // size, where zero means the full two colours of a 1-bit picture.
    for (int i = 0; i < 6; ++i) put(0, 4);
    put(0x000000, 4);
    put(0xFFFFFF, 4);
    // All bits set choose palette entry 1, white, so no texel falls under the rule that makes
    // black transparent.
    out.resize(out.size() + std::size_t{stride} * height, 0xFF);
    return out;
}

// Sets up loads that must be given up as a whole. The steps for starting such a load and for
// judging its outcome are shared, so each test supplies only the damage and the expected log line.
class MapLimits : public MapLoading {
protected:
    void WriteFileBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Root() + relative).parent_path());
        std::ofstream(Root() + relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A map that did load, then a campaign start of `name` that must come back to the menu.
    void LoadDamaged(const std::string& name) {
        // The good map is loaded first so that there is a known old name to fall back to, and the
        // console is cleared after it so that its success line cannot be mistaken for the damaged
        // map's.
        WriteMap("Test/plain", EmptyMap());
        LoadMap("Test\\plain");
        CampaignMode = true;
        Console->Lines.Clear();
        LoadMapOrReturnToMenu(name);
    }
    // Expects the level emptied, pictures included, and the program still running. Use it after
    // LoadDamaged, which loads the map whose name is expected here.
    void ExpectDamagedRoad(const std::string& name) const {
        EXPECT_FALSE(CampaignMode) << "back at the menu";
        EXPECT_EQ(CurrentMap, "Test\\plain") << "the old name stays";
        EXPECT_EQ(MapObjectCount, 0) << "nothing of the damaged map stays";
        for (const auto& image : MapImages) EXPECT_EQ(image, nullptr);
        EXPECT_FALSE(ConsoleHas("Map \"Maps\\" + name + ".map\" has been load succesfully."));
        EXPECT_FALSE(plat::Application.Terminated());
    }
    // Searches the program's log, which is separate from the console: the reasons for a refusal
    // are looked for there.
    bool LogHas(const std::string& line) const {
        const std::vector<std::string> log = Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The object uses image 80, the first line of the map's list. A map that loads thus has one
    // object, which gives the check for a count of 0 something to detect.
    static TMapFile MapWithObject() {
        TMapFile map;
        map.MapObjectDefs[1] = {
            .Active = 1, .Solid = 0, .X = 0, .Y = 0, .CastsShadow = 0, .Columns = 0, .ImageIndex = 80};
        return map;
    }
};

// One small 1-bit bitmap named on all fifty lines decoded fifty times over; now once, and the
// fifty slots hold the one picture.
TEST_F(MapLimits, ABitmapNamedOnManyLinesIsDecodedOnceAndShared) {
    // 4096 * 4096 = 16777216 texels fill the limit for a whole map exactly, so counting the
    // picture a second time would already make the map damaged.
    WriteFileBytes("Maps/Test/same/Images/big.bmp", OneBitBitmap(4096, 4096));
    WriteList("Test/same", std::vector<std::string>(50, "big"));
    WriteMap("Test/same", MapWithObject());
    LoadMapOrReturnToMenu("Test\\same");
    ASSERT_NE(MapImages[0], nullptr);
    EXPECT_EQ(MapImages[0]->PatternWidth(), 4096);
    // Compares addresses, not contents, so equal copies would not pass.
    for (const auto& image : MapImages) EXPECT_EQ(image.get(), MapImages[0].get());
    EXPECT_EQ(MapObjects[1].Image, MapImages[0].get());
    EXPECT_EQ(CurrentMap, "Test\\same");
}

TEST_F(MapLimits, ABitmapBeyondTheLimitsMakesTheMapDamaged) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Bitmaps; // in list order
        const char* Refused;
        const char* Reason;
    };
    // In the last case the two halves hold 8388608 texels each and together reach 16777216, which
    // is still allowed. The single texel after them is the one too many, so the log must name that
    // bitmap.
    const Case cases[] = {
        {"wider than 4,096", {{"wide", OneBitBitmap(4097, 1)}}, "wide", "a side beyond 4096 texels"},
        {"taller than 4,096", {{"tall", OneBitBitmap(1, 4097)}}, "tall", "a side beyond 4096 texels"},
        {"more texels in all than one picture of the largest size",
         {{"half1", OneBitBitmap(4096, 2048)},
          {"half2", OneBitBitmap(4096, 2048)},
          {"one", OneBitBitmap(1, 1)}},
         "one",
         "the map's bitmaps would hold more than 16777216 texels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : c.Bitmaps) {
            WriteFileBytes("Maps/Test/limit/Images/" + name + ".bmp", bytes);
            names.push_back(name);
        }
        WriteList("Test/limit", names);
        WriteMap("Test/limit", MapWithObject());
        LoadDamaged("Test\\limit");
        ExpectDamagedRoad("Test\\limit");
        EXPECT_TRUE(LogHas("Map bitmap (" + Root() + "maps\\Test\\limit\\Images\\" + c.Refused +
                           ".bmp) refused: " + c.Reason));
        // Removes the folder so that no bitmap of this case is still there for the next, which
        // uses the same map name.
        std::filesystem::remove_all(Root() + "Maps/Test/limit");
    }
}

// A quest item picture over the side limit is refused alone: the caller goes on without it.
TEST_F(MapLimits, AQuestItemPictureBeyondTheSideLimitIsRefused) {
    WriteFileBytes("Maps/Test/Items/wide.bmp", OneBitBitmap(4097, 2));
    const std::string path = Root() + "Maps\\Test\\Items\\wide.bmp";
    EXPECT_EQ(LoadBitmapImage(path), nullptr);
    EXPECT_TRUE(LogHas("Bitmap (" + path + ") refused: a side beyond 4096 texels"));
}

// The header's lines run while the map loads; memory running out anywhere in the load takes
// the damaged map's road instead of escaping to the main loop with half a level.
TEST_F(MapLimits, AnAllocationFailureWhileAMapLoadsMakesItDamaged) {
    WriteFileBytes("Maps/Test/oom/Images/pic.bmp", OneBitBitmap(8, 8));
    WriteList("Test/oom", {"pic"});
    TMapFile map = MapWithObject();
    // The line's text does not matter. It needs one command end so that the runner is called at
    // all.
    map.Header.Script[1] = "anything;";
    WriteMap("Test/oom", map);
    // Stands in for memory running out in the middle of the load. The plain map loaded first by
    // LoadDamaged has no header lines, so the throw can only come from the map under test.
    HeaderCommandRunner = [](const std::string&, const std::string&, int) { throw std::bad_alloc(); };
    LoadDamaged("Test\\oom");
    ExpectDamagedRoad("Test\\oom");
    EXPECT_TRUE(LogHas("Map (" + Root() + "maps\\Test\\oom.map) could not be loaded: out of memory"));
}

// Some editors put three marker bytes before the text. Taken as part of the first name they would
// match no file, and slot 0 would stay empty.
TEST_F(MapLimits, AListSavedWithAByteOrderMarkKeepsItsFirstLine) {
    WriteBitmap("Maps/Test/bom/Images/first.bmp", 0x0000FF);
    std::filesystem::create_directories(Root() + "Maps/Test/bom/Images");
    // The literal is split because a hex escape takes every hex digit that follows, and the \"f\"
    // of \"first\" is one.
    std::ofstream(Root() + "Maps/Test/bom/Images/List.txt", std::ios::binary) << "\xEF\xBB\xBF"
                                                                                 "first\r\n";
    WriteMap("Test/bom", MapWithObject());
    LoadMap("Test\\bom");
    ASSERT_NE(MapImages[0], nullptr);
    EXPECT_EQ(MapObjects[1].Image, MapImages[0].get());
}

// The content builder's own maps, in the game folder it made.
class ContentMaps : public MapLoading {
protected:
    // Calls the base class directly and passes over MapLoading's own setup, since the small
    // archives must not replace the real ones. The recorder is not installed either, so header
    // lines really run here.
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System", "Maps"});
    }
};

TEST_F(ContentMaps, EveryMapLoadsWithItsSceneryAndFloor) {
    for (const char* name : {"Campaign\\aircrash", "Survive\\arena"}) {
        LoadMap(name);
        EXPECT_EQ(CurrentMap, name);
        EXPECT_TRUE(Floor.Active) << name;
        EXPECT_GT(MapObjectCount, 0) << name;
        for (int i = 1; i <= MapObjectCount; ++i) {
            // The count reaches up to the last used definition, so unused ones can lie in between
            // and are passed over.
            if (MapObjectDefs[i].Active != 1) continue;
            EXPECT_FALSE(ConsoleHas("Map object " + std::to_string(i) + " skipped: image " +
                                    std::to_string(MapObjectDefs[i].ImageIndex) + " does not exist."))
                << name;
        }
        EXPECT_EQ(ConsoleLines().back(),
                  "Map \"Maps\\" + std::string(name) + ".map\" has been load succesfully.");
    }
}

// Whether any map object's box or shadow box covers the pixel.
bool SceneryCovers(int x, int y) {
    for (int i = 1; i <= MapObjectCount; ++i) {
        const TSprite& o = MapObjects[i];
        if (!o.Active) continue;
        // The box is widened by 2 pixels for rounding at the edges, and to the right and below by
        // a third of the picture's size for the shadow: for a width of 30 that is 10 + 3 = 13
        // pixels.
        const plat::TRect near = {o.Rect.Left - 2, o.Rect.Top - 2, o.Rect.Right + o.PatternWidth / 3 + 3,
                                  o.Rect.Bottom + o.PatternHeight / 3 + 3};
        if (plat::PointInRect({x, y}, near)) return true;
    }
    return false;
}

TEST_F(ContentMaps, TheCampaignStartsOnItsFloorAmongItsScenery) {
    // The mode has to be set before the screen changes, because entering the game screen is what
    // loads the campaign's first map.
    CampaignMode = true;
    SetScreen(kScreenGame);
    ASSERT_EQ(CurrentMap, "Campaign\\aircrash");
    EXPECT_TRUE(ConsoleHas("Loading external map graphics...."));
    AlphaEffects = true;
    BeginFrame(0);
    DrawWorld();
    PowerDraw->EndScene();
    const plat::TFramebuffer& frame = PowerDraw->BackBuffer();
    // Only the colour is compared, so the top byte is masked off here and on the texels.
    auto pixel = [&](int x, int y) { return frame.At(x, y) & 0x00FFFFFFu; };
    // The floor where nothing stands, texel for texel.
    int floorChecked = 0;
    // Samples a coarse grid until five free points are found. The uneven steps of 37 and 53 spread
    // the points over different places in the floor's picture.
    for (int y = 5; y < 600 && floorChecked < 5; y += 37)
        for (int x = 3; x < 800 && floorChecked < 5; x += 53) {
            if (SceneryCovers(x, y)) continue;
            // The remainder of a negative number is negative in C++, so the width is added and the
            // remainder taken again. With a width of 64 and a floor at 10, x = 3 gives -7 and then
            // 57.
            const int tx = ((x - static_cast<int>(Floor.X)) % Floor.PatternWidth + Floor.PatternWidth) %
                           Floor.PatternWidth;
            const int ty = ((y - static_cast<int>(Floor.Y)) % Floor.PatternHeight + Floor.PatternHeight) %
                           Floor.PatternHeight;
            EXPECT_EQ(pixel(x, y), Floor.Image->PatternTexels(0)[ty * Floor.PatternWidth + tx] & 0x00FFFFFFu)
                << x << "," << y;
            ++floorChecked;
        }
    // Without this the test would pass unnoticed if scenery covered every sampled point.
    EXPECT_EQ(floorChecked, 5);
    // An opaque texel of each single-picture object on screen shows where the object stands.
    int objectsChecked = 0;
    for (int i = 1; i <= MapObjectCount; ++i) {
        const TSprite& o = MapObjects[i];
        // Objects with more than one pattern are left out, because the frame may show another
        // pattern than the first.
        if (!o.Active || o.LastPattern != 0 || !RectOnScreen(o.Rect)) continue;
        const int cx = o.PatternWidth / 2;
        const int cy = o.PatternHeight / 2;
        const plat::TColor texel = o.Image->PatternTexels(0)[cy * o.PatternWidth + cx];
        const int x = static_cast<int>(o.X) + cx;
        const int y = static_cast<int>(o.Y) + cy;
        // A texel that is not fully opaque is mixed with what lies below it, so its colour would
        // not appear unchanged in the frame.
        if (texel >> 24 != 0xFF || x < 0 || y < 0 || x >= 800 || y >= 600) continue;
        bool coveredByLater = false;
        // Later objects are drawn over earlier ones. Any later box over the point rules it out,
        // even if that picture is transparent there, which may skip a good point but never
        // compares a wrong one.
        for (int j = i + 1; j <= MapObjectCount; ++j)
            coveredByLater =
                coveredByLater || (MapObjects[j].Active && plat::PointInRect({x, y}, MapObjects[j].Rect));
        if (coveredByLater) continue;
        EXPECT_EQ(pixel(x, y), texel & 0x00FFFFFFu) << "map object " << i;
        ++objectsChecked;
    }
    // At least one object must have been compared, otherwise the loop could skip them all and
    // prove nothing.
    EXPECT_GE(objectsChecked, 1);
}

} // namespace
} // namespace zen::test
