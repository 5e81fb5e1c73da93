#include "shell/NewGame.h"

#include "character/Items.h"
#include "character/SaveGame.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Widgets.h"
#include "shell/Boxes.h"
#include "shell/MainMenu.h"
#include "shell/Screens.h"

#include <cstdint>

namespace {

constexpr int kCampaignTop = 357;
constexpr int kSurviveTop = 386;

struct TDifficultyChoice {
    const char* Text;
    int Y; // of the text, the mark and the zone's top
    std::uint8_t Value;
};

constexpr TDifficultyChoice kDifficultyChoices[] = {
    {"Easy", 430, 0},
    {"Normal", 455, 1},
    {"Difficult", 480, 2},
};
constexpr int kChoiceTextX = 325;
constexpr int kMarkX = 450;
constexpr int kMarkSize = 14;

void DrawTexts() {
    DrawText("CAMPAIGN", kMenuButtonTextX, 361, kBlack, kBigFont, true);
    DrawText("SURVIVE", kMenuButtonTextX, 390, kBlack, kBigFont, true);
    for (const TDifficultyChoice& choice : kDifficultyChoices)
        DrawText(choice.Text, kChoiceTextX, choice.Y, kBlack, kBigFont, false);
    for (const TDifficultyChoice& choice : kDifficultyChoices)
        DrawImage(FindImage(kTableMain, "HighLight"), kMarkX, choice.Y, choice.Value == Difficulty ? 0 : 1,
                  1.0L);
}

void DifficultyChoices() {
    for (const TDifficultyChoice& choice : kDifficultyChoices) {
        const TMenuZone zone{kMarkX, choice.Y, kMarkX + kMarkSize, choice.Y + kMarkSize};
        if (!CursorInZone(zone) || !Clicked || ClickDelay <= kDifficultyClickDelay) continue;
        Difficulty = choice.Value;
        ClickDelay = 0;
        PlaySound("click");
    }
}

// The name comes first: the game starts once the box has closed with one.
void Campaign() {
    if (!CursorInZone({kMenuButtonLeft, kCampaignTop, kMenuButtonRight, kCampaignTop + 25})) return;
    DrawButtonHighlight(kMenuButtonLeft, kCampaignTop);
    if (!MenuButtonClicked()) return;
    CampaignMode = true;
    ClickDelay = 0;
    NameEntryOpen = true;
}

// The map is chosen on the file selection, where the game then waits for START.
void Survive() {
    if (!CursorInZone({kMenuButtonLeft, kSurviveTop, kMenuButtonRight, kSurviveTop + 25})) return;
    DrawButtonHighlight(kMenuButtonLeft, kSurviveTop);
    if (!MenuButtonClicked()) return;
    ClickDelay = 0;
    SurvivalMode = true;
    SurvivalRunning = false;
    SetScreen(kScreenFileSelect);
}

} // namespace

// The screen's own cursor step and the one in DrawCursor move the cursor twice a tick.
void DrawNewGameMenu() {
    BeginFrame(0x0FFFFFFF);
    DrawMenuBackdrop();
    DrawImage(FindImage(kTableMain, "gtselect"), 310, 322, 0, 1.0L);
    MousePos = MoveCursor(MousePos);
    DrawTexts();
    // The tick goes on after the start, on this screen's frame.
    if (!NameEntryOpen && !PlayerName.empty() && CampaignMode) SetScreen(kScreenGame);
    if (NameEntryOpen) {
        DrawPlayerNameEntry();
    } else {
        DifficultyChoices();
        Campaign();
        Survive();
    }
    ++ClickDelay;
    DrawCursor();
    if (Console) Console->Draw(*PowerDraw);
    EndFrame();
}
