#include "shell/Pending.h"

TConsole* Console = nullptr;
bool DevInfo = false;
TPlayerState Player;
bool MessageBoxOpen = false;
bool RecordNameEntry = false;
std::string PlayerName;
bool GameMenuOpen = false;
bool TradeOpen = false;
std::unique_ptr<plat::TStringList> HoverInfo;
bool PauseMenuOpen = false;
bool NameEntryOpen = false;
std::string TypedText;
bool KeyCaptureOn = false;
int KeyCaptureStep = 0;
bool MusicSwitched = false;
int ScrollTop = 0;
int SelectedRow = 0;
int SurvivalTicks = 0;
int WaveSeconds = 0;
int SurvivedSeconds = 0;

void TConsole::ProcessInput(plat::TPowerInput&, char) {}

void TConsole::Draw() {}

void CreateConsole(plat::TPowerFont*) {
    delete Console;
    Console = new TConsole;
}

void FreeConsole() {
    delete Console;
    Console = nullptr;
}

void ResetWorld() {}

void LoadMap(const std::string&) {}

void LoadRecords(const std::string&) {}

void ShowMessageBox(const std::string&, const std::string&) {}

void ResetPlayer() {}

void LoadGame(const std::string&) {}

void DrawErrorBox() {}

void KeepMusicPlaying() {}

void DrawMainMenuButtons() {}

void DrawGameFrame() {}

void DrawCredits() {}

void DrawNewGameMenu() {}

void DrawFileSelect() {}

void DrawOptions() {}

void ResetPending() {
    FreeConsole();
    DevInfo = false;
    Player = TPlayerState();
    MessageBoxOpen = false;
    RecordNameEntry = false;
    PlayerName.clear();
    GameMenuOpen = false;
    TradeOpen = false;
    HoverInfo.reset();
    PauseMenuOpen = false;
    NameEntryOpen = false;
    TypedText.clear();
    KeyCaptureOn = false;
    KeyCaptureStep = 0;
    MusicSwitched = false;
    ScrollTop = 0;
    SelectedRow = 0;
    SurvivalTicks = 0;
    WaveSeconds = 0;
    SurvivedSeconds = 0;
}
