#include "shell/MainMenu.h"

#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Widgets.h"
#include "game/Dialogs.h"
#include "platform/system/Application.h"
#include "shell/Boxes.h"
#include "shell/Screens.h"

namespace {

enum class TAfterClick { GoOn, EndTick };

struct TMainMenuButton {
    const char* Text;
    int TextY;
    int ZoneTop;
    int ZoneBottom;
    int HighlightY;
    bool ResetsClickDelay;
    TAfterClick (*Action)();
};

TAfterClick NewGame() {
    SetScreen(kScreenNewGame);
    return TAfterClick::GoOn;
}

TAfterClick Continue() {
    ContinueMode = true;
    SetScreen(kScreenFileSelect);
    return TAfterClick::GoOn;
}

TAfterClick Options() {
    SetScreen(kScreenOptions);
    return TAfterClick::GoOn;
}

TAfterClick Credits() {
    SetScreen(kScreenCredits);
    return TAfterClick::GoOn;
}

// The browser takes over: the game closes its window and draws nothing more.
TAfterClick WebSite() {
    plat::ShellOpenUrl(kPublisherWebSite);
    MainForm->Close();
    return TAfterClick::EndTick;
}

TAfterClick Quit() {
    MainForm->Close();
    return TAfterClick::GoOn;
}

constexpr TMainMenuButton kMainMenuButtons[] = {
    {"NEW GAME", 331, 328, 354, 328, true, NewGame}, {"CONTINUE", 360, 357, 383, 357, true, Continue},
    {"OPTIONS", 389, 386, 412, 386, true, Options},  {"CREDITS", 418, 415, 441, 415, true, Credits},
    {"WEB SITE", 448, 444, 470, 445, true, WebSite}, {"QUIT", 477, 473, 509, 474, false, Quit},
};

void DrawMenuBackground() {
    DrawMenuBackdrop();
    DrawImage(FindImage(kTableMain, "MainMenu"), 310, 293, 0, 1.0L);
}

void DrawButtonTexts() {
    for (const TMainMenuButton& button : kMainMenuButtons)
        DrawText(button.Text, kMenuButtonTextX, button.TextY, kBlack, kBigFont, true);
}

// Every button is tested, so a click that changes the screen still lets the later ones see
// the cursor; their zones never overlap, so at most one acts.
TAfterClick RunButtons() {
    for (const TMainMenuButton& button : kMainMenuButtons) {
        if (!CursorInZone({kMenuButtonLeft, button.ZoneTop, kMenuButtonRight, button.ZoneBottom})) continue;
        DrawButtonHighlight(kMenuButtonLeft, button.HighlightY);
        if (!MenuButtonClicked()) continue;
        if (button.ResetsClickDelay) ClickDelay = 0;
        if (button.Action() == TAfterClick::EndTick) return TAfterClick::EndTick;
    }
    return TAfterClick::GoOn;
}

// False when a button ended the tick.
bool DrawMenuFrame() {
    DrawMenuBackground();
    DrawButtonTexts();
    // An open message box holds the menu until its OK is clicked.
    if (!MessageBoxOpen && RunButtons() == TAfterClick::EndTick) return false;
    ++ClickDelay;
    DrawErrorBox();
    KeepMusicPlaying();
    DrawCursor();
    return true;
}

} // namespace

bool CursorInZone(const TMenuZone& zone) {
    return MousePos.X >= zone.Left && MousePos.X <= zone.Right && MousePos.Y >= zone.Top &&
           MousePos.Y <= zone.Bottom;
}

void DrawButtonHighlight(int x, int y) {
    DrawImageAlpha(FindImage(kTableMain, "MenuButtonBlend"), x, y, 0, 50, 1.0L);
}

bool MenuButtonClicked() {
    if (!Clicked || ClickDelay < kMenuClickDelay) return false;
    PlaySound("click");
    return true;
}

void DrawMenuBackdrop() {
    DrawPatternGrid(FindImage(kTableMain, "MenuBack"), 5, 0, 0, 0, 1.0L);
    DrawMenuSmoke();
}

// The loading frames are whole frames of their own, begun and presented inside the menu's.
void DrawMainMenu() {
    BeginFrame(0x554740);
    if (LoadingScreenOn) {
        DrawLoadingScreen();
        if (GraphicsLoadPending) LoadGraphPacks();
    } else if (!DrawMenuFrame()) {
        return;
    }
    if (Console) Console->Draw(*PowerDraw);
    EndFrame();
}
