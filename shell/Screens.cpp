#include "shell/Screens.h"

#include "character/HoverInfo.h"
#include "character/SaveFile.h"
#include "character/SaveGame.h"
#include "engine/Engine.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Utils.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/Survival.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/system/Files.h"
#include "shell/Boxes.h"
#include "shell/Credits.h"
#include "shell/FileSelect.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/MainMenu.h"
#include "shell/NewGame.h"
#include "shell/Options.h"
#include "world/World.h"

bool Clicked = false;
bool LeftWasDown = false;
int ClickDelay = 0;
bool CampaignMode = false;
bool SurvivalMode = false;
bool CustomMode = false;
bool ContinueMode = false;
bool SurvivalRunning = false;
std::string SelectedName;
std::unique_ptr<plat::TStringList> FileList;
bool MusicAtOptionsEntry = false;
int CreditsOffset = 0;
int FPS = 0;
int FrameCount = 0;
std::string CampaignName = "aircrash";

namespace {

// A save whose file name could not have been made by the game cannot be loaded through it.
void DropUnloadableSaves(plat::TStringList& list) {
    for (int i = list.Count() - 1; i >= 0; --i)
        if (!IsSaveName(ShownFileName(list[i]))) list.Delete(i);
}

void StartByMode() {
    if (CampaignMode) {
        LoadMapOrReturnToMenu("Campaign\\" + CampaignName);
    } else if (SurvivalMode && !CampaignMode && !CustomMode) {
        LoadMapOrReturnToMenu("Survive\\" + SelectedName);
        LoadRecords(RecordsPath());
    } else if (CustomMode) {
        const std::string folder = GamePath + "Maps\\CustomScenarious\\";
        const std::string scenario = folder + SelectedName + ".txt";
        // The name may come from a save: it must not reach outside the scenario folder.
        const std::string safeScenario = plat::SafeJoin(folder, SelectedName + ".txt");
        if (!plat::FileExists(safeScenario)) {
            ShowMessageBox("File not found!", "\"" + scenario + "\"");
            ReturnToMenu();
            return;
        }
        LoadNamedMapOrReturnToMenu("CustomScenarious\\", safeScenario, scenario);
    }
    // The new character comes after the map, so whatever the map load does sees the old one;
    // the map load's autosave held that old character, so the new one is saved over it.
    ResetPlayer();
    if ((CampaignMode || CustomMode) && !PlayerName.empty()) SaveGame();
}

} // namespace

void EnterMainMenu() {
    NameEntryOpen = false;
    PlayerName.clear();
    CampaignMode = false;
    SurvivalMode = false;
    CustomMode = false;
    ContinueMode = false;
    RecordNameEntry = false;
    ClickDelay = 0;
    TypedText.clear();
    SurvivalRunning = false;
    StopMapSound();
    // Once the options screen was entered with music on, coming back from a game or the
    // credits leaves their music playing.
    if (PlayMusic && PlayMusic != MusicAtOptionsEntry) {
        StopMusic();
        PlayMusicFile("Music\\Menu.mic");
    }
}

void StartGame() {
    StopMusic();
    PlayMusicFile("Music\\Game.mic");
    HoverInfo->Clear();
    if (ContinueMode) {
        LoadGame(SelectedName);
        return;
    }
    StartByMode();
}

void LeaveGame() {
    SurvivalTicks = 0;
    WaveSeconds = 0;
    SurvivedSeconds = 0;
    PauseMenuOpen = false;
    CancelPendingScripts();
    StopSound("Rain");
    // A map load keeps the fog and the day's direction for the next map; a new game must not
    // find them from this one.
    ResetWeather();
    // Emptied, never freed: a return to the menu from inside a tick must leave the later
    // steps of that tick a list to write to.
    HoverInfo->Clear();
}

void EnterCredits() {
    StopMusic();
    PlayMusicFile("Music\\Authors.mic");
    CreditsOffset = 0;
}

void EnterNewGame() {
    ContinueMode = false;
}

void EnterFileSelect() {
    FileList = std::make_unique<plat::TStringList>();
    if (SurvivalMode) FindFiles(GamePath + "Maps\\Survive\\", "*.map", false, *FileList);
    if (CustomMode) FindFiles(GamePath + "Maps\\CustomScenarious\\", "*.txt", false, *FileList);
    if (ContinueMode) {
        FindFiles(GamePath + "Save\\", "*.sav", false, *FileList);
        DropUnloadableSaves(*FileList);
    }
    ScrollTop = 0;
    SelectedRow = 0;
    // An empty folder keeps the name chosen before.
    if (FileList->Count() > 0) SelectedName = ShownFileName((*FileList)[0]);
}

void LeaveFileSelect() {
    FileList.reset();
}

void EnterOptions() {
    MusicSwitched = false;
    MusicAtOptionsEntry = PlayMusic;
}

// The default-controls prompt shares the message box's flag.
void LeaveOptions() {
    MessageBoxOpen = false;
}

void LeaveScreen() {
    switch (TheMainForm().CurrentScreen) {
    case kScreenGame:
        LeaveGame();
        break;
    case kScreenFileSelect:
        LeaveFileSelect();
        break;
    case kScreenOptions:
        LeaveOptions();
        break;
    default:
        break;
    }
}

void SetScreen(std::uint8_t screen) {
    LeaveScreen();
    TheMainForm().CurrentScreen = screen;
    switch (screen) {
    case kScreenMainMenu:
        EnterMainMenu();
        break;
    case kScreenGame:
        StartGame();
        break;
    case kScreenCredits:
        EnterCredits();
        break;
    case kScreenNewGame:
        EnterNewGame();
        break;
    case kScreenFileSelect:
        EnterFileSelect();
        break;
    case kScreenOptions:
        EnterOptions();
        break;
    default:
        break;
    }
}

void ReturnToMenu() {
    ResetWorld();
    KeyCaptureOn = false;
    KeyCaptureStep = 0;
    PlayerName.clear();
    SetScreen(kScreenMainMenu);
}

void RunScreenTick() {
    switch (TheMainForm().CurrentScreen) {
    case kScreenMainMenu:
        DrawMainMenu();
        break;
    case kScreenGame:
        DrawGameFrame();
        break;
    case kScreenCredits:
        DrawCredits();
        break;
    case kScreenNewGame:
        DrawNewGameMenu();
        break;
    case kScreenFileSelect:
        DrawFileSelect();
        break;
    case kScreenOptions:
        DrawOptions();
        break;
    default:
        break;
    }
}

void ResetScreens() {
    Clicked = false;
    LeftWasDown = false;
    ClickDelay = 0;
    CampaignMode = false;
    SurvivalMode = false;
    CustomMode = false;
    ContinueMode = false;
    SurvivalRunning = false;
    SelectedName.clear();
    FileList.reset();
    MusicAtOptionsEntry = false;
    CreditsOffset = 0;
    FPS = 0;
    FrameCount = 0;
    CampaignName = "aircrash";
}
