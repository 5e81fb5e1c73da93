#include "shell/Pending.h"

#include "character/RoleSystem.h"

bool DevInfo = false;
bool DevCollisions = false;
std::array<TScriptTimer, 11> ScriptTimers;
bool OnZeroEnemies = false;
std::string OnZeroEnemiesCmd;
int RespawnPeriod = 0;
int RespawnKind = 0;
int EnemyLevel = 0;
bool QuestDone = true;
int QuestStage = 0;
bool TradingEnabled = true;
bool NoCamera = false;
bool MessageBoxOpen = false;
std::string MessageTitle;
std::string MessageText;
bool RecordNameEntry = false;
std::string PlayerName;
int UIClickDelay = 0;
bool GameMenuOpen = false;
bool TradeOpen = false;
std::unique_ptr<plat::TStringList> HoverInfo;
bool PauseMenuOpen = false;
bool KeyCaptureOn = false;
int KeyCaptureStep = 0;
bool MusicSwitched = false;
int ScrollTop = 0;
int SelectedRow = 0;

void AddEnemy(int, int, int, int, const std::string&, int) {}

void AddNPC(int, int, const std::string&) {}

void AddAlly(int, int, const std::string&) {}

void MoveNPCs(bool) {}

void MoveAllies(bool) {}

void MoveShellCasings() {}

void MovePlasma() {}

void MoveBloodLabels() {}

void MoveEffects() {}

void MoveGroundItems() {}

void MoveMeat() {}

void MoveCorpses() {}

void MoveBullets() {}

void MoveEnemies() {}

void DrawShellCasings() {}

void DrawBloodLabels() {}

void DrawCorpses() {}

void DrawMeat() {}

void DrawGroundItems() {}

void DrawEnemies() {}

void DrawNPCs() {}

void DrawAllies() {}

void DrawBullets() {}

void DrawPlasma() {}

void DrawEffects() {}

void CheckTriggers() {}

void RunScriptCommand(const std::string&, const std::string&, int) {}

void RestockShop() {}

void DropItem(int, int, int, const std::string&, int) {}

void AwardKill(const std::string&, int) {}

void SaveGame() {}

void LoadRecords(const std::string&) {}

void ShowMessageBox(const std::string&, const std::string&) {}

void ResetPlayer() {}

void LoadGame(const std::string&) {}

void DrawCredits() {}

void DrawFileSelect() {}

void DrawOptions() {}

bool Immortal = false;
bool AllSkills = false;
bool DialogOpen = false;
int QuickSkillA = 0;
int QuickSkillB = 0;
int HoveredNpc = 0;
int HoveredGroundItem = 0;
bool GroundItemHovered = false;

void AddEffect(const std::string&, int, int) {}

void AddBloodLabel(int, int, int) {}

void AddCorpse(const std::string&, int, int, int, int) {}

void InsertRecord() {}

void TalkToNpc(int) {}

void PickUpGroundItem() {}

void CastActiveSkill() {}

void PlayerFire() {}

void ProcessScriptTimers() {}

void CheckZeroEnemies() {}

void RespawnEnemies() {}

void DrawGroundItemHighlight() {}

void DrawDeathTexts() {}

void DrawSurvivalRecords() {}

void DrawHUD() {}

void DrawDevOverlay() {}

void DrawDialogWindow() {}

void DrawCharacterScreen() {}

void DrawShop() {}

void DrawPauseMenu() {}

void ResetPending() {
    Immortal = false;
    AllSkills = false;
    DialogOpen = false;
    QuickSkillA = QuickSkillB = 0;
    HoveredNpc = HoveredGroundItem = 0;
    GroundItemHovered = false;
    FreeConsole();
    DevInfo = false;
    DevCollisions = false;
    ScriptTimers = {};
    OnZeroEnemies = false;
    OnZeroEnemiesCmd.clear();
    RespawnPeriod = 0;
    RespawnKind = 0;
    EnemyLevel = 0;
    QuestDone = true;
    QuestStage = 0;
    TradingEnabled = true;
    NoCamera = false;
    ResetPlayerControl();
    MessageBoxOpen = false;
    MessageTitle.clear();
    MessageText.clear();
    RecordNameEntry = false;
    PlayerName.clear();
    Difficulty = 1;
    UIClickDelay = 0;
    GameMenuOpen = false;
    TradeOpen = false;
    HoverInfo.reset();
    PauseMenuOpen = false;
    KeyCaptureOn = false;
    KeyCaptureStep = 0;
    MusicSwitched = false;
    ScrollTop = 0;
    SelectedRow = 0;
    ResetGameFrame();
}
