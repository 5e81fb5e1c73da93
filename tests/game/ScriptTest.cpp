#include "tests/game/ScriptFixture.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/PlayerControl.h"
#include "game/Weather.h"
#include "platform/audio/DXSound.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundPack.h"
#include "platform/backend/headless/HeadlessAudio.h"
#include "platform/system/Application.h"
#include "platform/system/Strings.h"
#include "shell/Screens.h"
#include "world/Player.h"
#include "world/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace zen::test {
namespace {

const std::string kScriptError = "Script error!";

class Script : public ScriptRun {
protected:
    // What every row of the command table starts from.
    static void Baseline() {
        Credits = 10;
        FreePoints = 0;
        QuestStage = 0;
        QuestDone = false;
        TradingEnabled = true;
        SurvivalMode = false;
        SecondFloor = false;
        AllSkills = false;
        NoCamera = false;
        FogOn = false;
        FogDensity = 0;
        RainOn = true;
        RainIntensity = 3;
        for (TRainDrop& drop : RainDrops) drop.Active = true;
        DayNightOn = true;
        LightPhase = 3;
        Darkness = 0;
        EnemyLevel = 0;
        PlayerXPIncrease = 15;
        RespawnPeriod = RespawnKind = 0;
        OnZeroEnemies = false;
        OnZeroEnemiesCmd.clear();
        for (TWallRec& wall : Walls) wall.Active = 1;
        Inventory = {};
        // Assigned through std::string: GCC 12 sees a false overlap in assigning a literal here.
        Inventory[2].Kind = std::string("$");
        Inventory[2].Name = std::string("black box");
        QuestItemPaths[2] = "Maps\\Test\\map\\Items\\black box";
        MessageBoxOpen = false;
        MessageTitle.clear();
        MessageText.clear();
    }
    static bool ScriptErrorFor(const std::string& line) {
        return MessageBoxOpen && MessageTitle == kScriptError && MessageText == "\"" + line + "\"";
    }
    // The quest item "box" in the first free backpack slot, with its fallback picture.
    static bool QuestItemGiven(const std::string& picture) {
        return Inventory[0].Kind == "$" && Inventory[0].Name == "box" && Inventory[0].Picture == picture;
    }
    int ConsoleCount(const std::string& line) const {
        const std::vector<std::string> lines = ConsoleLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static std::string Loaded(const std::string& name) {
        return "Script \"Maps\\Test\\map\\Scripts\\" + name + ".txt\" loaded succesfully.";
    }
};

TEST_F(Script, EveryCommandWithItsArgumentsAndItsErrors) {
    struct Case {
        const char* Line;
        std::function<bool()> Holds;
    };
    const auto credits = [](int n) { return [n] { return Credits == n && !MessageBoxOpen; }; };
    const auto refused = [](const char* line, std::function<bool()> unchanged) {
        return [line, unchanged] { return ScriptErrorFor(line) && unchanged(); };
    };
    const Case cases[] = {
        {"GOLD(50);", credits(60)},
        {" gold(50);", credits(10)},
        {"gold(50)", credits(15)}, // without its ";" the last two characters are "0)"
        {"gold( 7);", credits(17)},
        {"gold(-4);", credits(6)},
        {"gold($10);", credits(26)},
        {"gold(0x10);", credits(26)},
        {"gold(7 );", refused("gold(7 );", [] { return Credits == 10; })},
        {"gold();", refused("gold();", [] { return Credits == 10; })},
        {"questdone;trading;", [] { return QuestDone && TradingEnabled; }},
        {"questdone", [] { return !QuestDone; }},
        {"surviving;", [] { return SurvivalMode; }},
        {"trading;", [] { return !TradingEnabled; }},
        {"secondfloor;", [] { return SecondFloor; }},
        {"getskills;", [] { return AllSkills; }},
        {"nocamera;", [] { return NoCamera; }},
        {"points(3);", [] { return FreePoints == 3; }},
        {"setquest(4);", [] { return QuestStage == 4; }},
        {"setquest(x);", refused("setquest(x);", [] { return QuestStage == 0; })},
        {"message(Hello, world, again);",
         [] { return MessageBoxOpen && MessageTitle == "Hello" && MessageText == " world, again"; }},
        {"message(alone);", [] { return MessageBoxOpen && MessageTitle.empty() && MessageText == "alone"; }},
        {"fog(0);", [] { return !FogOn; }},
        {"fog(255);", [] { return !FogOn; }},
        {"fog(254);", [] { return FogOn && FogDensity == 254; }},
        {"rain(5);", [] { return RainOn && RainIntensity == 5 && RainDrops[1].Active; }},
        {"rain(21);",
         [] {
             return !RainOn && RainIntensity == 3 &&
                    std::none_of(RainDrops.begin(), RainDrops.end(),
                                 [](const TRainDrop& d) { return d.Active; });
         }},
        {"lightcontrol(True,2,100);", [] { return !DayNightOn && LightPhase == 2 && Darkness == 100; }},
        {"lightcontrol(true,1,50);", [] { return DayNightOn && LightPhase == 1 && Darkness == 50; }},
        {"enemylevel(7);", [] { return EnemyLevel == 7; }},
        {"playerxpincrease(30);", [] { return PlayerXPIncrease == 30; }},
        {"survive(15,2);", [] { return RespawnPeriod == 15 && RespawnKind == 2; }},
        {"survive(15);", refused("survive(15);", [] { return RespawnPeriod == 0; })},
        {"onzeroenemies(gold(5));", [] { return OnZeroEnemies && OnZeroEnemiesCmd == "gold(5);"; }},
        {"remove_wall(5);", [] { return Walls[5].Active == 0 && Walls[4].Active == 1; }},
        {"remove_wall(150);", [] { return Walls[150].Active == 0; }},
        {"remove_wall(151);", refused("remove_wall(151);", [] { return Walls[150].Active == 1; })},
        {"remove_wall(0);", refused("remove_wall(0);", [] { return Walls[0].Active == 1; })},
        {"remove_wall(-1);", refused("remove_wall(-1);", [] { return true; })},
        {"qitem_take(black box);", [] { return Inventory[2].Kind.empty() && QuestItemPaths[2].empty(); }},
        {"qitem_take(Black box);", [] { return Inventory[2].Kind == "$"; }},
        {"qitem_put(1,../../Save/x);", refused("qitem_put(1,../../Save/x);", [] { return true; })},
        {"qitem_put(x,box);", refused("qitem_put(x,box);", [] { return true; })},
        {"qitem_put(-1,box);", refused("qitem_put(-1,box);", [] { return Inventory[0].Kind.empty(); })},
        {"qitem_put(8,box);", refused("qitem_put(8,box);", [] { return Inventory[0].Kind.empty(); })},
        {"qitem_put(0,box);", [] { return !MessageBoxOpen && QuestItemGiven("quest_0"); }},
        {"qitem_put(7,box);", [] { return !MessageBoxOpen && QuestItemGiven("quest_7"); }},
        {"loaddialog(..\\..\\x);", refused("loaddialog(..\\..\\x);", [] { return !DialogOpen; })},
        {"loadscript(sub\\x);", refused("loadscript(sub\\x);", [] { return true; })},
        {"playsound(../../x.wav);", refused("playsound(../../x.wav);", [] { return true; })},
        {"loadmap(..\\..\\x);", refused("loadmap(..\\..\\x);", [] { return CurrentMap == "Test\\map"; })},
        {"loadmap(C:\\x);", refused("loadmap(C:\\x);", [] { return CurrentMap == "Test\\map"; })},
        {"movecenter(1);", refused("movecenter(1);", [] { return ScrollDX == 0; })},
        {"teleport(3);", [] { return !MessageBoxOpen; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Baseline();
        RunScriptLine(c.Line);
        EXPECT_TRUE(c.Holds()) << "box: " << MessageTitle << " / " << MessageText;
    }
}

// Each sound command makes its own calls and no other: the music piece, the map sound, the
// shop and the named waves each have theirs. The handles differ so that a call on the wrong
// piece shows.
TEST_F(Script, EachSoundAndShopCommandMakesItsOwnCalls) {
    for (const char* name : {"Rain", "Teleport"}) {
        plat::TSoundPackEntry wave;
        wave.Name = name;
        wave.Looped = true;
        wave.Samples.assign(16, 0);
        DXWaveList->Items.Add(wave);
    }
    const std::string game = GamePath + "Music\\Game.mic";
    struct Case {
        const char* Line;
        std::vector<std::string> Calls;
        int MusicModule, MusicStream, MapModule;
    };
    const Case cases[] = {
        {"stopmusic;", {"FMUSIC_StopSong 7", "FMUSIC_FreeSong 7", "FSOUND_Stream_Stop 8"}, 0, 0, 9},
        {"stopsound;", {"FMUSIC_IsPlaying 9", "FSOUND_Stream_Stop 10"}, 7, 8, 9},
        {"pausemusic;", {"FMUSIC_IsPlaying 7", "FMUSIC_SetPaused 7"}, 7, 8, 9},
        {"playmusic;",
         {"FMUSIC_LoadSong 0 " + game, "FSOUND_Stream_Open 0 " + game, "FSOUND_Stream_Play 0"},
         0,
         0,
         9},
        {"enemiesrespawn;", {"Play 0 Teleport"}, 7, 8, 9},
        {"rain(20);", {"Play 0 Rain"}, 7, 8, 9},
        {"rain(0);", {"Stop 0 Rain"}, 7, 8, 9},
        {"generateshop;", {}, 7, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Baseline();
        PlayMusic = true;
        MusicModule = 7;
        MusicStream = 8;
        MapModule = 9;
        MapStream = 10;
        for (TItemRec& item : ShopStock) item.Kind.clear();
        plat::AudioRecord.Calls.clear();
        plat::AudioRecord.Enabled = true;
        RunScriptLine(c.Line);
        plat::AudioRecord.Enabled = false;
        std::vector<std::string> calls;
        for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
            calls.push_back(call.Call + " " + std::to_string(call.Handle) +
                            (call.Name.empty() ? "" : " " + call.Name));
        EXPECT_EQ(calls, c.Calls);
        EXPECT_EQ(MusicModule, c.MusicModule);
        EXPECT_EQ(MusicStream, c.MusicStream);
        EXPECT_EQ(MapModule, c.MapModule);
        const bool restocked = c.Line == std::string("generateshop;");
        for (const TItemRec& item : ShopStock) EXPECT_EQ(!item.Kind.empty(), restocked);
        EXPECT_FALSE(MessageBoxOpen) << MessageTitle << " / " << MessageText;
    }
    ResetMusic();
}

TEST_F(Script, ExitGameLeavesForTheMenuAndStopsTheLinesAfterIt) {
    SetScreen(kScreenGame);
    ASSERT_EQ(form->CurrentScreen, kScreenGame);
    CurrentMap = "Test\\map";
    WriteScript("leave", {"gold(1);", "exitgame;", "gold(100);"});
    Credits = 0;
    RunScriptLine("loadscript(leave);");
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
    EXPECT_EQ(Credits, 1) << "the lines after the way out do not run";
    EXPECT_TRUE(ConsoleHas("Script \"Maps\\Test\\map\\Scripts\\leave.txt\" loaded succesfully."));
}

// The lines after a map change belong to the old level and do not run; the script is still
// reported, under the map that took over.
TEST_F(Script, AScriptThatChangesTheMapIsReportedUnderTheNewMap) {
    WriteMap("Test/next", TMapFile());
    CurrentMap = "Test\\map";
    WriteScript("onward", {"gold(1);", "loadmap(Test\\next);", "gold(100);"});
    Credits = 0;
    RunScriptFile("onward");
    EXPECT_EQ(CurrentMap, "Test\\next");
    EXPECT_EQ(Credits, 1);
    EXPECT_TRUE(ConsoleHas("Script \"Maps\\Test\\next\\Scripts\\onward.txt\" loaded succesfully."));
}

// A map cut short in its spawn points, after its header and triggers were read: the level
// must not be left half-built with the player gone.
TEST_F(Script, ADamagedMapFromAScriptLeavesNothingOfItAndGoesBackToTheMenu) {
    TMapFile map;
    map.Header.Script[1] = "setquest(5);";
    map.Triggers[1] = CentreTrigger({"gold(1);"});
    std::vector<std::uint8_t> bytes = WriteMapFile(map);
    bytes.resize(60000);
    std::filesystem::create_directories(Root() + "Maps/Test");
    std::ofstream(Root() + "Maps/Test/short.map", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    SetScreen(kScreenGame);
    CurrentMap = "Test\\map";
    WriteScript("onward", {"loadmap(Test\\short);", "gold(100);"});
    Credits = 0;
    RunScriptFile("onward");
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
    EXPECT_EQ(CurrentMap, "Test\\map") << "the old name stays";
    EXPECT_EQ(QuestStage, 0) << "the header's line is undone with the level";
    EXPECT_EQ(Triggers[1].Active, 0);
    EXPECT_TRUE(ScriptErrorFor("loadmap(Test\\short);"));
    EXPECT_EQ(Credits, 0) << "nothing of the old level runs after it";
    EXPECT_EQ(ScriptDepth, 0);
}

TEST_F(Script, OnTimerTakesTheFirstFreeSlotAndDropsTheEleventh) {
    ScriptTimers[1].Active = true;
    RunScriptLine("ontimer(5,gold(10));");
    EXPECT_TRUE(ScriptTimers[2].Active);
    EXPECT_EQ(ScriptTimers[2].Seconds, 5);
    EXPECT_EQ(ScriptTimers[2].Command, "gold(10);");
    EXPECT_EQ(ScriptTimers[2].Ticks, 0);
    RunScriptLine("ontimer(1,message(" + std::string(60, 'a') + "));");
    EXPECT_EQ(ScriptTimers[3].Command.size(), 50u) << "a command is kept in 50 characters";
    for (int i = 4; i <= 10; ++i) RunScriptLine("ontimer(2,questdone);");
    EXPECT_EQ(ScriptTimers[10].Command, "questdone;");
    const auto before = ScriptTimers;
    RunScriptLine("ontimer(9,gold(1));");
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(ScriptTimers[i].Command, before[i].Command) << i;
}

TEST_F(Script, MoveCenterShiftsTheWorldInOneUpdateAndLeavesNoDelta) {
    Triggers[1] = CentreTrigger({});
    Triggers[1].X = 1000;
    WorldOffsetX = WorldOffsetY = 0;
    RunScriptLine("movecenter(10,20);");
    EXPECT_EQ(Triggers[1].X, 990);
    EXPECT_EQ(Triggers[1].Y, 180);
    EXPECT_EQ(WorldOffsetX, 10);
    EXPECT_EQ(WorldOffsetY, 20);
    EXPECT_EQ(ScrollDX, 0);
    EXPECT_EQ(ScrollDY, 0);
}

// The floor is laid from the map's background and walks with every entity; moved near either
// end of the integers, its tiles' places wrap like every other position.
TEST_F(Script, MoveCenterNearTheEndsOfTheIntegersWrapsTheFloor) {
    TMapFile map;
    map.Header.Background = 0;
    WriteMap("Test/floor", map);
    // Each line runs twice: the offsets wrap past the end, the floor's real place does not.
    struct Case {
        const char* Name;
        const char* Line;
        int OffsetX, OffsetY;
        double ShiftX, ShiftY;
    };
    const Case cases[] = {
        {"towards the bottom", "movecenter(2147483000,-2147483000);", -1296, 1296, -4294966000.0,
         4294966000.0},
        {"towards the top", "movecenter(-2147483000,2147483000);", 1296, -1296, 4294966000.0, -4294966000.0},
        // -2147483648 taken from a delta of 0 wraps to itself.
        {"the very ends", "movecenter(-2147483648,2147483647);", 0, -2, -4294967296.0, -4294967294.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadMap("Test\\floor");
        ASSERT_TRUE(Floor.Active);
        const double floorX = Floor.X;
        const double floorY = Floor.Y;
        for (int i = 0; i < 2; ++i) {
            RunScriptLine(c.Line);
            DrawWorld();
        }
        EXPECT_FALSE(MessageBoxOpen);
        EXPECT_EQ(WorldOffsetX, c.OffsetX);
        EXPECT_EQ(WorldOffsetY, c.OffsetY);
        EXPECT_EQ(Floor.X - floorX, c.ShiftX);
        EXPECT_EQ(Floor.Y - floorY, c.ShiftY);
        EXPECT_EQ(ScrollDX, 0);
    }
}

TEST_F(Script, ScriptFilesRunToTheirFirstEmptyLine) {
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;
        int Credits;
        bool Logged;
    };
    const Case cases[] = {
        {"whole", {"gold(1);", "gold(2);", "gold(4);"}, 7, true},
        {"gap", {"gold(1);", "gold(2);", "", "gold(4);"}, 3, false},
        {"empty first", {"", "gold(4);"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteScript(c.Name, c.Lines);
        Credits = 0;
        Console->Lines.Clear();
        RunScriptFile(c.Name);
        EXPECT_EQ(Credits, c.Credits);
        EXPECT_EQ(ConsoleHas("Script \"Maps\\Test\\map\\Scripts\\" + std::string(c.Name) +
                             ".txt\" loaded succesfully."),
                  c.Logged);
    }
    MessageBoxOpen = false;
    RunScriptFile("nothing");
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "Script file not found!");
    EXPECT_EQ(MessageText, "Maps\\Test\\map\\Scripts\\nothing.txt");
}

// A file that loads itself is refused at its first try, and the refusal ends the whole run:
// one report, however many self-loading lines the file holds.
TEST_F(Script, AScriptThatLoadsItselfIsRefusedOnceAndItsRunStops) {
    struct Case {
        const char* Name;
        int SelfLoads;
    };
    for (const Case& c : {Case{"twice", 2}, Case{"thrice", 3}}) {
        SCOPED_TRACE(c.Name);
        const std::string self = std::string("loadscript(").append(c.Name).append(");");
        std::vector<std::string> lines{"gold(1);"};
        lines.insert(lines.end(), static_cast<std::size_t>(c.SelfLoads), self);
        WriteScript(c.Name, lines);
        Credits = 0;
        MessageBoxOpen = false;
        Console->Lines.Clear();
        RunScriptLine(self);
        EXPECT_EQ(Credits, 1) << "the file ran once";
        EXPECT_TRUE(ScriptErrorFor(self));
        EXPECT_EQ(ConsoleCount(kScriptError), 1) << "one report";
        EXPECT_EQ(ConsoleCount(Loaded(c.Name)), 0) << "a stopped run is not reported as loaded";
        EXPECT_EQ(ScriptDepth, 0);
        EXPECT_TRUE(RunningScriptFiles.empty());
        EXPECT_FALSE(ScriptRunStopped) << "the next run starts afresh";
    }
    WriteScript("after", {"gold(5);"});
    RunScriptFile("after");
    EXPECT_EQ(Credits, 6);
    EXPECT_EQ(ConsoleCount(Loaded("after")), 1);
}

// A file is known as running by the file the disk finds, so another spelling of its name is
// refused too, while another file by a similar name is not.
TEST_F(Script, AScriptLoadingItselfUnderAnotherSpellingIsRefused) {
    WriteScript("again", {"gold(1);", "loadscript(AGAIN);", "gold(100);"});
    WriteScript("again2", {"gold(10);"});
    WriteScript("other", {"gold(1);", "loadscript(Again2);", "gold(100);"});
    struct Case {
        const char* Name;
        int Credits;
        bool Refused;
    };
    for (const Case& c : {Case{"again", 1, true}, Case{"other", 111, false}}) {
        SCOPED_TRACE(c.Name);
        Credits = 0;
        MessageBoxOpen = false;
        Console->Lines.Clear();
        RunScriptFile(c.Name);
        EXPECT_EQ(Credits, c.Credits);
        EXPECT_EQ(MessageBoxOpen, c.Refused);
        EXPECT_EQ(ConsoleCount(Loaded(c.Name)), c.Refused ? 0 : 1);
        EXPECT_EQ(ScriptDepth, 0);
    }
}

TEST_F(Script, ARefusedScriptLoadStopsEveryFileOfItsRun) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::vector<std::string>>> Files; // the first is run
        int Credits;
        std::string Refused;
    };
    // The chain: c0, run at depth 0, loads c1 ... and c16, at depth 16, is refused c17.
    // Built by appending: GCC 12 sees a false overlap in a literal added to a temporary.
    const auto chained = [](int i) { return std::string("c").append(std::to_string(i)); };
    const auto loads = [&chained](int i) {
        return std::string("loadscript(").append(chained(i)).append(");");
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> chain;
    for (int i = 0; i <= kMaxScriptDepth; ++i)
        chain.push_back({chained(i), {"gold(1);", loads(i + 1), "gold(100);"}});
    const Case cases[] = {
        {"a file that loads the file that loaded it",
         {{"a", {"gold(1);", "loadscript(b);", "gold(100);"}},
          {"b", {"gold(10);", "loadscript(a);", "gold(1000);"}}},
         11,
         "loadscript(a);"},
        {"distinct files nested too deep", chain, kMaxScriptDepth + 1, loads(kMaxScriptDepth + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& [name, lines] : c.Files) WriteScript(name, lines);
        Credits = 0;
        MessageBoxOpen = false;
        Console->Lines.Clear();
        RunScriptFile(c.Files.front().first);
        EXPECT_EQ(Credits, c.Credits);
        EXPECT_TRUE(ScriptErrorFor(c.Refused));
        EXPECT_EQ(ConsoleCount(kScriptError), 1);
        EXPECT_EQ(ScriptDepth, 0);
        EXPECT_TRUE(RunningScriptFiles.empty());
    }
}

// A run takes kMaxScriptRunLines lines in all, counted over every file it starts; the line
// past them is reported and ends the run.
TEST_F(Script, AScriptRunStopsAtItsLineLimit) {
    ASSERT_EQ(kMaxScriptRunLines, 1000);
    WriteScript("flat", std::vector<std::string>(1001, "gold(1);"));
    WriteScript("inner", std::vector<std::string>(600, "gold(1);"));
    WriteScript("outer", {"loadscript(inner);", "loadscript(inner);", "gold(1000);"});
    struct Case {
        const char* Name;
        int Credits;
        int InnerLoaded;
    };
    // outer: its first line, inner's 600, its second line, then 398 of inner's second run.
    for (const Case& c : {Case{"flat", 1000, 0}, Case{"outer", 998, 1}}) {
        SCOPED_TRACE(c.Name);
        Credits = 0;
        MessageBoxOpen = false;
        Console->Lines.Clear();
        RunScriptFile(c.Name);
        EXPECT_EQ(Credits, c.Credits);
        EXPECT_TRUE(ScriptErrorFor("gold(1);"));
        EXPECT_EQ(ConsoleCount(kScriptError), 1);
        EXPECT_EQ(ConsoleCount(Loaded(c.Name)), 0);
        EXPECT_EQ(ConsoleCount(Loaded("inner")), c.InnerLoaded);
        EXPECT_TRUE(RunningScriptFiles.empty());
    }
    Credits = 0;
    RunScriptFile("inner");
    EXPECT_EQ(Credits, 600) << "every run has its own count";
}

// The run's last line runs: a run of exactly kMaxScriptRunLines lines, in one file or counted
// over the files it starts, runs whole and reports every file loaded.
TEST_F(Script, AScriptRunOfExactlyItsLineLimitRunsWhole) {
    WriteScript("full", std::vector<std::string>(kMaxScriptRunLines, "gold(1);"));
    WriteScript("rest", std::vector<std::string>(kMaxScriptRunLines - 2, "gold(1);"));
    WriteScript("starts", {"loadscript(rest);", "gold(1);"});
    struct Case {
        const char* Name;
        int Credits;
    };
    // starts: its first line, rest's 998, its second line.
    for (const Case& c : {Case{"full", kMaxScriptRunLines}, Case{"starts", kMaxScriptRunLines - 1}}) {
        SCOPED_TRACE(c.Name);
        Credits = 0;
        MessageBoxOpen = false;
        Console->Lines.Clear();
        RunScriptFile(c.Name);
        EXPECT_EQ(Credits, c.Credits);
        EXPECT_FALSE(MessageBoxOpen) << MessageText;
        EXPECT_EQ(ConsoleCount(Loaded(c.Name)), 1);
        EXPECT_FALSE(ScriptRunStopped);
    }
    EXPECT_EQ(ConsoleCount(Loaded("rest")), 1);
}

// One pass over the line: 200,000 characters full of ";" and "(" run their first command.
TEST_F(Script, ALineOfTwoHundredThousandCharactersRunsItsFirstCommand) {
    std::string text = "T,";
    while (text.size() < 200000 - std::string("Message();").size()) text += "(;";
    const std::string line = "Message(" + text + ");";
    ASSERT_EQ(line.size(), 200000u);
    RunScriptLine(line);
    EXPECT_EQ(MessageTitle, "T");
    EXPECT_EQ(MessageText, text.substr(2, kMaxShownTextLength)) << "the box keeps what a line shows";
    std::string commands = "questdone;";
    while (commands.size() < 200000) commands += "trading;";
    TradingEnabled = true;
    QuestDone = false;
    RunScriptLine(commands);
    EXPECT_TRUE(QuestDone);
    EXPECT_TRUE(TradingEnabled) << "only the first command of a line runs";
}

TEST_F(Script, HeaderLinesRunLowerCasedWholeAndPassOverTheirGaps) {
    TMapFile map;
    map.Header.Script[1] = "lightcontrol(True,2,100);";
    map.Header.Script[3] = "message(Hello,World);";
    map.Header.Script[4] = "onzeroenemies(gold(3));";
    WriteMap("Test/header", map);
    Credits = 0;
    LoadMap("Test\\header");
    EXPECT_TRUE(DayNightOn) << "\"true\" once the header is lower-cased";
    EXPECT_EQ(LightPhase, 2);
    EXPECT_EQ(Darkness, 100);
    EXPECT_EQ(MessageTitle, "hello");
    EXPECT_EQ(MessageText, "world");
    // No enemy spawn point: the command runs at the first test.
    ASSERT_TRUE(OnZeroEnemies);
    CheckZeroEnemies();
    EXPECT_EQ(Credits, 3);
    EXPECT_FALSE(OnZeroEnemies);
}

TEST_F(Script, AScriptMessageIsLoggedAndWrittenToTheConsole) {
    RunScriptLine("message(Radio,Static on every band);");
    const std::vector<std::string> lines = ConsoleLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"**ERROR**", "Radio", "Static on every band"}));
    const std::vector<std::string> log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "Radio Static on every band"), log.end());
}

TEST_F(Script, AHeaderThatLoadsItsOwnMapIsStoppedAndTheGameGoesOn) {
    TMapFile map;
    map.Header.Script[1] = "gold(1);";
    map.Header.Script[2] = "loadmap(Test\\loop);";
    map.Header.Script[3] = "gold(100);";
    WriteMap("Test/loop", map);
    Credits = 0;
    LoadMap("Test\\loop");
    // Every load ran its first line; the innermost goes on past its refused load, and every
    // outer header stops at the load it started.
    EXPECT_EQ(Credits, kMaxScriptDepth + 1 + 100);
    EXPECT_TRUE(ScriptErrorFor("loadmap(test\\loop);"));
    EXPECT_EQ(ScriptDepth, 0);
    EXPECT_TRUE(Player.Active) << "the innermost load built the level";
}

// The commands that only start and stop sounds, each on its own piece: the music, the map's
// sound, the pause, the game's music file, the teleport before a respawn and the looped rain.
TEST_F(Script, SoundCommandsEachReachTheirOwnPiece) {
    const auto add = [](const char* name, bool looped) {
        plat::TSoundPackEntry entry;
        entry.Name = name;
        entry.Looped = looped;
        entry.Samples.assign(16, 0);
        DXWaveList->Items.Add(entry);
    };
    add("Teleport", false);
    add("Rain", true);
    const auto called = [](const char* call, int handle) {
        return std::count_if(plat::AudioRecord.Calls.begin(), plat::AudioRecord.Calls.end(),
                             [&](const plat::TAudioCall& c) { return c.Call == call && c.Handle == handle; });
    };
    const auto played = [](const char* call, const char* name) {
        return std::count_if(plat::AudioRecord.Calls.begin(), plat::AudioRecord.Calls.end(),
                             [&](const plat::TAudioCall& c) { return c.Call == call && c.Name == name; });
    };
    struct Case {
        const char* Line;
        std::function<bool()> Holds;
    };
    const std::string gameMusic = "Music\\Game.mic";
    const Case cases[] = {
        {"stopmusic;",
         [&] {
             return MusicModule == 0 && MusicStream == 0 && MapModule == 9 &&
                    called("FMUSIC_StopSong", 7) == 1 && called("FSOUND_Stream_Stop", 10) == 0;
         }},
        {"stopsound;",
         [&] {
             return MusicModule == 7 && MusicStream == 8 && called("FSOUND_Stream_Stop", 10) == 1 &&
                    called("FMUSIC_StopSong", 7) == 0;
         }},
        {"pausemusic;", [&] { return MusicModule == 7 && called("FMUSIC_SetPaused", 7) == 1; }},
        {"playmusic;",
         [&] {
             return std::count_if(
                        plat::AudioRecord.Calls.begin(), plat::AudioRecord.Calls.end(),
                        [&](const plat::TAudioCall& c) {
                            return c.Call == "FMUSIC_LoadSong" && c.Name.size() >= gameMusic.size() &&
                                   plat::SameText(c.Name.substr(c.Name.size() - gameMusic.size()), gameMusic);
                        }) == 1;
         }},
        {"enemiesrespawn;", [&] { return played("Play", "Teleport") == 1; }},
        {"rain(5);", [&] { return played("Play", "Rain") == 1 && played("Stop", "Rain") == 0; }},
        {"rain(0);", [&] { return played("Stop", "Rain") == 1 && played("Play", "Rain") == 0; }},
    };
    PlayMusic = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Baseline();
        MusicModule = 7;
        MusicStream = 8;
        MapModule = 9;
        MapStream = 10;
        plat::AudioRecord.Calls.clear();
        plat::AudioRecord.Enabled = true;
        RunScriptLine(c.Line);
        plat::AudioRecord.Enabled = false;
        EXPECT_TRUE(c.Holds());
    }
    ResetMusic();
}

// A mono 16-bit WAV of `seconds` of silence at 44,100 Hz, its data left as a hole in the file.
void WriteSilentWav(const std::string& path, int seconds) {
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::uint32_t data = 44100u * 2u * static_cast<std::uint32_t>(seconds);
    const std::string header = "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                               le(44100, 4) + le(88200, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << header;
    std::filesystem::resize_file(path, header.size() + data);
}

int OpenFileCount() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// A timer script that plays a 90-second sound again on every tick it fires, for a minute of
// ticks with the mixer pulled as a device would: each new sound replaces the last, whose file
// is closed, so the open files stay as they were.
TEST_F(Script, AMapSoundPlayedOnEveryTickHoldsOneOpenFile) {
    WriteMap("Test/map", TMapFile());
    WriteSilentWav(Root() + "Maps/Test/map/sounds/long.wav", 90);
    WriteScript("tick", {"playsound(long.wav);", "ontimer(0,loadscript(tick));"});
    PlayMusic = true;
    SetScreen(kScreenGame);
    LoadMap("Test\\map");
    RunScriptLine("ontimer(0,loadscript(tick));");
    const int before = OpenFileCount();
    constexpr int kMinuteOfTicks = 33 * 60;
    int played = 0;
    for (int tick = 0; tick < kMinuteOfTicks; ++tick) {
        const int stream = MapStream;
        Tick();
        ASSERT_TRUE(plat::AdvanceAudioFrames(backend, plat::kMixRate / 33));
        if (MapStream != stream) ++played;
        ASSERT_LE(OpenFileCount(), before + 1) << "tick " << tick;
        ASSERT_FALSE(MessageBoxOpen) << MessageTitle << " / " << MessageText;
    }
    EXPECT_GE(played, kMinuteOfTicks / 2) << "the sound started again every tick or two";
    EXPECT_EQ(plat::AudioMixer().MusicVoiceCount(), 1);
    EXPECT_EQ(plat::TStreamSource::LiveCount(), 1);
}

// The program on the built game, for scripts that meet the shipped maps' enemies.
class ScriptOnTheBuiltGame : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System", "Maps"});
        Immortal = true;
    }
    int ConsoleCount(const std::string& line) const {
        const std::vector<std::string> lines = Console->Lines.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// Ten timers that start a run of the same script on every tick of the first map, each run
// re-arming its timer and respawning enemies on the map's spawn points between gold lines:
// whatever they start, the scripts of a tick run no more lines and visit no more spawn points
// than the tick's budget, the line that finds it spent is reported once, and the game goes on.
TEST_F(ScriptOnTheBuiltGame, SelfStartingTimersStayWithinTheTicksBudget) {
    std::vector<std::string> lines = {"ontimer(0,loadscript(again));"};
    while (lines.size() + 2 <= kMaxScriptRunLines) {
        lines.push_back("gold(1);");
        lines.push_back("enemiesrespawn;");
    }
    {
        std::ofstream out(Root() + "Maps/Campaign/aircrash/Scripts/again.txt", std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    CampaignMode = true;
    PlayerName = "budget";
    SetScreen(kScreenGame);
    Tick();
    ASSERT_EQ(CurrentMap, "Campaign\\aircrash");
    const int spawnPoints = RespawnPointCount();
    ASSERT_GT(spawnPoints, 20);
    for (int i = 0; i < kMaxScriptTimers; ++i) RunScriptLine("ontimer(0,loadscript(again));");
    Credits = 0;
    int reports = 0;
    for (int tick = 0; tick < 20; ++tick) {
        SCOPED_TRACE(tick);
        const int credits = Credits;
        Console->Lines.Clear();
        MessageBoxOpen = false;
        DialogOpen = false;
        Tick();
        ASSERT_FALSE(plat::Application.Terminated());
        // Each gold line is followed by a respawn line that visits every spawn point; a run
        // also ran its two lines before them.
        const int golds = Credits - credits;
        const int cost = 2 + 2 * golds + golds * spawnPoints;
        ASSERT_LE(cost, kMaxTickScriptCost) << golds << " gold lines";
        const int boxes = ConsoleCount("**ERROR**");
        ASSERT_LE(boxes, 1);
        reports += boxes;
        if (boxes == 1) {
            EXPECT_EQ(ConsoleCount(kScriptError), 1);
        }
    }
    EXPECT_GE(reports, 10) << "the budget runs out tick after tick";
    EXPECT_GT(Credits, 20 * 20) << "and every tick runs its share";
    EXPECT_EQ(form->CurrentScreen, kScreenGame);
}

TEST_F(Script, GenerateShopRestocksTheTrader) {
    ShopStock = {};
    RunScriptLine("generateshop;");
    EXPECT_FALSE(std::string(ShopStock[0].Kind).empty());
    EXPECT_EQ(std::string(ShopStock[7].Kind), "life");
    EXPECT_EQ(std::string(ShopStock[8].Kind), "mana");
}

} // namespace
} // namespace zen::test
