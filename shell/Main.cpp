#include "shell/Main.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/QuestItems.h"
#include "character/SaveGame.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "console/Commands.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/TickTiming.h"
#include "engine/Utils.h"
#include "engine/Widgets.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/PlayerFire.h"
#include "game/Script.h"
#include "game/Survival.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/system/Rtl.h"
#include "shell/Boxes.h"
#include "shell/FileSelect.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Options.h"
#include "shell/Screens.h"
#include "shell/Startup.h"
#include "world/GroundItems.h"
#include "world/MapObjects.h"
#include "world/NPCs.h"
#include "world/Player.h"
#include "world/Shots.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

void ClampMousePos() {
    MousePos.X = std::clamp(MousePos.X, 0, std::max(MainForm->ClientWidth - 1, 0));
    MousePos.Y = std::clamp(MousePos.Y, 0, std::max(MainForm->ClientHeight - 1, 0));
}

// A click is a release seen between two samples, one sample a tick: a press and release
// between two ticks is never seen.
void DetectClick() {
    const bool leftDown = MouseButtonDown(0);
    if (!leftDown && LeftWasDown) Clicked = true;
    LeftWasDown = leftDown;
}

namespace {

bool GameIsLive() {
    return CampaignMode || SurvivalMode || CustomMode;
}

void EscapePressed() {
    if (!GameIsLive() || !Player.Active || (SurvivalMode && !SurvivalRunning)) {
        ReturnToMenu();
    } else if (GameMenuOpen) {
        GameMenuOpen = false;
    } else if (TradeOpen) {
        TradeOpen = false;
    } else {
        PauseMenuOpen = !PauseMenuOpen;
    }
}

// A map that names a missing sound is a broken map: its box, then back to the menu.
void MapSoundFileMissing(const std::string& title, const std::string& text) {
    ShowMessageBox(title, text);
    ReturnToMenu();
}

void CloseTick() {
    if (DevInfo) ++FrameCount;
    Clicked = false;
}

void CopyConsoleIntoLog() {
    WriteLog("Closeing programm", true);
    WriteLog("-----Console log-----", true);
    if (Console) {
        const int count = Console->Lines.Count();
        for (int i = 0; i < count; ++i) WriteLog(Console->Lines[i], true);
    }
    FreeConsole();
    WriteLog("---------------------", true);
}

} // namespace

TMainForm::TMainForm() {
    Caption = "Zentharo";
    Color = 0;
    Borderless = true;
    PowerDraw.Hardware = true;
    PowerDraw.Width = 800;
    PowerDraw.Height = 600;
    PowerDraw.BitDepth = plat::TBitDepth::bd32;
    PowerDraw.BackBufferCount = 1;
    PowerDraw.RefreshRate = 0;
    PowerDraw.Windowed = true;
    PowerDraw.VSync = false;
    PowerDraw.Antialias = true;
    PowerDraw.Dithering = true;
    PowerTimer.FPS = 33;
    PowerTimer.OnProcess = [this] { PowerTimerProcess(); };
    DXWaveList.DXSound = &DXSound;
    if (DXSound.AutoInitialize) DXSound.Initialize();
    PowerInput.DoMouse = true;
    FPSTimer.Enabled = false;
    FPSTimer.Interval = 1000;
    FPSTimer.OnTimer = [this] { FPSTimerTimer(); };
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnKeyDown = [this](int key, plat::TShiftState shift) { FormKeyDown(key, shift); };
}

TMainForm::~TMainForm() {
    PowerInput.Finalize();
    PowerDraw.Finalize();
    DXSound.Finalize();
    if (MainForm == this)
        BindEngine(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr);
}

TMainForm& TheMainForm() {
    return static_cast<TMainForm&>(*MainForm);
}

