// The whole game played back from recorded input, one area a case: each replay must reach
// every checkpoint with the state it was recorded with, and the state it ends in is what a
// player of that area would see.
#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SaveGame.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/Survival.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
#include "tests/replay/ReplayFixture.h"
#include "world/World.h"

#include <algorithm>
#include <filesystem>

namespace zen::test {
namespace {

bool ConsoleShows(const std::string& line) {
    const std::vector<std::string>& lines = Console->Lines.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Carried() {
    return static_cast<int>(std::count_if(Inventory.begin(), Inventory.end(),
                                          [](const TItemRec& item) { return !IsFreeSlot(item); }));
}

// The menus to a new campaign, the first map's fight, a pickup, the level-up and a skill cast.
TEST_F(ReplayRun, MainRoad) {
    ASSERT_NO_FATAL_FAILURE(Play("main_road"));
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenGame);
    EXPECT_EQ(CurrentMap, "Campaign\\aircrash");
    EXPECT_EQ(PlayerName, "Kestrel") << "the typed name";
    EXPECT_TRUE(Player.Active);
    EXPECT_EQ(Carried(), 0) << "the one piece picked up is worn";
    // Whatever piece the roll makes (its draws follow what the first map holds), it is worn
    // beside the starting weapon.
    EXPECT_EQ(std::count_if(Equipment.begin(), Equipment.end(),
                            [](const TItemRec& item) { return !IsFreeSlot(item); }),
              2)
        << "the loot roll's piece in its slot";
    EXPECT_EQ(PlayerLevel, 22) << "the level the steps raise him to, past what the amulet asks for";
    EXPECT_EQ(SkillLevels[kSkillMindStorm], 1) << "learned on the skills panel";
    EXPECT_EQ(ActiveSkill, kSkillMindStorm) << "chosen with the right button";
    EXPECT_LT(Energy, MaxEnergy()) << "the cast took its energy";
    EXPECT_TRUE(ConsoleShows("You are IMMORTAL now!"));
    EXPECT_EQ(std::filesystem::file_size(Root() + "Save/Kestrel.sav"), 5720u) << "the map load saved him";
}

// Survival from the menus to the player's death, the record table's name entry and EXIT.
TEST_F(ReplayRun, SurvivalToDeath) {
    ASSERT_NO_FATAL_FAILURE(Play("survival"));
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu) << "EXIT";
    EXPECT_FALSE(RecordNameEntry);
    const std::string records = Root() + "Maps/Survive/Records/arena.rec";
    ASSERT_TRUE(std::filesystem::exists(records));
    EXPECT_EQ(std::filesystem::file_size(records), 100u);
    RecordsTable = TRecordsTable();
    LoadRecords(Root() + "Maps\\Survive\\Records\\arena.rec");
    EXPECT_EQ(RecordsTable[1].Name, "Ace");
    EXPECT_GT(RecordsTable[1].Seconds, 0);
    EXPECT_EQ(RecordsTable[2], (TRecordEntry{"<empty>", 0}));
    const std::vector<std::string>& lines = Console->Lines.Lines();
    EXPECT_TRUE(ConsoleShows("No records list found for this game."));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Records list has been saved."), 2)
        << "at Enter and at EXIT";
}

// OPTIONS rebinds a key, which reaches the settings file; CREDITS rolls and Esc leaves it.
TEST_F(ReplayRun, OptionsAndCredits) {
    ASSERT_NO_FATAL_FAILURE(Play("options_credits"));
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu);
    EXPECT_GT(CreditsOffset, 0) << "the lines rolled";
    Quit();
    const std::string config = ReadFile("Config.ini");
    EXPECT_NE(config.find("Forward=I\r\n"), std::string::npos) << config;
    EXPECT_NE(config.find("Left=A\r\n"), std::string::npos) << config;
    EXPECT_NE(config.find("Run=Left Shift\r\n"), std::string::npos) << config;
}

// The console's commands on the first map: its echo, the zoom, the rain, the fog, the overlay
// and the saved lines.
TEST_F(ReplayRun, ConsoleAndWeather) {
    ASSERT_NO_FATAL_FAILURE(Play("console_weather"));
    EXPECT_TRUE(ConsoleShows("ping")) << "an unknown line is echoed";
    EXPECT_TRUE(ConsoleShows("\"gm_scale\" has been changed to 1.5.")) << "the view zoomed";
    EXPECT_FALSE(RainOn) << "gm_rain 0 stopped it";
    EXPECT_TRUE(FogOn);
    EXPECT_EQ(FogDensity, 100);
    EXPECT_FALSE(DevInfo);
    EXPECT_TRUE(ConsoleShows("\"dev_info\" has been set to on."));
    const std::string saved = ReadFile("ConsoleLog.txt");
    EXPECT_NE(saved.find("\"gm_fog\" has been changed to 100.\r\n"), std::string::npos) << saved;
    EXPECT_TRUE(ConsoleShows("Console logfile has been saved to \"" + Root() + "ConsoleLog.txt\"."));
}

