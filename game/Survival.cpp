#include "game/Survival.h"

#include "character/Inventory.h"
#include "character/SaveGame.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/MapLoader.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/system/Files.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "shell/Boxes.h"
#include "shell/GameFrame.h"
#include "shell/Screens.h"
#include "world/World.h"

TRecordsTable RecordsTable;
bool RecordNameEntry = false;
int NewRecordPos = 1;

namespace {

constexpr plat::TColor kPanelFill = 0x8D776B;
constexpr plat::TColor kPanelEdge = 0x408000;
constexpr plat::TColor kButtonText = 185;
constexpr plat::TColor kHoverText = 240;
constexpr int kButtonClickDelay = 10;
constexpr const char* kEmptyRow = "<empty>";
constexpr const char* kUnnamedRecord = "--YOUR NAME--";

void EmptyTable() {
    for (int row = 1; row <= kRecordRows; ++row) RecordsTable[row] = TRecordEntry{kEmptyRow, 0};
}

void Panel(int x, int y, int w, int h) {
    const plat::TRect box = ScaledBounds(x, y, w, h, 1.0L);
    PowerDraw->FillRect(box, kPanelFill, kEffectAdd);
    PowerDraw->WireRect(box, kPanelEdge, kEffectAdd);
}

// The row the new time takes: the best one it strictly beats, 0 for none.
int BeatenRow() {
    int found = 0;
    for (int row = kRecordRows; row >= 1; --row)
        if (SurvivedSeconds > RecordsTable[row].Seconds) found = row;
    return found;
}

// Counted the way the game counts: a held key and Backspace act at most every fifth tick,
// Enter on the ticks where the counter stands at 3 to 5. A key that goes down is typed at once,
// so a quick press between two repeats is not lost.
void RecordNameKeys() {
    const std::string pressed = ReadPressedChar();
    if (IsKeyDown("Backspace") && UIClickDelay > 4) {
        UIClickDelay = 0;
        PlaySound("click");
        if (!TypedText.empty()) TypedText.pop_back();
    }
    if (IsKeyDown("Enter") && UIClickDelay > 2) {
        UIClickDelay = 0;
        PlaySound("click");
        RecordsTable[NewRecordPos] = TRecordEntry{TypedText.substr(0, kRecordNameLength), SurvivedSeconds};
        RecordNameEntry = false;
        // The name is the record's last change: kept at once, so quitting now loses nothing.
        SaveRecords(RecordsPath());
    }
    if ((!pressed.empty() && RecordNameEntry) || UIClickDelay > 4) {
        UIClickDelay = 0;
        const std::string typed = ReadNameChar(pressed);
        if (typed.size() == 1 && TypedText.size() < kRecordNameLength) TypedText += typed;
    }
}

// A button of the survival screen: drawn, highlighted under the cursor (its label's box,
// edges included), and pressed by the held button once the menus' counter is past 10.
bool RecordsButton(const std::string& label, int top) {
    const int w = PowerFontBold ? PowerFontBold->TextWidth(label) : 0;
    const int h = PowerFontBold ? PowerFontBold->TextHeight(label) : 0;
    Panel(397 - w / 2, top - 5, w + 8, h + 10);
    DrawText(label, 400, top, kButtonText, kBigFont, true);
    const int left = (800 - w) / 2;
    const bool hovered =
        left <= MousePos.X && MousePos.X <= left + w && top <= MousePos.Y && MousePos.Y <= top + h;
    if (!hovered) return false;
    DrawText(label, 398, top - 2, kHoverText, kBigFont, true);
    if (!MouseButtonDown(0) || ClickDelay <= kButtonClickDelay) return false;
    ClickDelay = 0;
    PlaySound("click");
    return true;
}

void Restart() {
    RecordNameEntry = false;
    SurvivalTicks = 0;
    WaveSeconds = 0;
    SurvivedSeconds = 0;
    SaveRecords(RecordsPath());
    LoadMapOrReturnToMenu("Survive\\" + SelectedName);
    ResetPlayer();
}

void RecordsButtons() {
    if (Player.Active) {
        if (RecordsButton("START", 470)) SurvivalRunning = true;
        return;
    }
    if (RecordsButton("EXIT", 470)) {
        SaveRecords(RecordsPath());
        ReturnToMenu();
        return;
    }
    if (RecordsButton("RESTART", 500)) Restart();
}

} // namespace

std::string RecordTime(int seconds) {
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string RecordsPath() {
    return plat::SafeJoin(GamePath + "Maps\\Survive\\Records\\", SelectedName + ".rec");
}

// The table is the file's first 100 bytes, and nothing after them is read.
void LoadRecords(const std::string& path) {
    plat::TBytes bytes;
    if (!plat::ReadFileHead(path, kRecordFileSize, bytes)) {
        EmptyTable();
        AddConsoleLine("No records list found for this game.");
        return;
    }
    try {
        RecordsTable = ReadRecordFile(bytes);
        AddConsoleLine("Records list for this map has been loaded.");
    } catch (const plat::EInOutError&) {
        // A damaged table is replaced on the next save rather than stopping the game.
        EmptyTable();
        AddConsoleLine("Records list is damaged, a new one is started: \"" + path + "\"");
    }
}

void SaveRecords(const std::string& path) {
    try {
        if (path.empty()) throw plat::EInOutError("Access denied");
        plat::ForceDirectories(GamePath + "Maps\\Survive\\Records\\");
        plat::ReplaceRecordFile(path, WriteRecordFile(RecordsTable));
        AddConsoleLine("Records list has been saved.");
    } catch (const plat::EInOutError&) {
        AddConsoleLine("Error saving records list! \"" + path + "\"");
        WriteLog("Error saving records list! \"" + path + "\"", true);
    }
}

void InsertRecord() {
    const int row = BeatenRow();
    if (row == 0) return;
    RecordNameEntry = true;
    NewRecordPos = row;
    for (int i = kRecordRows; i > NewRecordPos; --i) RecordsTable[i] = RecordsTable[i - 1];
    RecordsTable[NewRecordPos] = TRecordEntry{kUnnamedRecord, SurvivedSeconds};
}

void DrawRecordNameEntry() {
    DrawText("You set a new record! Please enter your name.", 400, 380, kHoverText, kBigFont, true);
    Panel(200, 400, 400, 50);
    RecordNameKeys();
    DrawText(TypedText + "_", 400, 413, kBlack, kBigFont, true);
    ++UIClickDelay;
}

void DrawSurvivalRecords() {
    if (!PowerDraw) return;
    Panel(200, 150, 400, 150);
    if (RecordNameEntry) DrawRecordNameEntry();
    for (int row = 1; row <= kRecordRows; ++row) {
        DrawText(RecordsTable[row].Name, 210, 155 + 20 * row, kBlack, kBigFont, false);
        DrawText(RecordTime(RecordsTable[row].Seconds), 540, 155 + 20 * row, kBlack, kBigFont, false);
    }
    RecordsButtons();
    ++ClickDelay;
}

void ResetSurvival() {
    RecordsTable = TRecordsTable();
    RecordNameEntry = false;
    NewRecordPos = 1;
}
