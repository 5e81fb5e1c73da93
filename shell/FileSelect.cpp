#include "shell/FileSelect.h"

#include "character/SaveGame.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Widgets.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Files.h"

#include "shell/Boxes.h"
#include "shell/MainMenu.h"
#include "shell/Screens.h"
#include <algorithm>

int ScrollTop = 0;
int SelectedRow = 0;

namespace {

constexpr int kRows = 10;
constexpr int kRowsTop = 338;
constexpr int kRowHeight = 10;
constexpr int kArrowLeft = 484;
constexpr int kBarFullHeight = 76;
constexpr int kClicksToAct = 3;
constexpr plat::TColor kHoverFrame = 0xA98C70;
constexpr plat::TColor kSelectionFrame = 0x8D776B;
constexpr int kBarEffect = 1;

bool StrictlyWithin(int v, int low, int high) {
    return low < v && v < high;
}

int Count() {
    return FileList ? FileList->Count() : 0;
}

void DrawScreen() {
    DrawMenuBackdrop();
    DrawImage(FindImage(kTableMain, "gload"), 280, 290, 0, 1.0L);
    DrawImage(FindImage(kTableMain, "strelki"), kArrowLeft, 338, 1, 1.0L);
    DrawImage(FindImage(kTableMain, "strelki"), kArrowLeft, 428, 0, 1.0L);
    DrawText(ContinueMode ? "Select character..." : "Select map...", 298, 319, kBlack, kBigFont, false);
    DrawText("OK", 398, 454, kBlack, kBigFont, true);
}

void Frame(int row, plat::TColor color) {
    PowerDraw->WireRect(ScaledBounds(299, kRowsTop + kRowHeight * row, 185, 12, 1.0L), color, kEffectAdd);
}

// Rows and arrows share the menus' counter, which counts clicks here: the third acts.
bool CountedClick() {
    if (!Clicked) return false;
    ++ClickDelay;
    if (ClickDelay < kClicksToAct) return false;
    ClickDelay = 0;
    PlaySound("click");
    return true;
}

// True when the game starts: the rest of the tick is the cursor and the console.
bool OkButton() {
    if (MousePos.X < 372 || MousePos.X > 425 || MousePos.Y < 450 || MousePos.Y > 475) return false;
    DrawImageAlpha(FindImage(kTableMain, "MessageBlend"), 372, 450, 0, 50, 1.0L);
    if (!Clicked) return false;
    PlaySound("click");
    if (CustomMode) {
        NameEntryOpen = true;
        return false;
    }
    SetScreen(kScreenGame);
    return true;
}

void Choose(int row) {
    SelectedRow = row;
    SelectedName = ShownFileName((*FileList)[SelectedRow + ScrollTop]);
}

void Rows() {
    for (int r = 0; r < kRows && r < Count(); ++r) {
        const int top = kRowsTop + kRowHeight * r;
        DrawText(ShownFileName((*FileList)[ScrollTop + r]), 300, top, kBlack, kSmallFont, false);
        if (!StrictlyWithin(MousePos.X, 300, 498) || !StrictlyWithin(MousePos.Y, top, top + kRowHeight))
            continue;
        Frame(r, kHoverFrame);
        // Every click on a row chooses it, so OK starts what the selection frame shows; the
        // counted click still plays its sound and starts the count again.
        if (!Clicked) continue;
        Choose(r);
        CountedClick();
    }
}

void Arrow(int top, int bottom, int step) {
    if (!StrictlyWithin(MousePos.X, kArrowLeft, 496) || !StrictlyWithin(MousePos.Y, top, bottom)) return;
    if (!CountedClick() || Count() <= kRows) return;
    ScrollTop = std::clamp(ScrollTop + step, 0, Count() - kRows);
}

// One pixel down per entry scrolled and one shorter per entry beyond ten; from 87 entries on
// there is no height left to draw.
void ScrollBar() {
    const bool scrolls = Count() > kRows;
    const int height = scrolls ? 87 - Count() : kBarFullHeight;
    if (height > 0)
        PowerDraw->FillRect(ScaledBounds(kArrowLeft, 352 + (scrolls ? ScrollTop : 0), 14, height, 1.0L),
                            kSelectionFrame, kBarEffect);
    Frame(SelectedRow, kSelectionFrame);
}

// The list, its buttons and the name box; a started game or an empty list skips the rest.
void ListAndButtons() {
    if (Count() == 0) return;
    if (!NameEntryOpen && !PlayerName.empty() && CustomMode) {
        SetScreen(kScreenGame);
        return;
    }
    if (NameEntryOpen) {
        DrawPlayerNameEntry();
        return;
    }
    if (OkButton()) return;
    Rows();
    Arrow(338, 352, -1);
    Arrow(428, 440, 1);
    ScrollBar();
}

} // namespace

std::string ShownFileName(const std::string& path) {
    const std::string name = plat::ExtractFileName(path);
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

void DrawFileSelect() {
    BeginFrame(0x0FFFFFFF);
    DrawScreen();
    MousePos = MoveCursor(MousePos);
    ListAndButtons();
    DrawCursor();
    if (Console) Console->Draw(*PowerDraw);
    EndFrame();
}

void ResetFileSelect() {
    ScrollTop = 0;
    SelectedRow = 0;
}
