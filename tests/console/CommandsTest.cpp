/*
 * Runs console commands as a player types them and checks the lines answered, the program state
 * changed and the messages written to Log.txt. Fresh puts the shared program state back, a case
 * then makes its own preparations, and Type hands each line to TConsole::Execute. That order
 * matters because much of the state is global and Fresh would wipe out anything prepared before
 * it. Random drops are made repeatable by searching for a seed with the wanted rolls, and the
 * commands that write files do so in the fixture's own folder.
 */
#include "console/Commands.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SaveGame.h"
#include "character/SkillTree.h"
#include "console/Console.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/Weather.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/HandRandom.h"
#include "world/Player.h"
#include "world/World.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// The console's own lines start empty, so each row sees only what its commands answered.
class ConsoleCommandsTest : public EngineFixture {
protected:
    // The commands are registered once per test while Fresh may run many times in it, so the
    // command table and the rain sound added here have to outlast ResetProgramState.
    void SetUp() override {
        EngineFixture::SetUp();
        // The separator is program-wide and decides how reals are read and printed, so it is fixed
        // before a command runs.
        plat::SetDecimalSeparator('.');
        Fresh();
        RegisterConsoleCommands();
        plat::TSoundPackEntry rain;
        // The rain is looked up by this name when it starts or stops. Without the entry the
        // command answers with an error, as the tests that empty waves.Items show.
        rain.Name = "Rain";
        rain.Looped = true;
        rain.Samples.assign(16, 0);
        waves.Items.Add(rain);
    }
    void TearDown() override {
        // One test switches to a comma, which would otherwise carry over into tests that run later
        // in the same process.
        plat::SetDecimalSeparator('.');
        EngineFixture::TearDown();
    }

    // The program as it starts, with a map loaded and a console of no lines.
    void Fresh() {
        // Comes first, so that the values set below are not reset again. The console belongs to
        // the fixture and not to the program state, which is why its lines and settings are put
        // back by hand.
        ResetProgramState();
        GamePath = folder.Path();
        MapName = "aircrash";
        MapAuthor = "Tolv";
        console.Lines.Clear();
        console.Alpha = 200;
        console.FastOpen = false;
        // Calls are counted from here on, so a rain started by a case's own preparation is
        // included in what CallsOf returns.
        plat::AudioRecord.Calls.clear();
        // The fixture's plain form is the default window. It is no TMainForm, so commands that ask
        // which screen is shown find none until OnScreen is called.
        MainForm = &form;
        program.CurrentScreen = 0;
    }

    // The program's own window on this screen: the commands that load or save a map ask it
    // whether a game is shown.
    void OnScreen(std::uint8_t screen) {
        MainForm = &program;
        program.CurrentScreen = screen;
    }

    // Every line typed runs as Enter runs it: one that names no command is echoed.
    void Type(const std::vector<std::string>& lines) {
        // Execute returns false when the line names no command. A command adds its answer itself,
        // so a line echoed here means that nothing ran.
        for (const std::string& line : lines)
            if (!console.Execute(line)) console.Lines.Add(line);
    }

    TConsole console{nullptr};
    TMainForm program;
};

// A std::string and not a literal, because an expression such as Q + "alpha" + Q needs a string
// object at its start to be joined with plus.
const std::string Q = "\"";

