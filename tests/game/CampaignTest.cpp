// The default campaign played through on the built game folder: the player goes from trigger
// to trigger, talks to the quest givers and reads their dialogs to the end, over the three
// maps to the helicopter; and the custom demo scenario to its beacon.
#include "character/GameConst.h"
#include "character/SkillTree.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Input.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/Script.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "shell/Screens.h"
#include "tests/shell/ShellFixture.h"
#include "world/Enemies.h"
#include "world/MapObjects.h"
#include "world/NPCs.h"
#include "world/Player.h"
#include "world/World.h"

#include <algorithm>
#include <set>

namespace zen::test {
namespace {

class Campaign : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System", "Maps"});
        // The story is played, not the fights: the player cannot die, as the console's cheat
        // makes him; the enemies' own tests fight.
        Immortal = true;
    }
    // Every enemy of the map falls, each through the enemies' own death.
    static void KillEveryEnemy() {
        // One that flees on its first hit regains its life once.
        for (int i = 1; i <= kMaxEnemies; ++i) {
            for (int hit = 0; hit < 3 && Enemies[i].Active; ++hit) {
                Enemies[i].Life = 0;
                EnemyHit(i, 0, "plasma", false);
            }
        }
    }

    // Every box shown is read and closed; its title is kept.
    void CloseBoxes() {
        while (MessageBoxOpen) {
            messages.push_back(MessageTitle);
            MessageBoxOpen = false;
        }
    }
    void Play(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            Tick();
            CloseBoxes();
        }
    }
    // The dialog read to its end: OK held until the window closes, the next one opening at
    // once in the same click; the first line of each is kept.
    void ReadDialogs() {
        for (int guard = 0; DialogOpen && guard < 20; ++guard) {
            dialogs.push_back(DialogLines[0]);
            const std::string shown = DialogLines[0];
            MousePos = {400, 375};
            backend.SetMouseButton(0, true);
            for (int t = 0; t < 40 && DialogOpen && DialogLines[0] == shown; ++t) Tick();
            backend.SetMouseButton(0, false);
            Tick();
            CloseBoxes();
        }
    }
    // Moves the view by (dx, dy) in steps of at most 40 pixels, each one world update, so every
    // trigger on the way is entered; a box or dialog on the way is dealt with as it comes. The
    // scenery is made passable so the walk needs no path; walls and people still stop it, and a
    // stopped step goes round them sideways.
    void WalkBy(int dx, int dy) {
        const std::uint32_t level = ScriptLevelChanges;
        int detour = 0;
        for (int tries = 0; (dx != 0 || dy != 0) && level == ScriptLevelChanges && tries < 400; ++tries) {
            for (int i = 1; i <= MapObjectCount; ++i) MapObjects[i].Flag = 0;
            const int sx = std::clamp(dx, -40, 40);
            const int sy = std::clamp(dy, -40, 40);
            const int fromX = WorldOffsetX;
            const int fromY = WorldOffsetY;
            if (!Moved(sx, sy) && !Moved(sx, 0) && !Moved(0, sy)) {
                // Round what stands in the way: across it, one side and then the other, a step
                // farther each time.
                ++detour;
                const int across = detour % 2 == 1 ? 40 : -40;
                for (int k = 0; k < detour; ++k) {
                    if (std::abs(sx) >= std::abs(sy))
                        Moved(0, across);
                    else
                        Moved(across, 0);
                }
            }
            dx -= WorldOffsetX - fromX;
            dy -= WorldOffsetY - fromY;
        }
    }
    // One step; false when a wall or a person stopped it.
    bool Moved(int sx, int sy) {
        if (sx == 0 && sy == 0) return false;
        const int fromX = WorldOffsetX;
        const int fromY = WorldOffsetY;
        Step(sx, sy);
        return WorldOffsetX != fromX || WorldOffsetY != fromY;
    }
    // Each step stands for a tick of its own, with the tick's script budget.
    void Step(int sx, int sy) {
        StartScriptTick();
        RunScriptLine("movecenter(" + std::to_string(sx) + "," + std::to_string(sy) + ");");
        CloseBoxes();
        ReadDialogs();
    }
    // To the map point (x, y) at the screen centre.
    void WalkTo(int x, int y) { WalkBy(x - 400 - WorldOffsetX, y - 300 - WorldOffsetY); }

    int Npc(const std::string& kind) const {
        for (int i = 1; i <= kMaxNPCs; ++i)
            if (NPCs[i].Active && NPCKind[i] == kind) return i;
        return 0;
    }
    // Up to the NPC until its box stands just above the player, the cursor on it, the
    // action button pressed, and the dialog it opens read to the end. An NPC in a pen is
    // talked to from above, over the pen's north fence.
    void TalkTo(const std::string& kind, bool penned = false) {
        const int npc = Npc(kind);
        ASSERT_NE(npc, 0) << kind;
        const plat::TRect& box = NPCs[npc].Rect;
        WalkBy((box.Left + box.Right) / 2 - 400, penned ? box.Top - 390 : box.Bottom - 262);
        const plat::TRect& near = NPCs[npc].Rect;
        MousePos = {(near.Left + near.Right) / 2, (near.Top + near.Bottom) / 2 + 8};
        Play(12);
        ASSERT_EQ(HoveredNpc, npc) << kind;
        backend.SetMouseButton(0, true);
        Tick();
        backend.SetMouseButton(0, false);
        ASSERT_TRUE(DialogOpen || TradeOpen) << kind;
        Tick();
        ReadDialogs();
    }
    // The trader's stock as a player reads it: every item's name and values.
    static std::string ShopRecords() {
        std::string text;
        for (const TItemRec& item : ShopStock)
            text += item.Name.str() + " " + std::to_string(item.Armor) + " " +
                    std::to_string(item.StrRequired) + " " + std::to_string(item.LevelRequired) + "\n";
        return text;
    }
    bool Saw(const std::vector<std::string>& seen, const std::string& what) const {
        return std::find(seen.begin(), seen.end(), what) != seen.end();
    }
    bool Loaded(const std::string& map) const {
        const std::vector<std::string> lines = Console->Lines.Lines();
        return std::find(lines.begin(), lines.end(),
                         "Map \"Maps\\" + map + ".map\" has been load succesfully.") != lines.end();
    }

    std::vector<std::string> messages;
    std::vector<std::string> dialogs;
};

