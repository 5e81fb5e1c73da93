#include "tests/game/ScriptFixture.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/SkillTree.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/PlayerControl.h"
#include "game/Weather.h"
#include "platform/audio/DXSound.h"
#include "platform/audio/Mixer.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <functional>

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

TEST_F(Script, AScriptThatLoadsItselfStopsAtTheNestingGuard) {
    WriteScript("again", {"gold(1);", "loadscript(again);"});
    Credits = 0;
    RunScriptLine("loadscript(again);");
    EXPECT_EQ(Credits, kMaxScriptDepth);
    EXPECT_TRUE(ScriptErrorFor("loadscript(again);"));
    EXPECT_EQ(ScriptDepth, 0);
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

} // namespace
} // namespace zen::test
