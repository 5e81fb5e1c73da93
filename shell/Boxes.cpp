#include "shell/Boxes.h"

#include "character/Inventory.h"
#include "character/SaveFile.h"
#include "character/SaveGame.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "shell/Screens.h"

bool NameEntryOpen = false;
std::string TypedText;

namespace {

constexpr plat::TColor kBoxFill = 0x8D776B;
constexpr plat::TColor kBoxEdge = 0x443933;
constexpr plat::TColor kFieldEdge = 0x408000;
constexpr int kBoxOpaque = 1;

// A button of a box: its hit zone (all edges inside) and where its highlight goes.
struct TBoxButton {
    plat::TRect Zone;
    int HighlightX;
};
constexpr TBoxButton kYesButton{{316, 308, 369, 333}, 316};
constexpr TBoxButton kNoButton{{428, 308, 481, 333}, 428};
constexpr TBoxButton kOkButton{{372, 308, 425, 333}, 373};
constexpr int kHighlightY = 307;
constexpr int kHighlightAlpha = 50;

void WireRect(const plat::TRect& rect, plat::TColor color) {
    PowerDraw->WireRect4(rect, color, color, color, color, kEffectAdd);
}

void DrawNameBox() {
    const plat::TRect box = plat::Bounds(180, 190, 440, 220);
    PowerDraw->FillRect(box, kBoxFill, kBoxOpaque);
    WireRect(box, kBoxEdge);
    DrawText("Please input your character name,", 400, 210, kBlack, kBigFont, true);
    DrawText("it will be also your savegame filename.", 400, 230, kBlack, kBigFont, true);
    DrawText("When done press \"Enter\" to continue.", 400, 280, kBlack, kBigFont, true);
    const plat::TRect field = plat::Bounds(200, 340, 400, 50);
    PowerDraw->FillRect(field, kBoxFill, kEffectAdd);
    WireRect(field, kFieldEdge);
}

bool AllBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The first read only asks whether a key types; the second takes the character, so each
// typed character clicks twice.
void TypeCharacter(const std::string& pressed) {
    if (ReadNameChar(pressed).empty() || TypedText.size() >= kMaxTypedText) return;
    const std::string typed = ReadNameChar(pressed);
    if (typed.size() == 1 && IsSaveNameChar(typed[0])) TypedText += typed;
}

void NameEntryKeys() {
    // A key that goes down is typed at once: a quick press between two repeats of the count
    // would be lost. A key held down still repeats every fifth tick.
    const std::string pressed = ReadPressedChar();
    if (IsKeyDown("Backspace") && UIClickDelay > 4) {
        UIClickDelay = 0;
        PlaySound("click");
        if (!TypedText.empty()) TypedText.pop_back();
    }
    if (IsKeyDown("Enter") && UIClickDelay > 2) {
        UIClickDelay = 0;
        PlaySound("click");
        PlayerName = AllBlank(TypedText) ? std::string("Player") : TypedText;
        NameEntryOpen = false;
    }
    if ((!pressed.empty() && NameEntryOpen) || UIClickDelay > 4) {
        UIClickDelay = 0;
        TypeCharacter(pressed);
    }
}

// Over its button a box counts the ticks, and a click closes the box; the caller acts on it.
bool BoxButtonClicked(const TBoxButton& button) {
    if (!plat::PointInRect(MousePos, button.Zone)) return false;
    DrawImageAlpha(FindImage(kTableMain, "MessageBlend"), button.HighlightX, kHighlightY, 0, kHighlightAlpha,
                   1.0L);
    ++UIClickDelay;
    if (!Clicked) return false;
    PlaySound("click");
    MessageBoxOpen = false;
    ClickDelay = 0;
    return true;
}

// Assigned through std::string: GCC 12 sees a false overlap in assigning a literal here.
void SetDefaultControls() {
    KeyLeft = std::string("a");
    KeyRight = std::string("d");
    KeyForward = std::string("w");
    KeyBackward = std::string("s");
    KeyRun = std::string("Left Shift");
    KeyGameMenu = std::string("space");
    KeyChangeSkill = std::string("q");
    KeyReload = std::string("r");
}

} // namespace

std::string NameFileStem(const std::string& name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

void DrawPlayerNameEntry() {
    DrawNameBox();
    NameEntryKeys();
    DrawText(TypedText + "_", 400, 353, kBlack, kBigFont, true);
    ++UIClickDelay;
}

void DrawControlsPrompt() {
    MousePos = MoveCursor(MousePos);
    if (!MessageBoxOpen) return;
    DrawImage(FindImage(kTableMain, "Prompt"), 275, 238, 0, 1.0L);
    DrawText("Yes", 344, 310, kBlack, kBigFont, true);
    DrawText("No", 454, 310, kBlack, kBigFont, true);
    DrawText("Do you want to set default controls?", 400, 280, kBlack, kSmallFont, true);
    if (BoxButtonClicked(kYesButton)) SetDefaultControls();
    if (MessageBoxOpen) BoxButtonClicked(kNoButton);
}

void DrawErrorBox() {
    MousePos = MoveCursor(MousePos);
    if (!MessageBoxOpen) return;
    DrawImage(FindImage(kTableMain, "ErrorMessage"), 275, 238, 0, 1.0L);
    DrawText("OK", 398, 310, kBlack, kBigFont, true);
    DrawText(MessageTitle, 400, 269, kBlack, kSmallFont, true);
    DrawText(MessageText, 400, 288, kBlack, kSmallFont, true);
    BoxButtonClicked(kOkButton);
}

void ResetBoxes() {
    NameEntryOpen = false;
    TypedText.clear();
}
