// The six screens of the program and the ways between them, and the state they share.
#pragma once

#include "platform/system/StringList.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr std::uint8_t kScreenMainMenu = 1;
inline constexpr std::uint8_t kScreenGame = 2;
inline constexpr std::uint8_t kScreenCredits = 3;
inline constexpr std::uint8_t kScreenNewGame = 4;
inline constexpr std::uint8_t kScreenFileSelect = 5;
inline constexpr std::uint8_t kScreenOptions = 6;

// True during exactly the one tick in which the left button was released.
extern bool Clicked;
extern bool LeftWasDown;
// The menus' debounce: raised every tick, cleared by an accepted click.
extern int ClickDelay;

extern bool CampaignMode;
extern bool SurvivalMode;
extern bool CustomMode;
extern bool ContinueMode;
extern bool SurvivalRunning;

extern std::string SelectedName;
extern std::unique_ptr<plat::TStringList> FileList;
extern bool MusicAtOptionsEntry;
extern int CreditsOffset;
extern int FPS;
extern int FrameCount;
extern std::string CampaignName;

// Leaves the current screen and enters this one. Called from inside a screen's tick, the
// old tick runs to its end; the new screen's tick starts with the next timer tick.
void SetScreen(std::uint8_t screen);
void LeaveScreen();
// The common road back to the main menu.
void ReturnToMenu();
// The tick of the current screen, which advances and draws it.
void RunScreenTick();

void EnterMainMenu();
void StartGame();
void LeaveGame();
void EnterCredits();
void EnterNewGame();
void EnterFileSelect();
void LeaveFileSelect();
void EnterOptions();
void LeaveOptions();

// The screen state as at program start.
void ResetScreens();