TEST_F(Campaign, FromTheCrashToTheHelicopter) {
    CampaignMode = true;
    SetScreen(kScreenGame);
    Play(2);
    ASSERT_EQ(CurrentMap, "Campaign\\aircrash");
    EXPECT_TRUE(Saw(messages, "Crash site"));

    // The crash site: the black box from the wreck opens the east gate.
    TalkTo("barney", true);
    EXPECT_EQ(QuestStage, 1);
    EXPECT_EQ(QuestTitle, "Black box");
    WalkTo(-180, 440);
    EXPECT_TRUE(Saw(messages, "Supplies"));
    EXPECT_EQ(Credits, 25);
    WalkTo(850, -50);
    EXPECT_TRUE(Saw(messages, "Black box"));
    EXPECT_TRUE(QuestDone);
    // The bugs that came out of the hull fall before the way back.
    EXPECT_TRUE(std::any_of(Enemies.begin(), Enemies.end(), [](const TSprite& e) { return e.Active; }));
    KillEveryEnemy();
    const int pointsBefore = FreePoints; // the kills' level-ups are already counted
    const std::string stockBefore = ShopRecords();
    TalkTo("barney", true);
    EXPECT_EQ(QuestStage, 2);
    EXPECT_EQ(QuestTitle, "The outpost");
    EXPECT_TRUE(Saw(messages, "East gate")) << "the dialog's script ran";
    EXPECT_EQ(Walls[5].Active, 0);
    EXPECT_EQ(FreePoints, pointsBefore + 2) << "the gate's script gives two points";
    EXPECT_NE(ShopRecords(), stockBefore) << "and restocks the trader at the level reached";
    WalkTo(2600, 300);
    ASSERT_EQ(CurrentMap, "Campaign\\outpost");
    EXPECT_TRUE(Loaded("Campaign\\outpost"));

    // The outpost: the yard, the generator and the radio.
    Play(2);
    EXPECT_TRUE(Saw(messages, "Outpost"));
    EXPECT_TRUE(FogOn);
    EXPECT_EQ(FogDensity, 120);
    EXPECT_FALSE(TradingEnabled) << "the raider is too scared to trade";
    TalkTo("barney");
    EXPECT_EQ(QuestStage, 1);
    EXPECT_TRUE(Saw(dialogs, "Leave the yard to me.")) << "the chained dialog with the player's face";
    TalkTo("raider");
    WalkTo(-20, 500);

    EXPECT_TRUE(Saw(dialogs, "Private Okoye. Don't mind the leg."));
    EXPECT_TRUE(Saw(dialogs, "Hang on, Okoye."));
    WalkTo(400, -600);
    EXPECT_TRUE(Saw(messages, "Ambush"));
    // Every enemy falls; then the zero-enemies command marks the task done.
    EXPECT_TRUE(OnZeroEnemies);
    KillEveryEnemy();
    Play(2);
    EXPECT_FALSE(OnZeroEnemies);
    EXPECT_TRUE(QuestDone);
    TalkTo("barney");
    EXPECT_EQ(QuestStage, 2);
    EXPECT_TRUE(Saw(messages, "Armory"));
    EXPECT_TRUE(TradingEnabled);
    EXPECT_TRUE(AllSkills);
    WalkTo(2050, -240);
    EXPECT_TRUE(Saw(messages, "Generator"));
    Play(3 * 33 + 2);
    EXPECT_TRUE(QuestDone) << "the generator's timer";
    Play(20 * 33);
    EXPECT_TRUE(Saw(messages, "radio")) << "the header's timer";
    TalkTo("barney");
    EXPECT_EQ(QuestStage, 3);
    EXPECT_EQ(QuestTitle, "The reactor");
    WalkTo(400, -1000);
    ASSERT_EQ(CurrentMap, "Campaign\\reactor");

    // The reactor: the hall held until the core is down, then the helicopter.
    Play(2);
    EXPECT_TRUE(Saw(messages, "Reactor"));
    EXPECT_FALSE(FogOn);
    EXPECT_TRUE(NoCamera);
    EXPECT_TRUE(SecondFloor);
    TalkTo("barney");
    EXPECT_EQ(QuestTitle, "Hold the reactor hall");
    Play(2);
    EXPECT_TRUE(Saw(messages, "Hold out"));
    EXPECT_TRUE(SurvivalMode);
    EXPECT_EQ(RespawnPeriod, 10);
    Play(30 * 33 + 2);
    EXPECT_FALSE(SurvivalMode) << "the shutdown script ends the waves";
    EXPECT_TRUE(QuestDone);
    TalkTo("barney");
    EXPECT_TRUE(Saw(dialogs, "Pilot here. You the one who called?"));
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu) << "the game has ended";
}

