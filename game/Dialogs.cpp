#include "game/Dialogs.h"

#include "character/Inventory.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/MapLoader.h"
#include "game/Script.h"
#include "platform/system/Files.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "shell/Screens.h"
#include "world/NPCs.h"
#include "world/World.h"

#include <vector>

bool MessageBoxOpen = false;
std::string MessageTitle;
std::string MessageText;

bool DialogOpen = false;
std::array<std::string, kDialogWindowLines> DialogLines;
std::string DialogNext;
std::string DialogFace;
bool QuestDone = true;
int QuestStage = 0;
std::string QuestTitle;
std::string QuestText;
bool TradingEnabled = true;

// The one box for errors and story messages: heard, logged and kept in the console, then shown
// by the error box of whatever screen is up until its OK. A second message replaces the first.
void ShowMessageBox(const std::string& title, const std::string& text) {
    PlaySound("Error");
    MessageBoxOpen = true;
    MessageTitle = title.substr(0, kMaxShownTextLength);
    MessageText = text.substr(0, kMaxShownTextLength);
    WriteLog(title + " " + text, true);
    AddConsoleLine("**ERROR**");
    AddConsoleLine(title);
    AddConsoleLine(text);
}

namespace {

const std::string kQuote = "\"";
constexpr std::size_t kDialogFileLines = 18;
// The OK button's area, edges included, and the ticks the cursor must rest on it.
constexpr int kOkLeft = 373;
constexpr int kOkRight = 426;
constexpr int kOkTop = 362;
constexpr int kOkBottom = 388;
constexpr int kOkDelay = 15;

std::string DialogPath(const std::string& name) {
    return "Maps\\" + CurrentMap + "\\Dialogs\\" + name + ".txt";
}

bool KnownFace(const std::string& face) {
    const std::string lower = plat::LowerCase(face);
    return lower == "barney" || lower == "raider" || lower == "soldier" || lower == "player";
}

// A face the game has no picture for is shown once, then the player's own face stands in.
void DrawFace() {
    if (!KnownFace(DialogFace)) {
        ShowMessageBox("Incorrect face identificator!", kQuote + DialogFace + kQuote);
        DialogFace = "player";
        return;
    }
    DrawImage(FindImage(1, DialogFace + "Face"), 227, 205, 0, 1.0L);
}

bool CursorOnOk() {
    return MousePos.X >= kOkLeft && MousePos.X <= kOkRight && MousePos.Y >= kOkTop && MousePos.Y <= kOkBottom;
}

// A script named by a dialog file runs like one a script loads; its trouble is the file's.
void RunFollowUpScript(const std::string& name) {
    if (!IsPlainScriptName(name)) {
        ShowMessageBox("Script error!", kQuote + "$" + name + kQuote);
        return;
    }
    try {
        RunScriptFile(name);
    } catch (const std::exception&) {
        ShowMessageBox("Script error!", kQuote + "$" + name + kQuote);
    }
}

void FollowUp(const std::string& next) {
    if (next.empty()) return;
    if (next == "gameend") {
        ++ScriptLevelChanges;
        ReturnToMenu();
    } else if (next[0] == '$') {
        RunFollowUpScript(next.substr(1));
    } else {
        LoadDialog(next);
    }
}

void CloseOnOk() {
    UIClickDelay = 0;
    PlaySound("click");
    HoveredNpc = 0;
    DialogOpen = false;
    const std::string next = DialogNext;
    FollowUp(next);
}

} // namespace

void TalkToNpc(int npc) {
    if (npc < 1 || npc > kMaxNPCs) return;
    const std::string& kind = NPCKind[static_cast<std::size_t>(npc)];
    std::string name;
    if (kind == "barney") {
        if (QuestDone) {
            QuestStage = plat::AddWrap(QuestStage, 1);
            QuestDone = false;
            name = "BarneyQuest" + plat::IntToStr(QuestStage);
        } else {
            name = "BarneyQuestWait" + plat::IntToStr(QuestStage);
        }
    } else if (kind == "raider") {
        // Drawn whether or not the raider then trades.
        name = "Raider" + plat::IntToStr(plat::Random(4));
    }
    if (TradingEnabled && kind == "raider") {
        TradeOpen = true;
        UIClickDelay = 0;
        return;
    }
    LoadDialog(name);
}

// The lines the dialog uses are read and checked before the window opens, so a short file
// never shows a half-filled dialog; what follows them is never read, and each line is kept to
// what the window shows (a name on line 16 that long names no file either way).
void LoadDialog(const std::string& name) {
    const std::string relative = DialogPath(name);
    if (!IsPlainScriptName(name)) {
        ShowMessageBox("Script error!", kQuote + name + kQuote);
        return;
    }
    const std::string path = GamePath + relative;
    if (!plat::FileExists(path)) {
        ShowMessageBox("Dialog file not found!", relative);
        return;
    }
    std::vector<std::string> lines;
    try {
        lines = plat::LoadTextLines(path, kDialogFileLines, kMaxShownTextLength);
    } catch (const plat::EInOutError&) {
        lines.clear();
    }
    if (lines.size() < kDialogFileLines) {
        ShowMessageBox("Dialog file damaged!", kQuote + relative + kQuote);
        return;
    }
    DialogOpen = true;
    for (int i = 0; i < kDialogWindowLines; ++i)
        DialogLines[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(i)];
    if (!lines[12].empty()) {
        QuestTitle = lines[12];
        QuestText = lines[13];
    }
    DialogNext = lines[15];
    DialogFace = lines[17];
    AddConsoleLine("Dialog " + kQuote + relative + kQuote + " loaded succesfully.");
}

void DrawDialogWindow() {
    DrawPatternGrid(FindImage(1, "DialogWindow"), 2, 216, 177, 255, 1.0L);
    DrawFace();
    DrawText("OK", 398, 366, kBlack, kBigFont, true);
    for (int i = 0; i < kDialogWindowLines; ++i)
        DrawText(DialogLines[static_cast<std::size_t>(i)], 316, 217 + 12 * i, kBlack, kSmallFont, false);
    if (!CursorOnOk() || !DialogOpen) return;
    DrawImageAlpha(FindImage(1, "MessageBlend"), 374, 363, 0, 50, 1.0L);
    ++UIClickDelay;
    // The left button whatever the bindings say: the window is clicked, not acted on.
    if (MouseButtonDown(0) && UIClickDelay >= kOkDelay) CloseOnOk();
}

void ResetDialogs() {
    MessageBoxOpen = false;
    MessageTitle.clear();
    MessageText.clear();
    DialogOpen = false;
    DialogLines.fill(std::string());
    DialogNext.clear();
    DialogFace.clear();
    QuestTitle.clear();
    QuestText.clear();
    DialogsLevelReset();
}

void DialogsLevelReset() {
    QuestDone = true;
    QuestStage = 0;
    TradingEnabled = true;
}