TEST_F(ConsoleCommandsTest, EveryCommandWithValidClampedAndInvalidArguments) {
    // One row of the table: a state to start from, the lines typed, the full answer expected and a
    // look at the state afterwards. Before and Check may capture the fixture, since they run while
    // the test is alive.
    struct Case {
        const char* Name;
        std::function<void()> Before; // may be empty
        // One blank parts a command from its argument. With two blanks, as in "gm_fog  100", the
        // argument counts as missing and the current value is shown instead of changed.
        std::vector<std::string> Typed;
        std::vector<std::string> Answer;
        std::function<void()> Check; // may be empty
    };
    using Lines = std::vector<std::string>;
    // The range is fixed text with commas, whatever separator is set, while the current value
    // follows the separator. The scale rows also show that the limits are not plain clamps: 2 and
    // 5 become 1.9, 0 and -1 become 0.1, but 1.99 and 0.01 are kept as typed.
    const std::string scaleTail = ". Default \"1\". Possible range is 0,1-1,9.";
    // Values out of range meet different ends: con_alpha, the scales and sensitivity are pulled
    // back to a limit, detaillevel keeps its old value, fog and rain are switched off, and gamma
    // takes what it gets. The reals are compared exactly, so the expected ones need the L suffix:
    // where long double is wider, 1.9 and 1.9L are different numbers.
    const Case cases[] = {
        // Cheats.
        {"skills", {}, {"skills"}, {"All skills are active now!"}, [] { EXPECT_TRUE(AllSkills); }},
        {"resetshop",
         {},
         {"resetshop"},
         {"New items are avaliable!"},
         [] {
             // The stock is empty after Fresh, so a filled first slot can only come from the
             // command.
             EXPECT_FALSE(std::string(ShopStock[0].Kind).empty()) << "the empty stock is filled";
             // Slots 7 and 8 are checked by kind, because they hold the life and mana items
             // whatever else is rolled.
             EXPECT_EQ(std::string(ShopStock[7].Kind), "life");
             EXPECT_EQ(std::string(ShopStock[8].Kind), "mana");
         }},
        {"points", {}, {"points"}, {"+100 points for you!"}, [] { EXPECT_EQ(FreePoints, 120); }},
        {"dropitem", {}, {"dropitem"}, {"Just take it!"}, {}},
        {"energy",
         [] { Energy = 0; },
         {"energy"},
         {"Energy restored!"},
         [] { EXPECT_EQ(Energy, MaxEnergy()); }},
        {"health",
         [] { Player.Life = 1; },
         {"health"},
         {"Health restored!"},
         [] { EXPECT_EQ(Player.Life, MaxHealth()); }},
        {"exp", {}, {"exp"}, {"New level for free!"}, [] { EXPECT_EQ(PlayerLevel, 2); }},
        {"gosu", {}, {"gosu"}, {"You are IMMORTAL now!"}, [] { EXPECT_TRUE(Immortal); }},
        {"gosu twice",
         {},
         {"gosu", "gosu"},
         {"You are IMMORTAL now!", "You are mortal again!"},
         [] { EXPECT_FALSE(Immortal); }},
        // Information and the lines.
        {"dev_mapinfo",
         {},
         {"dev_mapinfo"},
         {"--Map information--", "Name: aircrash", "Author: Tolv", "------------------------"},
         {}},
        {"version", {}, {"version"}, {"Version: 1.0 Release: 7 Build: 20:10,20.09.2005"}, {}},
        {"clear is not echoed", {}, {"version", "clear"}, {}, {}},
        {"a line that is no command is echoed", {}, {"hello world"}, {"hello world"}, {}},
        {"capitals work as lower case",
         {},
         {"VERSION"},
         {"Version: 1.0 Release: 7 Build: 20:10,20.09.2005"},
         {}},
        // Maps, quests and saves.
        {"dev_loadmap without a map",
         {},
         {"dev_loadmap"},
         {"Value may be such as: \"CustomScenarious\\scen\\mapintro\"."},
         {}},
        {"dev_quest shows", [] { QuestStage = 3; }, {"dev_quest"}, {"Current quest is 3."}, {}},
        {"dev_quest sets",
         {},
         {"dev_quest 5"},
         {Q + "dev_quest" + Q + " has been changed to 5."},
         [] { EXPECT_EQ(QuestStage, 5); }},
        {"dev_quest abc",
         [] { QuestStage = 2; },
         {"dev_quest abc"},
         {Q + "abc" + Q + " is invalid value"},
         [] { EXPECT_EQ(QuestStage, 2); }},
        {"dev_loadmap on the main menu",
         [this] { OnScreen(kScreenMainMenu); },
         {"dev_loadmap campaign\\aircrash"},
         {"Now map can not be loaded!"},
         [] { EXPECT_EQ(CurrentMap, ""); }},
        {"dev_loadmap without the program's window",
         {},
         {"dev_loadmap campaign\\aircrash"},
         {"Now map can not be loaded!"},
         [] { EXPECT_EQ(CurrentMap, ""); }},
        {"dev_savegame in survival",
         [this] {
             // The game is on screen here, so the refusal has to come from the mode and not from
             // the screen.
             OnScreen(kScreenGame);
             SurvivalMode = true;
         },
         {"dev_savegame"},
         {"Now game can not be saved!"},
         {}},
        {"dev_savegame in a campaign saves",
         [this] {
             // A save needs both the game screen and a campaign or custom game. Success prints
             // nothing, so the file on disk is the proof; it is named after PlayerName with its
             // capital kept.
             OnScreen(kScreenGame);
             CampaignMode = true;
             PlayerName = "Hero";
         },
         {"dev_savegame"},
         {},
         [] { EXPECT_TRUE(plat::FileExists(GamePath + "Save/Hero.sav")); }},
        {"dev_savegame in a custom game saves",
         [this] {
             // The custom mode is enough without the campaign flag, and the word after the command
             // is ignored, as the name comes from PlayerName.
             OnScreen(kScreenGame);
             CustomMode = true;
             PlayerName = "Maker";
         },
         {"dev_savegame extra"},
         {},
         [] { EXPECT_TRUE(plat::FileExists(GamePath + "Save/Maker.sav")); }},
        {"dev_savegame in the menu",
         [this] {
             // The missing file matters as much as the answer: a refusal that came after the write
             // would pass on the text alone.
             OnScreen(kScreenMainMenu);
             PlayerName = "Nobody";
         },
         {"dev_savegame"},
         {"Now game can not be saved!"},
         [] { EXPECT_FALSE(plat::FileExists(GamePath + "Save/Nobody.sav")); }},
        {"dev_savegame under the name box of a new campaign",
         [this] {
             // The campaign flag is already set while the name is still being entered, so the flag
             // alone must not allow a save. The screen has to be checked as well.
             OnScreen(kScreenNewGame);
             CampaignMode = true;
             PlayerName = "Early";
         },
         {"dev_savegame"},
         {"Now game can not be saved!"},
         [] { EXPECT_FALSE(plat::FileExists(GamePath + "Save/Early.sav")); }},
        {"dev_loadgame without a name",
         {},
         {"dev_loadgame"},
         {Q + "Loadgame" + Q + " parametr is character name."},
         {}},
        {"dev_loadgame in survival",
         [this] {
             // Mirrors the save in survival: the name is a valid one and the game is shown, which
             // leaves the mode as the reason to refuse.
             OnScreen(kScreenGame);
             SurvivalMode = true;
         },
         {"dev_loadgame hero"},
         {"Now game can not be loaded!"},
         {}},
        {"dev_loadgame under the name box of a new campaign",
         [this] {
             // A load that is tried and fails opens the message box, so a closed box shows that
             // the command stopped before trying.
             OnScreen(kScreenNewGame);
             CampaignMode = true;
         },
         {"dev_loadgame hero"},
         {"Now game can not be loaded!"},
         [] { EXPECT_FALSE(MessageBoxOpen) << "no load was tried"; }},
        {"dev_loadgame with a path",
         [this] {
             // The argument becomes a file name inside the Save folder, so one with dots and a
             // backslash is turned down before a path is built.
             OnScreen(kScreenGame);
             CampaignMode = true;
         },
         {"dev_loadgame ..\\config"},
         {Q + "..\\config" + Q + " is invalid value"},
         {}},
        {"dev_loadgame with a long name",
         [this] {
             // Sixteen letters, one more than a character name may have; the next case uses
             // fifteen and gets through.
             OnScreen(kScreenGame);
             CustomMode = true;
         },
         {"dev_loadgame abcdefghijklmnop"},
         {Q + "abcdefghijklmnop" + Q + " is invalid value"},
         {}},
        {"dev_loadgame with the longest name loads",
         [this] {
             // Acceptance shows indirectly: no such save exists, so a name that passes the check
             // reaches the load and ends in its message box, with nothing printed in the console.
             OnScreen(kScreenGame);
             CustomMode = true;
         },
         {"dev_loadgame abcdefghijklmno"},
         {},
         [] {
             EXPECT_TRUE(MessageBoxOpen);
             EXPECT_EQ(MessageText, "\"" + GamePath + "Save\\abcdefghijklmno.sav\"");
         }},
        {"dev_loadgame with a device name",
         [this] {
             // Plain letters and short enough, yet refused: Windows reserves "con" for a device,
             // so it cannot serve as an ordinary file name.
             OnScreen(kScreenGame);
             CampaignMode = true;
         },
         {"dev_loadgame con"},
         {Q + "con" + Q + " is invalid value"},
         {}},
        {"dev_loadgame in a campaign loads",
         [this] {
             // Digits and the underscore are valid in a name. The console lower-cases what is
             // typed, so the load looks for hero_2.sav.
             OnScreen(kScreenGame);
             CampaignMode = true;
         },
         {"dev_loadgame Hero_2"},
         {},
         [] {
             // No such save: the load itself says so, under the lower-cased name.
             EXPECT_TRUE(MessageBoxOpen);
             EXPECT_EQ(MessageTitle, "File not found!");
             EXPECT_EQ(MessageText, "\"" + GamePath + "Save\\hero_2.sav\"");
         }},
        // Settings by number: the answer repeats the argument, the value is clamped.
        {"con_alpha shows",
         {},
         {"con_alpha"},
         {Q + "con_alpha" + Q + " is " + Q + "200" + Q + ". Default \"200\". Possible range is 0-255."},
         {}},
        {"con_alpha 300",
         {},
         {"con_alpha 300"},
         {Q + "con_alpha" + Q + " has been changed to 300."},
         [this] { EXPECT_EQ(console.Alpha, 255); }},
        {"con_alpha 256",
         {},
         {"con_alpha 256"},
         {Q + "con_alpha" + Q + " has been changed to 256."},
         [this] { EXPECT_EQ(console.Alpha, 255); }},
        {"con_alpha 255",
         {},
         {"con_alpha 255"},
         {Q + "con_alpha" + Q + " has been changed to 255."},
         [this] { EXPECT_EQ(console.Alpha, 255); }},
        {"con_alpha 0",
         {},
         {"con_alpha 0"},
         {Q + "con_alpha" + Q + " has been changed to 0."},
         [this] { EXPECT_EQ(console.Alpha, 0); }},
        {"con_alpha -1",
         {},
         {"con_alpha -1"},
         {Q + "con_alpha" + Q + " has been changed to -1."},
         [this] { EXPECT_EQ(console.Alpha, 0); }},
        {"con_alpha 1",
         {},
         {"con_alpha 1"},
         {Q + "con_alpha" + Q + " has been changed to 1."},
         [this] { EXPECT_EQ(console.Alpha, 1); }},
        {"con_alpha abc",
         {},
         {"con_alpha abc"},
         {Q + "abc" + Q + " is invalid value"},
         [this] { EXPECT_EQ(console.Alpha, 200); }},
        {"gm_scale shows", {}, {"gm_scale"}, {Q + "gm_scale" + Q + " is " + Q + "1" + Q + scaleTail}, {}},
        {"gm_scale 5",
         {},
         {"gm_scale 5"},
         {Q + "gm_scale" + Q + " has been changed to 5."},
         [] { EXPECT_EQ(Zoom, 1.9L); }},
        {"gm_scale 0",
         {},
         {"gm_scale 0"},
         {Q + "gm_scale" + Q + " has been changed to 0."},
         [] { EXPECT_EQ(Zoom, 0.1L); }},
        {"gm_scale -1",
         {},
         {"gm_scale -1"},
         {Q + "gm_scale" + Q + " has been changed to -1."},
         [] { EXPECT_EQ(Zoom, 0.1L); }},
        {"gm_scale 1.25",
         {},
         {"gm_scale 1.25"},
         {Q + "gm_scale" + Q + " has been changed to 1.25."},
         [] { EXPECT_EQ(Zoom, 1.25L); }},
        {"gm_scale x",
         {},
         {"gm_scale x"},
         {Q + "x" + Q + " is invalid value"},
         [] { EXPECT_EQ(Zoom, 1.0L); }},
        {"gm_scale 2 is the ceiling",
         {},
         {"gm_scale 2"},
         {Q + "gm_scale" + Q + " has been changed to 2."},
         [] { EXPECT_EQ(Zoom, 1.9L); }},
        {"gm_scale 1.99 is kept",
         {},
         {"gm_scale 1.99"},
         {Q + "gm_scale" + Q + " has been changed to 1.99."},
         [] { EXPECT_EQ(Zoom, 1.99L); }},
        {"gm_scale 0.01 is kept",
         {},
         {"gm_scale 0.01"},
         {Q + "gm_scale" + Q + " has been changed to 0.01."},
         [] { EXPECT_EQ(Zoom, 0.01L); }},
        {"gm_scale shows fifteen digits",
         {},
         {"gm_scale 0.3333333333333333333", "gm_scale"},
         {Q + "gm_scale" + Q + " has been changed to 0.3333333333333333333.",
          Q + "gm_scale" + Q + " is " + Q + "0.333333333333333" + Q + scaleTail},
         {}},
        {"gm_maxscale shows", {}, {"gm_maxscale"}, {Q + "gm_maxscale" + Q + " is " + Q + "1" + Q + scaleTail}, {}},
        {"gm_maxscale 0",
         {},
         {"gm_maxscale 0"},
         {Q + "gm_maxscale" + Q + " has been changed to 0."},
         [] { EXPECT_EQ(ZoomMax, 0.1L); }},
        {"gm_maxscale 1.5",
         {},
         {"gm_maxscale 1.5"},
         {Q + "gm_maxscale" + Q + " has been changed to 1.5."},
         [] { EXPECT_EQ(ZoomMax, 1.5L); }},
        {"gm_minscale 2",
         {},
         {"gm_minscale 2"},
         {Q + "gm_minscale" + Q + " has been changed to 2."},
         [] { EXPECT_EQ(ZoomMin, 1.9L); }},
        {"gm_minscale 0",
         {},
         {"gm_minscale 0"},
         {Q + "gm_minscale" + Q + " has been changed to 0."},
         [] { EXPECT_EQ(ZoomMin, 0.1L); }},
        {"gm_minscale 0.5",
         {},
         {"gm_minscale 0.5"},
         {Q + "gm_minscale" + Q + " has been changed to 0.5."},
         [] { EXPECT_EQ(ZoomMin, 0.5L); }},
        {"gm_maxscale 2",
         {},
         {"gm_maxscale 2"},
         {Q + "gm_maxscale" + Q + " has been changed to 2."},
         [] { EXPECT_EQ(ZoomMax, 1.9L); }},
        {"gm_minscale shows",
         {},
         {"gm_minscale"},
         {Q + "gm_minscale" + Q + " is " + Q + "0.82" + Q + ". Default \"0,82\". Possible range is 0,1-1,9."},
         {}},
        {"gm_scalespeed 0.1",
         {},
         {"gm_scalespeed 0.1"},
         {Q + "gm_scalespeed" + Q + " has been changed to 0.1."},
         [] { EXPECT_EQ(ZoomSpeed, 0.1L); }},
        {"gm_scalespeed 3",
         {},
         {"gm_scalespeed 3"},
         {Q + "gm_scalespeed" + Q + " has been changed to 3."},
         [] { EXPECT_EQ(ZoomSpeed, 0.1L); }},
        {"gm_scalespeed 0.0001",
         {},
         {"gm_scalespeed 0.0001"},
         {Q + "gm_scalespeed" + Q + " has been changed to 0.0001."},
         [] { EXPECT_EQ(ZoomSpeed, 0.0001L); }},
        {"gm_scalespeed 0.00005",
         {},
         {"gm_scalespeed 0.00005"},
         {Q + "gm_scalespeed" + Q + " has been changed to 0.00005."},
         [] { EXPECT_EQ(ZoomSpeed, 0.0001L); }},
        {"gm_scalespeed 0.0002 is kept",
         {},
         {"gm_scalespeed 0.0002"},
         {Q + "gm_scalespeed" + Q + " has been changed to 0.0002."},
         [] { EXPECT_EQ(ZoomSpeed, 0.0002L); }},
        {"gm_scalespeed 0.09 is kept",
         {},
         {"gm_scalespeed 0.09"},
         {Q + "gm_scalespeed" + Q + " has been changed to 0.09."},
         [] { EXPECT_EQ(ZoomSpeed, 0.09L); }},
        {"gm_scalespeed shows",
         {},
         {"gm_scalespeed"},
         {Q + "gm_scalespeed" + Q + " is " + Q + "0.002" + Q +
          ". Default \"0,002\". Possible range is 0,0001-0,1."},
         {}},
        {"sensitivity shows",
         {},
         {"sensitivity"},
         {Q + "sensitivity" + Q + " is " + Q + "1.5" + Q + ". Default \"1,5\". Possible range is 0,2-4."},
         {}},
        {"sensitivity 9",
         {},
         {"sensitivity 9"},
         {Q + "sensitivity" + Q + " has been changed to 9."},
         [] { EXPECT_EQ(MouseSens, 4.0L); }},
        {"sensitivity 0.2",
         {},
         {"sensitivity 0.2"},
         {Q + "sensitivity" + Q + " has been changed to 0.2."},
         [] { EXPECT_EQ(MouseSens, 0.2L); }},
        {"sensitivity 0.1",
         {},
         {"sensitivity 0.1"},
         {Q + "sensitivity" + Q + " has been changed to 0.1."},
         [] { EXPECT_EQ(MouseSens, 0.2L); }},
        {"sensitivity 0.3 is kept",
         {},
         {"sensitivity 0.3"},
         {Q + "sensitivity" + Q + " has been changed to 0.3."},
         [] { EXPECT_EQ(MouseSens, 0.3L); }},
        {"sensitivity 3.9 is kept",
         {},
         {"sensitivity 3.9"},
         {Q + "sensitivity" + Q + " has been changed to 3.9."},
         [] { EXPECT_EQ(MouseSens, 3.9L); }},
        {"sensitivity 4",
         {},
         {"sensitivity 4"},
         {Q + "sensitivity" + Q + " has been changed to 4."},
         [] { EXPECT_EQ(MouseSens, 4.0L); }},
        {"gamma shows its fixed line",
         {},
         {"gamma"},
         {Q + "gamma" + Q + " Default \"0\". Possible range is -100-100."},
         {}},
        {"gamma 500 is not limited", {}, {"gamma 500"}, {Q + "gamma" + Q + " has been changed to 500."}, {}},
        {"gamma 40 is the ramp of brightness 40 and contrast 1",
         {},
         {"gamma 40"},
         {Q + "gamma" + Q + " has been changed to 40."},
         [this] {
             // The expected ramp comes from a second TPowerDraw given brightness and contrast
             // directly, so the test does not repeat the ramp's formula.
             plat::TPowerDraw expected;
             expected.SetGamma(40, 1);
             EXPECT_EQ(draw.GammaRamp(), expected.GammaRamp());
         }},
        {"gamma x", {}, {"gamma x"}, {Q + "x" + Q + " is invalid value"}, {}},
        {"detaillevel shows",
         {},
         {"detaillevel"},
         {Q + "detaillevel" + Q + " is " + Q + "1" + Q + ". Default \"1\". Possible range is 1-4."},
         {}},
        {"detaillevel 3",
         {},
         {"detaillevel 3"},
         {Q + "detaillevel" + Q + " has been changed to 3."},
         [] { EXPECT_EQ(EffectsAmount, 3); }},
        {"detaillevel 1",
         [] { EffectsAmount = 3; },
         {"detaillevel 1"},
         {Q + "detaillevel" + Q + " has been changed to 1."},
         [] { EXPECT_EQ(EffectsAmount, 1); }},
        {"detaillevel 0 refused",
         [] { EffectsAmount = 3; },
         {"detaillevel 0"},
         {Q + "detaillevel" + Q + " has been changed to 0."},
         [] { EXPECT_EQ(EffectsAmount, 3); }},
        {"detaillevel 4",
         [] { EffectsAmount = 2; },
         {"detaillevel 4"},
         {Q + "detaillevel" + Q + " has been changed to 4."},
         [] { EXPECT_EQ(EffectsAmount, 4); }},
        {"detaillevel 5 refused",
         [] { EffectsAmount = 2; },
         {"detaillevel 5"},
         {Q + "detaillevel" + Q + " has been changed to 5."},
         [] { EXPECT_EQ(EffectsAmount, 2); }},
        {"detaillevel 7 reports but refuses",
         {},
         {"detaillevel 7"},
         {Q + "detaillevel" + Q + " has been changed to 7."},
         [] { EXPECT_EQ(EffectsAmount, 1); }},
        {"gm_fog shows",
         {},
         {"gm_fog"},
         {Q + "gm_fog" + Q + " is " + Q + "0" + Q + ". System value. Possible range is 0-254."},
         {}},
        {"gm_fog 254",
         {},
         {"gm_fog 254"},
         {Q + "gm_fog" + Q + " has been changed to 254."},
         [] {
             // The highest density that still counts as fog; 255 in the next case already switches
             // it off.
             EXPECT_TRUE(FogOn);
             EXPECT_EQ(FogDensity, 254);
         }},
        {"gm_fog 255 is off",
         [] { SetFog(9); },
         {"gm_fog 255"},
         {Q + "gm_fog" + Q + " has been changed to 255."},
         [] {
             EXPECT_FALSE(FogOn);
             // Switching off leaves the density of the earlier SetFog(9) in place, so the typed
             // 255 must not be stored.
             EXPECT_EQ(FogDensity, 9);
         }},
        {"gm_fog 0 is off",
         [] { SetFog(9); },
         {"gm_fog 0"},
         {Q + "gm_fog" + Q + " has been changed to 0."},
         [] { EXPECT_FALSE(FogOn); }},
        {"gm_fog with two blanks has no argument",
         {},
         {"gm_fog  100"},
         {Q + "gm_fog" + Q + " is " + Q + "0" + Q + ". System value. Possible range is 0-254."},
         {}},
        {"gm_rain shows",
         {},
         {"gm_rain"},
         {Q + "gm_rain" + Q + " is " + Q + "0" + Q + ". System value. Possible range is 0-20."},
         {}},
        {"gm_rain 20",
         {},
         {"gm_rain 20"},
         {Q + "gm_rain" + Q + " has been changed to 20."},
         [] {
             // The upper end of the range. One more, 21, stops the rain instead of being cut to
             // 20.
             EXPECT_TRUE(RainOn);
             EXPECT_EQ(RainIntensity, 20);
         }},
        {"gm_rain 1 starts the rain's sound",
         {},
         {"gm_rain 1"},
         {Q + "gm_rain" + Q + " has been changed to 1."},
         [this] {
             EXPECT_TRUE(RainOn);
             EXPECT_EQ(RainIntensity, 1);
             // Exactly one start and no stop: starting from dry weather must not stop a sound that
             // is not playing.
             EXPECT_EQ(CallsOf("Play", "Rain"), 1);
             EXPECT_EQ(CallsOf("Stop", "Rain"), 0);
         }},
        {"gm_rain 0 stops the rain's sound",
         [] { SetRain(5); },
         {"gm_rain 0"},
         {Q + "gm_rain" + Q + " has been changed to 0."},
         [this] {
             EXPECT_FALSE(RainOn);
             // The preparation with SetRain(5) came after Fresh had emptied the record, so this
             // one stop belongs to the command.
             EXPECT_EQ(CallsOf("Stop", "Rain"), 1);
         }},
        {"gm_fog 1",
         {},
         {"gm_fog 1"},
         {Q + "gm_fog" + Q + " has been changed to 1."},
         [] {
             // The lowest density that turns the fog on, the neighbour of 0, which turns it off.
             EXPECT_TRUE(FogOn);
             EXPECT_EQ(FogDensity, 1);
         }},
        {"gm_rain 21 stops it",
         [] {
             SetRain(5);
             // Marked by hand so that the check can tell whether stopping also clears drops still
             // in the air, and not just the flag.
             RainDrops[7].Active = true;
         },
         {"gm_rain 21"},
         {Q + "gm_rain" + Q + " has been changed to 21."},
         [this] {
             EXPECT_FALSE(RainOn);
             EXPECT_FALSE(RainDrops[7].Active);
             // The intensity stays at 5 from the preparation; the rejected 21 leaves no trace in
             // it.
             EXPECT_EQ(RainIntensity, 5);
             EXPECT_EQ(CallsOf("Stop", "Rain"), 1);
             EXPECT_EQ(CallsOf("Play", "Rain"), 1) << "only the start before it";
         }},
        {"gm_rain abc",
         {},
         {"gm_rain abc"},
         {Q + "abc" + Q + " is invalid value"},
         [] { EXPECT_FALSE(RainOn); }},
        // Switches.
        {"dev_info shows",
         {},
         {"dev_info"},
         {Q + "dev_info" + Q + " is " + Q + "off" + Q + ". Default \"off\". Value on/off"},
         {}},
        {"dev_info maybe",
         {},
         {"dev_info maybe"},
         {Q + "maybe" + Q + " is invalid value"},
         [] { EXPECT_FALSE(DevInfo); }},
        {"DEV_INFO ON",
         {},
         {"DEV_INFO ON"},
         {Q + "dev_info" + Q + " has been set to on."},
         [] { EXPECT_TRUE(DevInfo); }},
        {"alpha shows",
         {},
         {"alpha"},
         {Q + "alpha" + Q + " is " + Q + "on" + Q + ". Default \"on\". Value on/off"},
         {}},
        {"alpha off",
         {},
         {"alpha off"},
         {Q + "alpha" + Q + " has been set to off."},
         [] { EXPECT_FALSE(AlphaEffects); }},
        {"gm_autoscale off",
         {},
         {"gm_autoscale off"},
         {Q + "gm_autoscale" + Q + " has been set to off."},
         [] { EXPECT_FALSE(DynamicCamera); }},
        {"dev_collisions on",
         {},
         {"dev_collisions on"},
         {Q + "dev_collisions" + Q + " has been set to on."},
         [] { EXPECT_TRUE(DevCollisions); }},
        {"dev_collisions shows",
         {},
         {"dev_collisions"},
         {Q + "dev_collisions" + Q + " is " + Q + "off" + Q + ". Default \"off\". Value on/off"},
         {}},
        {"gm_autoscale shows",
         {},
         {"gm_autoscale"},
         {Q + "gm_autoscale" + Q + " is " + Q + "on" + Q + ". Default \"on\". Value on/off"},
         {}},
        {"con_fastopen shows",
         {},
         {"con_fastopen"},
         {Q + "con_fastopen" + Q + " is " + Q + "off" + Q + ". Default \"off\". Value on/off"},
         {}},
        {"alpha on after off",
         [] { AlphaEffects = false; },
         {"alpha on", "alpha"},
         {Q + "alpha" + Q + " has been set to on.",
          Q + "alpha" + Q + " is " + Q + "on" + Q + ". Default \"on\". Value on/off"},
         [] { EXPECT_TRUE(AlphaEffects); }},
        {"dev_collisions off after on",
         [] { DevCollisions = true; },
         {"dev_collisions off"},
         {Q + "dev_collisions" + Q + " has been set to off."},
         [] { EXPECT_FALSE(DevCollisions); }},
        {"gm_autoscale yes",
         {},
         {"gm_autoscale yes"},
         {Q + "yes" + Q + " is invalid value"},
         [] { EXPECT_TRUE(DynamicCamera); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Wipes what the previous row left behind, so the rows do not depend on their order.
        Fresh();
        if (c.Before) c.Before();
        Type(c.Typed);
        // The whole list is compared, so a surplus line fails a row just as a missing one does.
        EXPECT_EQ(console.Lines.Lines(), Lines(c.Answer));
        // Checked last, since it looks at what the typed lines did, including changes that the
        // answer does not tell, such as a clamped value.
        if (c.Check) c.Check();
    }
}

// Alpha and FastOpen are members of the console object, not globals like Zoom, so the handlers
// have to reach the console that called them.
TEST_F(ConsoleCommandsTest, TheConsoleOwnSettingsAreThoseOfTheConsoleThatRunsThem) {
    Type({"con_alpha 300", "con_fastopen on"});
    EXPECT_EQ(console.Alpha, 255);
    EXPECT_TRUE(console.FastOpen);
    Type({"con_alpha -4"});
    EXPECT_EQ(console.Alpha, 0);
    Type({"con_fastopen"});
    // Lines were not cleared between the calls, so the answer to the last command is the last
    // entry.
    EXPECT_EQ(console.Lines[console.Lines.Count() - 1],
              Q + "con_fastopen" + Q + " is " + Q + "on" + Q + ". Default \"off\". Value on/off");
}

TEST_F(ConsoleCommandsTest, RealsAreReadAndShownWithThePlayersSeparator) {
    plat::SetDecimalSeparator(',');
    // Under a comma separator "1.5" is no number. The last line is therefore refused and the zoom
    // stays at the 1.5 that "1,5" set.
    Type({"gm_scale 1,5", "gm_scale", "gm_scale 1.5"});
    EXPECT_EQ(Zoom, 1.5L);
    EXPECT_EQ(console.Lines.Lines(),
              (std::vector<std::string>{Q + "gm_scale" + Q + " has been changed to 1,5.",
                                        Q + "gm_scale" + Q + " is " + Q + "1,5" + Q +
                                            ". Default \"1\". Possible range is 0,1-1,9.",
                                        Q + "1.5" + Q + " is invalid value"}));
}

TEST_F(ConsoleCommandsTest, RainStartsAndStopsItsSoundAndFailsWithoutIt) {
    Type({"gm_rain 20", "gm_rain 0"});
    EXPECT_EQ(CallsOf("Play", "Rain"), 1);
    EXPECT_EQ(CallsOf("Stop", "Rain"), 1);
    // Removes the sound after a full start and stop, so the next start fails while the earlier
    // intensity of 20 is still stored.
    waves.Items.Clear();
    console.Lines.Clear();
    Type({"gm_rain 7"});
    EXPECT_EQ(console.Lines.Lines(), std::vector<std::string>{Q + "7" + Q + " is invalid value"});
    // These two checks pin the order inside the start: the flag is set, then the sound is played,
    // then the intensity is stored. A failure in the middle leaves the rain on with the old 20 and
    // the 7 lost.
    EXPECT_TRUE(RainOn) << "set before the sound failed";
    EXPECT_EQ(RainIntensity, 20) << "not taken after it";
}

// The screen shows the failure of a rain without its sound, and the log still says what the
// command did: the rain stopped, or it runs on at its old intensity.
TEST_F(ConsoleCommandsTest, RainWithoutItsSoundStillLogsWhatItDid) {
    // Must run before the sounds are cleared, because starting the rain needs its sound. It gives
    // the old intensity of 5 that the log mentions later.
    SetRain(5);
    waves.Items.Clear();
    // The log is compared as a whole, so messages from earlier steps would break the comparison.
    std::filesystem::remove(folder.Path() + "Log.txt");
    Type({"gm_rain 21"});
    // The stop takes effect although the screen calls 21 an invalid value, so the answer alone
    // does not tell whether anything changed.
    EXPECT_FALSE(RainOn);
    Type({"gm_rain 7"});
    EXPECT_TRUE(RainOn);
    EXPECT_EQ(RainIntensity, 5);
    EXPECT_EQ(console.Lines.Lines(), (std::vector<std::string>{Q + "21" + Q + " is invalid value",
                                                               Q + "7" + Q + " is invalid value"}));
    EXPECT_EQ(
        LogMessages(folder.Path()),
        (std::vector<std::string>{"Console command gm_rain: 21 is no rain intensity, the rain has stopped.",
                                  "Console command gm_rain: 7 was not taken: the sound \"Rain\" is missing, "
                                  "the rain is on at 5."}));
}

// On a full ground a loot roll that drops takes the oldest item's place; the log says that
// nothing dropped only when the drop itself put nothing down.
TEST_F(ConsoleCommandsTest, DropItemOnAFullGroundReportsWhatTheDropDid) {
    // A seed whose third draw, the loot roll after the point's two, falls in from..to.
    auto seedForRoll = [](int from, int to) {
        // Has no upper bound and relies on some seed giving a roll in the range. Each try makes
        // the same three draws as the command, as the loot roll depends on the two before it.
        for (std::uint32_t seed = 1;; ++seed) {
            plat::RandSeed = seed;
            plat::Random(100);
            plat::Random(100);
            const int roll = plat::Random(150);
            if (roll >= from && roll <= to) return seed;
        }
    };
    struct Case {
        const char* Name;
        int RollFrom, RollTo;
        // Whether the roll is expected to put an item down; it decides both the kind found in the
        // slot and whether the log has a message.
        bool Placed;
    };
    const Case cases[] = {{"a roll of gold", 0, 10, true}, {"a roll of nothing", 27, 149, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        // Part of the state that Fresh resets, so it is set anew for each case.
        ImageNamesMain[0] = "gold";
        std::filesystem::remove(folder.Path() + "Log.txt");
        // Ground slots are used from 1 up to and including kMaxGroundItems. Each gets the kind
        // "life", so that a gold item taking over a slot can be told from what lay there.
        for (int k = 1; k <= kMaxGroundItems; ++k) {
            GroundItems[static_cast<std::size_t>(k)].Active = true;
            GroundItemRecs[static_cast<std::size_t>(k)].Kind = "life";
        }
        // Points at the slot whose item is replaced next when no slot is free, so a drop has to
        // land in slot 4.
        GroundItemRing = 4;
        // The search itself moves RandSeed, so the seed it returns has to be assigned afterwards,
        // and right before the command so that no other draw comes between.
        plat::RandSeed = seedForRoll(c.RollFrom, c.RollTo);
        Type({"dropitem"});
        EXPECT_EQ(console.Lines.Lines(), std::vector<std::string>{"Just take it!"});
        // The kind decides here. The active flag below is set in both cases, since the slot was
        // full to begin with, and so cannot show whether a drop took place.
        EXPECT_EQ(std::string(GroundItemRecs[4].Kind) == "gold", c.Placed);
        EXPECT_TRUE(GroundItems[4].Active);
        EXPECT_EQ(LogMessages(folder.Path()),
                  c.Placed
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{"Console command dropitem: the loot roll dropped nothing."});
    }
}

TEST_F(ConsoleCommandsTest, CmdListShowsTheTwentySixListedNamesWithoutTheCheats) {
    Type({"cmdlist"});
    const std::vector<std::string>& shown = console.Lines.Lines();
    // 26 names between a heading and a closing line make 28, so the names stand at 1 to 26. An
    // ASSERT, because the indexes below would run out of range on a shorter list.
    ASSERT_EQ(shown.size(), 28u);
    EXPECT_EQ(shown.front(), "-- console commands list --");
    EXPECT_EQ(shown[1], "con_alpha");
    EXPECT_EQ(shown[26], "gamma");
    EXPECT_EQ(shown.back(), std::string(32, '-'));
    for (const char* cheat :
         {"skills", "resetshop", "points", "dropitem", "energy", "health", "exp", "gosu"}) {
        EXPECT_EQ(std::count(shown.begin(), shown.end(), cheat), 0) << cheat;
        // The cheats are left out of the list but still have handlers. Running them adds their
        // answers to the same lines that shown refers to, which is why the size and the ends were
        // checked before.
        EXPECT_TRUE(console.Execute(cheat)) << cheat << " still runs";
    }
}

TEST_F(ConsoleCommandsTest, ThirtyFourCommandsHaveHandlersAndEveryListedNameIsOne) {
    // The 26 listed commands and the 8 cheats.
    EXPECT_EQ(ConsoleTable.size(), 34u);
    for (const std::string& name : ConsoleCommands) {
        const bool handled =
            std::any_of(ConsoleTable.begin(), ConsoleTable.end(),
                        [&](const TConsoleCommand& command) { return command.Name == name; });
        EXPECT_TRUE(handled) << name;
    }
    // SetUp has registered them already, so this is a second registration; it must leave no
    // duplicates in the table or the list.
    RegisterConsoleCommands();
    EXPECT_EQ(ConsoleTable.size(), 34u) << "a second start-up adds nothing";
    EXPECT_EQ(ConsoleCommands.Count(), 26);
}

TEST_F(ConsoleCommandsTest, TabCompletesOnlyTheListedNames) {
    struct Case {
        // The text in the input line, what it becomes after completion, and the matches printed
        // above it. Several matches leave the input alone, a single one completes it and adds a
        // blank for the argument, and an unlisted cheat finds none.
        const char* Typed;
        std::string Input;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"gm_s", "gm_s", {">  gm_scale", ">  gm_scalespeed"}},
        {"gm_f", "gm_fog ", {">  gm_fog"}},
        {"dev_l", "dev_l", {">  dev_loadmap", ">  dev_loadgame"}},
        {"skills", "skills", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        console.Lines.Clear();
        console.Input = c.Typed;
        // The input is passed to the very call that changes it, so the result is read back from
        // the same member.
        console.CompleteCommand(console.Input);
        EXPECT_EQ(console.Input, c.Input);
        EXPECT_EQ(console.Lines.Lines(), c.Lines);
    }
}

TEST_F(ConsoleCommandsTest, ConSaveWritesTheLinesAndReportsTheFile) {
    console.Lines.Add("first");
    console.Lines.Add("second");
    Type({"con_save"});
    // The file is written before the report is added to the console, so the first save does not
    // contain its own message.
    EXPECT_EQ(folder.ReadFile("ConsoleLog.txt"), "first\r\nsecond\r\n");
    // The text goes to a temporary file that is then renamed over the log; none may be left after
    // a success.
    EXPECT_FALSE(plat::FileExists(folder.Path() + "ConsoleLog.txt.tmp"));
    EXPECT_EQ(console.Lines[2], "Console logfile has been saved to \"" + folder.Path() + "ConsoleLog.txt\".");
    Type({"con_save"});
    // The second save includes the report of the first at index 2, but not its own. The file holds
    // each line once, so it was replaced and not appended to.
    EXPECT_EQ(folder.ReadFile("ConsoleLog.txt"), "first\r\nsecond\r\n" + console.Lines[2] + "\r\n")
        << "the old file is replaced";
}

TEST_F(ConsoleCommandsTest, ConSaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    // The stream is a temporary that closes at the end of the statement, so the old text is on
    // disk before the command runs.
    std::ofstream(folder.Path() + "ConsoleLog.txt") << "old\r\n";
    // The temporary file cannot be opened while a folder has its name, so this save fails before
    // the old log is touched.
    std::filesystem::create_directory(folder.Path() + "ConsoleLog.txt.tmp"); // a folder in the way
    Type({"con_save"});
    EXPECT_EQ(console.Lines.Lines(), std::vector<std::string>{"Error while saving console logfile."});
    EXPECT_EQ(folder.ReadFile("ConsoleLog.txt"), "old\r\n");
    // Written, but the rename cannot replace a folder: the written copy goes too.
    std::filesystem::remove_all(folder.Path() + "ConsoleLog.txt");
    // Clears the way for the temporary file, so that this time the write succeeds and the failure
    // moves on to the rename.
    std::filesystem::remove(folder.Path() + "ConsoleLog.txt.tmp");
    // The inner folder keeps the one named ConsoleLog.txt from being empty, so it cannot be
    // cleared away as an empty one could.
    std::filesystem::create_directories(folder.Path() + "ConsoleLog.txt/inside");
    console.Lines.Clear();
    Type({"con_save"});
    EXPECT_EQ(console.Lines.Lines(), std::vector<std::string>{"Error while saving console logfile."});
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "ConsoleLog.txt.tmp"));
    // The third failure: the folder itself does not exist, so no file can be created in it. This
    // changes the global path, which Fresh sets again.
    GamePath = folder.Path() + "missing/";
    console.Lines.Clear();
    Type({"con_save"});
    EXPECT_EQ(console.Lines.Lines(), std::vector<std::string>{"Error while saving console logfile."});
}

// The console shows the command's usual line even for a clamped or refused value; the log says
// what was really done.
TEST_F(ConsoleCommandsTest, ClampedAndRefusedValuesSayWhatWasDoneInTheLog) {
    struct Case {
        const char* Typed;
        const char* Logged; // empty: nothing to say
    };
    // The dropitem row sets no seed of its own and relies on the draws that follow Fresh giving no
    // loot. The last three rows hold valid values and must leave the log silent.
    const Case cases[] = {
        {"con_alpha 300", "Console command con_alpha: 300 is out of range, 255 was set."},
        {"gm_scale 5", "Console command gm_scale: 5 is out of range, 1.9 was set."},
        {"sensitivity 0", "Console command sensitivity: 0 is out of range, 0.2 was set."},
        {"detaillevel 7", "Console command detaillevel: 7 is out of range, the detail level stays 1."},
        {"gm_fog 300", "Console command gm_fog: 300 is no fog density, the fog is off."},
        {"gm_rain 21", "Console command gm_rain: 21 is no rain intensity, the rain has stopped."},
        {"dev_loadgame con.sav",
         "Console command dev_loadgame: \"con.sav\" is no character name, nothing was loaded."},
        {"dropitem", "Console command dropitem: the loot roll dropped nothing."},
        {"gm_scale 1.5", ""},
        {"detaillevel 2", ""},
        {"gm_fog 10", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Fresh();
        // The game screen and the campaign are needed by the dev_loadgame row, which would
        // otherwise be refused for the state and not for its name.
        OnScreen(kScreenGame);
        CampaignMode = true;
        // Done after Fresh and for each row, so that the log holds just what this one command
        // wrote.
        std::filesystem::remove(folder.Path() + "Log.txt");
        Type({c.Typed});
        const std::vector<std::string> logged = LogMessages(folder.Path());
        EXPECT_EQ(logged, std::string(c.Logged).empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.Logged});
    }
}

TEST_F(ConsoleCommandsTest, DevInfoSwitchesTheFrameCounterOfTheProgramsForm) {
    Type({"dev_info on"}); // the fixture's plain form has no frame counter, and none is touched
    EXPECT_TRUE(DevInfo);
    TMainForm mainForm;
    MainForm = &mainForm;
    // DevInfo is already on from the first line, yet the command has to start the timer again,
    // because the window is a new one.
    Type({"dev_info on"});
    EXPECT_TRUE(mainForm.FPSTimer.Enabled);
    Type({"dev_info off"});
    EXPECT_FALSE(mainForm.FPSTimer.Enabled);
    EXPECT_FALSE(DevInfo);
    // mainForm is local to this test, so the global pointer must leave it before it is destroyed.
    MainForm = &form;
}

// The column and the row are drawn before the loot roll, in that order.
TEST_F(ConsoleCommandsTest, DropItemRollsItsLootAtARandomPointNearThePlayer) {
    struct Draws {
        std::uint32_t Seed;
        int X, Y, Roll;
    };
    // HandRandom advances s by reference, so the three draws follow one another as in the command,
    // without touching plat::RandSeed. The search has no end of its own and relies on a matching
    // seed existing.
    auto firstSeedWhere = [](auto wanted) {
        for (std::uint32_t seed = 1;; ++seed) {
            std::uint32_t s = seed;
            Draws d{seed, zentest::HandRandom(s, 100), 0, 0};
            d.Y = zentest::HandRandom(s, 100);
            d.Roll = zentest::HandRandom(s, 150);
            if (wanted(d)) return d;
        }
    };
    // X and Y must differ, or swapping the column and the row would go unnoticed. A roll up to 10
    // gives gold and one from 27 on gives nothing, the same bounds as in the test on a full
    // ground.
    const Draws gold = firstSeedWhere([](const Draws& d) { return d.Roll <= 10 && d.X != d.Y; });
    const Draws nothing = firstSeedWhere([](const Draws& d) { return d.Roll >= 27; });
    PlayerLevel = 4;
    plat::RandSeed = nothing.Seed;
    Type({"dropitem"});
    // The empty roll goes first, so it also confirms that the ground is still bare and that the
    // gold will take slot 1.
    for (const TSprite& item : GroundItems) EXPECT_FALSE(item.Active);
    plat::RandSeed = gold.Seed;
    Type({"dropitem"});
    ASSERT_TRUE(GroundItems[1].Active);
    EXPECT_EQ(std::string(GroundItemRecs[1].Kind), "gold");
    // Each draw lies in 0 to 99 and is added to a fixed corner, so the item lands at 350 to 449
    // across and 250 to 349 down.
    EXPECT_EQ(GroundItems[1].X, 350 + gold.X);
    EXPECT_EQ(GroundItems[1].Y, 250 + gold.Y);
}

} // namespace
} // namespace zen::test