// A respawn puts a portal and one new enemy on every enemy spawn point, at its map point less
// the world's offset, whatever is already there; friendly spawn points get nothing.
TEST_F(Campaign, ARespawnFillsEveryEnemySpawnPointOnce) {
    CampaignMode = true;
    SetScreen(kScreenGame);
    Play(1);
    KillEveryEnemy();
    for (TSprite& effect : Effects) effect.Active = false;
    for (TSpawnRec& spawn : SpawnPoints) spawn.Active = 0;
    const int types[] = {0, 1, 2, 7, 13}; // bug, drone, krall, swat, skardg
    for (int i = 0; i < 5; ++i) SpawnPoints[i + 1] = {1, 100 * i, 200, static_cast<std::uint8_t>(types[i])};
    RespawnKind = 2;
    WorldOffsetX = 30;
    RunScriptLine("enemiesrespawn;");
    std::vector<int> xs;
    for (int i = 1; i <= kMaxEnemies; ++i) {
        if (!Enemies[i].Active) continue;
        xs.push_back(static_cast<int>(Enemies[i].X));
        EXPECT_EQ(EnemyState[i], 2);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{-30, 170, 370}));
    int portals = 0;
    for (int i = 1; i <= kMaxEffects; ++i) portals += Effects[i].Active && EffectKind[i] == "portal";
    EXPECT_EQ(portals, 3);
}

TEST_F(Campaign, TheEscapePodEndsTheGameAlone) {
    CampaignMode = true;
    SetScreen(kScreenGame);
    Play(1);
    RunScriptLine("loadmap(Campaign\\reactor);");
    Play(1);
    WalkTo(3000, 2700);
    EXPECT_TRUE(Saw(messages, "Escape pod"));
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
}

TEST_F(Campaign, TheDemoScenarioRunsToItsBeacon) {
    CustomMode = true;
    SelectedName = "demo";
    SetScreen(kScreenGame);
    Play(2);
    ASSERT_EQ(CurrentMap, "CustomScenarious\\demo");
    EXPECT_TRUE(Saw(messages, "Demo"));
    WalkTo(1400, 300);
    EXPECT_TRUE(Saw(dialogs, "The beacon blinks. Somewhere a"));
    EXPECT_EQ(form->CurrentScreen, kScreenMainMenu);
}

} // namespace
} // namespace zen::test
