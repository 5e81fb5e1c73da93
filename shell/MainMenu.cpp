#include "shell/MainMenu.h"

#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "engine/Widgets.h"
#include "shell/Pending.h"
#include "shell/Screens.h"

namespace {

void DrawMenuBackground() {
    DrawPatternGrid(FindImage(1, "MenuBack"), 5, 0, 0, 0, 1.0L);
    DrawMenuSmoke();
    DrawImage(FindImage(1, "MainMenu"), 310, 293, 0, 1.0L);
}

void DrawMenuFrame() {
    DrawMenuBackground();
    DrawMainMenuButtons();
    ++ClickDelay;
    DrawErrorBox();
    KeepMusicPlaying();
    DrawCursor();
}

} // namespace

// The loading frames are whole frames of their own, begun and presented inside the menu's.
void DrawMainMenu() {
    BeginFrame(0x554740);
    if (LoadingScreenOn) {
        DrawLoadingScreen();
        if (GraphicsLoadPending) LoadGraphPacks();
    } else {
        DrawMenuFrame();
    }
    if (Console) Console->Draw(*PowerDraw);
    EndFrame();
}
