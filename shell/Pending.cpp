#include "shell/Pending.h"

bool DevInfo = false;
bool DevCollisions = false;
std::array<TRainDrop, 32> RainDrops;
bool RainOn = false;
int RainIntensity = 0;
int RainSpawnTicks = 0;
bool DayNightOn = true;
int LightPhase = 3;
int Darkness = 0;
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
long double ZoomMax = 1.0L;
bool MessageBoxOpen = false;
std::string MessageTitle;
std::string MessageText;
bool RecordNameEntry = false;
std::string PlayerName;
std::uint8_t Difficulty = 1;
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
int SurvivalTicks = 0;
int WaveSeconds = 0;
int SurvivedSeconds = 0;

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

void UpdateRain(int) {}

void CheckTriggers() {}

void RunScriptCommand(const std::string&, const std::string&, int) {}

void RestockShop() {}

void SaveGame() {}

void LoadRecords(const std::string&) {}

void ShowMessageBox(const std::string&, const std::string&) {}

void ResetPlayer() {}

void LoadGame(const std::string&) {}

void DrawGameFrame() {}

void DrawCredits() {}

void DrawFileSelect() {}

void DrawOptions() {}

void ResetPending() {
    FreeConsole();
    DevInfo = false;
    DevCollisions = false;
    RainDrops = {};
    RainOn = false;
    RainIntensity = 0;
    RainSpawnTicks = 0;
    DayNightOn = true;
    LightPhase = 3;
    Darkness = 0;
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
    ZoomMax = 1.0L;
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
    SurvivalTicks = 0;
    WaveSeconds = 0;
    SurvivedSeconds = 0;
}
