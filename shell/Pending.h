// What the screens and the main loop call in the parts of the game still to be written: the
// console, the world, the maps, the character, the boxes and the screens after the main
// menu. Each is an empty step or a plain flag until its own unit replaces it here.
#pragma once

#include "platform/system/StringList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The console is built: Console, CreateConsole and FreeConsole live there.
#include "console/Console.h"
extern bool DevInfo;

// The world and the maps are built: Player, ResetWorld and LoadMap live there.
#include "game/MapLoader.h"
#include "world/World.h"

// The families the world update and draw call, still to be written.
void AddEnemy(int x, int y, int angle, int state, const std::string& kind, int level);
void AddNPC(int x, int y, const std::string& kind);
void AddAlly(int x, int y, const std::string& kind);
void MoveNPCs(bool scrollOnly);
void MoveAllies(bool scrollOnly);
void MoveShellCasings();
void MovePlasma();
void MoveBloodLabels();
void MoveEffects();
void MoveGroundItems();
void MoveMeat();
void MoveCorpses();
void MoveBullets();
void MoveEnemies();
void DrawShellCasings();
void DrawBloodLabels();
void DrawCorpses();
void DrawMeat();
void DrawGroundItems();
void DrawEnemies();
void DrawNPCs();
void DrawAllies();
void DrawBullets();
void DrawPlasma();
void DrawEffects();
extern bool DevCollisions;

// The weather is built: the rain, the fog and day and night live there.
#include "game/Weather.h"

// The triggers and timers, the quests and the camera, as the map load resets them.
struct TScriptTimer {
    bool Active = false;
    int Ticks = 0;
};
extern std::array<TScriptTimer, 11> ScriptTimers;
void CheckTriggers();
extern bool OnZeroEnemies;
extern std::string OnZeroEnemiesCmd;
extern int RespawnPeriod;
extern int RespawnKind;
extern int EnemyLevel;
extern bool QuestDone;
extern int QuestStage;
extern bool TradingEnabled;
extern bool NoCamera;
void RunScriptCommand(const std::string& prefix, const std::string& line, int index);
void RestockShop();
// A loot roll of quality Level with InventorySlot -1, else a copy of that backpack item, put
// on the ground with its top-left corner at (X, Y).
void DropItem(int x, int y, int level, const std::string& name, int inventorySlot);
// Every skill may be learned while free points remain.
extern bool AllSkills;
void SaveGame();
// RandomMultiple is built with the engine's utilities.
#include "engine/Utils.h"

// Maps, scripts, dialogs and the survival records.
void LoadRecords(const std::string& path);
void ShowMessageBox(const std::string& title, const std::string& text);
extern bool MessageBoxOpen;
extern std::string MessageTitle;
extern std::string MessageText;
extern bool RecordNameEntry;

// The character and its windows.
extern std::string PlayerName;
// 0 Easy, 1 Normal, 2 Difficult; kept from game to game.
extern std::uint8_t Difficulty;
// The debounce of the panels, dialogs and name boxes.
extern int UIClickDelay;
void ResetPlayer();
void LoadGame(const std::string& name);
extern bool GameMenuOpen;
extern bool TradeOpen;
extern std::unique_ptr<plat::TStringList> HoverInfo;

// The shell's own boxes, the in-game frame and the screens after the main menu.
extern bool PauseMenuOpen;
extern bool KeyCaptureOn;
extern int KeyCaptureStep;
extern bool MusicSwitched;
extern int ScrollTop;
extern int SelectedRow;
void DrawCredits();
void DrawFileSelect();
void DrawOptions();

// The player's damage, control and frame call these, still to be written.
void AddEffect(const std::string& kind, int x, int y);
void AddBloodLabel(int kind, int x, int y);
void AddCorpse(const std::string& kind, int x, int y, int angle, int tint);
void InsertRecord();
extern bool Immortal;
extern bool DialogOpen;
void TalkToNpc(int npc);
void PickUpGroundItem();
void CastActiveSkill();
void PlayerFire();
extern int QuickSkillA;
extern int QuickSkillB;
extern int HoveredNpc;
extern int HoveredGroundItem;
extern bool GroundItemHovered;
void ProcessScriptTimers();
void CheckZeroEnemies();
void RespawnEnemies();
void DrawWeather();
void DrawGroundItemHighlight();
void DrawDeathTexts();
void DrawSurvivalRecords();
void DrawHUD();
void DrawDevOverlay();
void DrawDialogWindow();
void DrawCharacterScreen();
void DrawShop();
void DrawPauseMenu();

// The camera bounds, the in-game frame and its clocks are built.
#include "game/PlayerControl.h"
#include "shell/GameFrame.h"

// Every stand-in back to its value at program start.
void ResetPending();