// A failed start-up only asks the program to end; the menu and the console still come, and
// the end goes through the normal shutdown.
void TMainForm::FormCreate() {
    // Every run starts from a different sequence, and the commands are known before the
    // console that runs them.
    plat::Randomize();
    RegisterConsoleCommands();
    ClearMenuSmoke();
    BindEngine(this, &PowerDraw, &VTDMain, &VTDModels, &VTDObjects, &VTDEffects, &ImageListMain,
               &ImageListModels, &ImageListObjects, &ImageListEffects, &PowerFont, &PowerFontBold,
               &PowerTimer, &DXWaveList, &PowerInput);
    EngineStartup("System\\PDrawEx.dll", "Data\\GraphMain.pak", "Data\\Models.pak", "Data\\MapObjects.pak",
                  "Data\\Effects.pak", "Data\\Sound.pak", "System\\Techno7.fnt", "System\\Techno14.fnt", 800,
                  600, true);
    MapSoundContext = {&CurrentMap, MapSoundFileMissing};
    SetScreen(kScreenMainMenu);
    CreateConsole(&PowerFont);
}

void TMainForm::FormDestroy() {
    WriteConfig();
    CopyConsoleIntoLog();
}

void TMainForm::FormKeyDown(int key, plat::TShiftState) {
    switch (key) {
    case kVirtualKeyF1:
        TakeScreenshot();
        break;
    case kVirtualKeySpace:
        if ((CampaignMode || CustomMode) && !Player.Active) {
            LoadGame(PlayerName);
            GameMenuKeyHeld = true;
        }
        break;
    case kVirtualKeyEscape:
        EscapePressed();
        break;
    default:
        break;
    }
}

void TMainForm::PowerTimerProcess() {
    MarkTickStart();
    StartScriptTick();
    PowerInput.Update();
    if (Console) Console->ProcessInput(PowerInput, "`");
    ClampMousePos();
    DetectClick();
    // A screen tick that raised still closes the tick: a click left standing would be taken
    // again by the next tick. The failure itself goes on to the application's report.
    try {
        RunScreenTick();
    } catch (...) {
        CloseTick();
        throw;
    }
    CloseTick();
}

void TMainForm::FPSTimerTimer() {
    FPS = FrameCount;
    FrameCount = 0;
}

// Every unit in one list. The engine's bindings to the form's components come and go with the
// form, and the program folder a launcher or test chose is theirs: both stay.
void ResetProgramState() {
    ResetEngine();
    ResetSettings();
    ResetImageCatalog();
    ResetWidgets();
    ResetMusic();
    ResetDraw();
    ResetInput();
    ResetServices();
    ResetTickTiming();
    FreeConsole();
    ResetScreens();
    ResetBoxes();
    ResetGameFrame();
    ResetHud();
    ResetFileSelect();
    ResetOptions();
    ResetWorldState();
    ResetPlayerState();
    ResetShots();
    ResetMapObjects();
    ResetGroundItems();
    ResetNPCs();
    ResetMapLoader();
    ResetPlayerControl();
    ResetScript();
    ResetPlayerFire();
    ResetTriggers();
    ResetDialogs();
    ResetWeather();
    ResetSurvival();
    ResetCharacterBlock();
    ResetItems();
    ResetSkills();
    ResetSkillTree();
    ResetCharacterScreen();
    ResetSaveGame();
    ResetInventory();
    ResetQuestItems();
    ResetShop();
    ResetTrader();
    ResetHoverInfo();
}

int ProgramMain() {
    // ZEN_TICK_TIMING=1: a line a tick on stderr with the time from its start to its present,
    // and the CPU time a second, for measuring the program in play (bench/program_fight_xvfb.sh).
    if (const char* timing = std::getenv("ZEN_TICK_TIMING"); timing && *timing) StartTickTiming(&std::cerr);
    plat::Application.Initialize();
    plat::Application.Title = "Zentharo";
    TMainForm form;
    plat::Application.CreateForm(form);
    // A failed start-up never lets the timer run. The program still ends through its shutdown,
    // and its exit status tells a launcher that it could not start.
    const bool started = form.PowerTimer.MayProcess;
    plat::Application.Run();
    EndTickTiming();
    return started ? 0 : 1;
}
