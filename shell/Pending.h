// What the screens and the main loop call in the parts of the game still to be written: the
// console, the world, the maps, the character, the boxes and the screens after the main
// menu. Each is an empty step or a plain flag until its own unit replaces it here.
#pragma once

#include "platform/system/StringList.h"

#include <memory>
#include <string>

namespace plat {
class TPowerFont;
class TPowerInput;
} // namespace plat

// The drop-down console; its lines are also the game's message log.
class TConsole {
public:
    plat::TStringList Lines;
    void ProcessInput(plat::TPowerInput& input, char toggleKey);
    void Draw();
};
extern TConsole* Console;
void CreateConsole(plat::TPowerFont* font);
void FreeConsole();
extern bool DevInfo;

// The world and the player.
struct TPlayerState {
    bool Active = true;
};
extern TPlayerState Player;
void ResetWorld();

// Maps, scripts, dialogs and the survival records.
void LoadMap(const std::string& name);
void LoadRecords(const std::string& path);
void ShowMessageBox(const std::string& title, const std::string& text);
extern bool MessageBoxOpen;
extern bool RecordNameEntry;

// The character and its windows.
extern std::string PlayerName;
void ResetPlayer();
void LoadGame(const std::string& name);
extern bool GameMenuOpen;
extern bool TradeOpen;
extern std::unique_ptr<plat::TStringList> HoverInfo;

// The shell's own boxes, the in-game frame and the screens after the main menu.
extern bool PauseMenuOpen;
extern bool NameEntryOpen;
extern std::string TypedText;
extern bool KeyCaptureOn;
extern int KeyCaptureStep;
extern bool MusicSwitched;
extern int ScrollTop;
extern int SelectedRow;
extern int SurvivalTicks;
extern int WaveSeconds;
extern int SurvivedSeconds;
void DrawErrorBox();
void KeepMusicPlaying();
void DrawMainMenuButtons();
void DrawGameFrame();
void DrawCredits();
void DrawNewGameMenu();
void DrawFileSelect();
void DrawOptions();

// Every stand-in back to its value at program start.
void ResetPending();