// Loot picked up, the raider's trading screen, a piece sold and one bought.
TEST_F(ReplayRun, TradeBuyAndSell) {
    int creditsBefore = -1;
    TItemRec sold, bought;
    ASSERT_NO_FATAL_FAILURE(Play("trade", [&](const zentest::TCheckpoint& checkpoint) {
        if (checkpoint.Label != "trading") return;
        creditsBefore = Credits;
        sold = Inventory[0]; // the first backpack cell
        bought = ShopStock[8];
    }));
    EXPECT_FALSE(TradeOpen) << "EXIT closed the trading screen";
    EXPECT_TRUE(IsFreeSlot(ShopStock[8])) << "the bought piece left the stock";
    const auto inBackpack = std::find_if(Inventory.begin(), Inventory.end(),
                                         [&](const TItemRec& item) { return item.Name == bought.Name; });
    EXPECT_EQ(bought.Name, "Doping");
    EXPECT_NE(inBackpack, Inventory.end()) << "and came into the backpack";
    EXPECT_EQ(Carried(), 3) << "three looted, one sold, one bought";
    ASSERT_GE(creditsBefore, 0) << "the trading checkpoint was reached";
    ASSERT_FALSE(IsFreeSlot(sold));
    EXPECT_EQ(Credits, creditsBefore + ItemPrice(sold) / 2 - ItemPrice(bought))
        << "half the sold piece's price in, the bought one's out";
}

// The first map's save loaded again through CONTINUE, after the pause menu's QUIT.
TEST_F(ReplayRun, SaveAndLoad) {
    ASSERT_NO_FATAL_FAILURE(Play("save_load"));
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenGame);
    EXPECT_EQ(CurrentMap, "Campaign\\aircrash");
    EXPECT_EQ(PlayerName, "Robin");
    EXPECT_EQ(PlayerLevel, 1) << "the level gained after the save is not in it";
    EXPECT_EQ(std::filesystem::file_size(Root() + "Save/Robin.sav"), 5720u);
    const std::vector<std::string>& lines = Console->Lines.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Game loaded from", 0) == 0 && line.find("Robin") != std::string::npos;
    }));
}

// The first map's story: the opening trigger, Barney's dialog and quest, the black box from
// the wreck, the east gate he opens for it and the road east into the outpost.
TEST_F(ReplayRun, Story) {
    ASSERT_NO_FATAL_FAILURE(Play("story"));
    EXPECT_EQ(CurrentMap, "Campaign\\outpost");
    EXPECT_TRUE(ConsoleShows("Map \"Maps\\Campaign\\outpost.map\" has been load succesfully."));
    EXPECT_EQ(QuestStage, 0) << "a new map's quests start again";
    EXPECT_EQ(QuestTitle, "The outpost") << "the last one given stays on the screen";
    EXPECT_EQ(Carried(), 0) << "the gate's script took the black box";
    EXPECT_FALSE(DialogOpen);
    EXPECT_FALSE(MessageBoxOpen) << "the outpost's gate message read";
}

// The outpost's yard, from the console's map load: Mara's task and the player's answer, the
// raider who will not trade, Private Okoye, and the ambush, done once every enemy is down.
TEST_F(ReplayRun, StoryOutpost) {
    ASSERT_NO_FATAL_FAILURE(Play("story_outpost"));
    EXPECT_EQ(QuestStage, 1);
    EXPECT_EQ(QuestTitle, "Clear the yard");
    EXPECT_TRUE(QuestDone) << "the zero-enemies command";
    EXPECT_FALSE(OnZeroEnemies) << "it ran once";
    EXPECT_FALSE(TradingEnabled) << "the raider is too scared to trade";
    EXPECT_TRUE(std::none_of(Enemies.begin() + 1, Enemies.end(), [](const TSprite& e) { return e.Active; }));
}

// The outpost past its yard: Mara's armory, the generator's timer, her last task and the north
// gate into the reactor.
TEST_F(ReplayRun, StoryNorthGate) {
    ASSERT_NO_FATAL_FAILURE(Play("story_north_gate"));
    EXPECT_EQ(CurrentMap, "Campaign\\reactor");
    EXPECT_TRUE(ConsoleShows("Map \"Maps\\Campaign\\reactor.map\" has been load succesfully."));
    EXPECT_EQ(QuestStage, 0) << "a new map's quests start again";
    EXPECT_EQ(QuestTitle, "The reactor");
    EXPECT_FALSE(FogOn) << "the reactor's header clears the outpost's fog";
    EXPECT_TRUE(SecondFloor);
}

// The reactor, from the console's map load: Voss's task, the waves held until the shutdown
// script, and the pilot's dialog, which ends the game.
TEST_F(ReplayRun, StoryReactor) {
    ASSERT_NO_FATAL_FAILURE(Play("story_reactor"));
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu) << "the game has ended";
    EXPECT_FALSE(SurvivalMode) << "the shutdown script ends the waves";
    EXPECT_TRUE(ConsoleShows("The core is quiet. Talk to Voss."));
}

} // namespace
} // namespace zen::test
