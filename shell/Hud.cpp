#include "shell/Hud.h"

#include "character/GameConst.h"
#include "character/SkillTree.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/system/Rtl.h"
#include "shell/GameFrame.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <cmath>
#include <string>

bool PauseMenuOpen = false;
bool DevInfo = false;

namespace {

constexpr int kMainTable = 1;
// Colours are stored with red in the lowest byte.
constexpr plat::TColor kRed = 0x0321AF;
constexpr plat::TColor kAzure = 0xFF8000;
constexpr plat::TColor kYellow = 0x00A8A8;
constexpr plat::TColor kPureRed = 255;
constexpr plat::TColor kTextWhite = 0x0FFFFFFF;
constexpr plat::TColor kSlate = 0x8D776B;
constexpr plat::TColor kGreen = 0x408000;
constexpr plat::TColor kSurvivalText = 0x0D0D8A;
constexpr plat::TColor kMenuWord = 0x71564F;
constexpr plat::TColor kHighlight = 0xA28279;
constexpr int kMenuClickDelay = 10;

void Picture(const char* name, int x, int y) {
    DrawImage(FindImage(kMainTable, name), x, y, 0, 1.0L);
}

void FilledBox(int x, int y, int w, int h, plat::TColor color, int effect) {
    PowerDraw->FillRect(ScaledBounds(x, y, w, h, 1.0L), color, effect);
}

void OutlinedBox(int x, int y, int w, int h, plat::TColor color) {
    PowerDraw->WireRect4(ScaledBounds(x, y, w, h, 1.0L), color, color, color, color, kEffectAdd);
}

// The frame marks the quick slot that holds the active skill; an empty slot is never framed.
void ActiveSkillFrame(int skill, int x) {
    if (skill != 0 && ActiveSkill == skill) OutlinedBox(x, 563, 38, 32, kPureRed);
}

// The percentage of the way to the next level, rounded half to even. A damaged save could
// hold a NextLevelExp of 0, which shows an empty bar rather than stop the game.
int ExperienceBarWidth() {
    if (NextLevelExp == 0) return 0;
    const long double width = Experience / (NextLevelExp / 100.0L);
    return static_cast<int>(plat::Round(width));
}

void ExperienceBar() {
    FilledBox(170, 535, 104, 24, kSlate, kEffectAdd);
    OutlinedBox(170, 535, 104, 24, kGreen);
    FilledBox(172, 537, ExperienceBarWidth(), 20, kSlate, kEffectCopy);
    DrawText("Experience", 221, 535, 0, kBigFont, true);
}

std::string TwoDigits(int n) {
    std::string digits = std::to_string(n);
    if (n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

// A word of the menu is hovered with the cursor anywhere on its box, edges included.
bool MenuWordHovered(const std::string& word, int top) {
    const int width = PowerFontBold->TextWidth(word);
    const int height = PowerFontBold->TextHeight(word);
    const int left = (800 - width) / 2;
    return left <= MousePos.X && MousePos.X <= left + width && top <= MousePos.Y &&
           MousePos.Y <= top + height;
}

// Draws the highlight of a hovered word and tells whether it was clicked.
bool MenuWordClicked(const std::string& word, int top) {
    if (!PowerFontBold || !MenuWordHovered(word, top)) return false;
    DrawText(word, 398, top - 2, kHighlight, kBigFont, true);
    if (!Clicked || ClickDelay <= kMenuClickDelay) return false;
    ClickDelay = 0;
    PlaySound("click");
    return true;
}

} // namespace

void DrawHUD() {
    if (!PowerDraw) return;
    Picture("status", 0, 527);
    Picture("status2", 133, 560);
    Picture("status2", 3, 505);
    Picture("skillselect", 180, 560);
    DrawText(SkillCode(QuickSkillA), 201, 567, 0, kBigFont, true);
    DrawText(SkillCode(QuickSkillB), 242, 567, 0, kBigFont, true);
    ActiveSkillFrame(QuickSkillA, 183);
    ActiveSkillFrame(QuickSkillB, 224);
    DrawText("Ammo", 148, 554, kTextWhite, kSmallFont, true);
    DrawText("Stamina", 18, 499, kTextWhite, kSmallFont, true);
    DrawText(std::to_string(Ammo), 148, 561, kTextWhite, kBigFont, true);
    DrawText(std::to_string(Stamina), 15, 506, kYellow, kBigFont, true);
    DrawText(std::to_string(Player.Life), 41, 553, kRed, kBigFont, true);
    DrawText(std::to_string(Energy), 106, 561, kAzure, kBigFont, true);
    ExperienceBar();
    if (FreePoints > 0) DrawText("LEVEL UP", 750, 575, kPureRed, kBigFont, true);
}

std::string SurvivalDeathText(int seconds) {
    return "YOU TRIED TO SURVIVE FOR " + std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60) +
           " MINUTES!";
}

void DrawDeathTexts() {
    if (SurvivalMode) {
        DrawText(SurvivalDeathText(SurvivedSeconds), 400, 350, kSurvivalText, kBigFont, true);
        SurvivalRunning = false;
        return;
    }
    DrawText("YOU ARE DEAD!", 400, 272, kRed, kBigFont, true);
    DrawText("PRESS \"ESC\" TO RETURN TO MENU", 400, 292, kRed, kBigFont, true);
    DrawText("PRESS \"Space\" TO LOAD GAME", 400, 312, kRed, kBigFont, true);
}

// RETURN is tested first: its click clears the debounce, so one click never takes both.
void DrawPauseMenu() {
    if (!PowerDraw) return;
    FilledBox(360, 290, 80, 47, kSlate, kEffectAdd);
    OutlinedBox(360, 290, 80, 47, kGreen);
    DrawText("RETURN", 400, 292, kMenuWord, kBigFont, true);
    DrawText("QUIT", 400, 315, kMenuWord, kBigFont, true);
    if (MenuWordClicked("RETURN", 292)) PauseMenuOpen = false;
    if (MenuWordClicked("QUIT", 315)) ReturnToMenu();
}

// The count is read after the FPS line, whose glyphs it includes.
void DrawDevOverlay() {
    if (!PowerDraw) return;
    DrawText("FPS:" + std::to_string(FPS), 2, 2, kHighlight, kSmallFont, false);
    DrawText("PrimitiveCount:" + std::to_string(PowerDraw->PrimitiveCount()), 2, 12, kHighlight, kSmallFont,
             false);
    DrawText("World X:" + std::to_string(WorldOffsetX) + " Y:" + std::to_string(WorldOffsetY), 2, 22,
             kHighlight, kSmallFont, false);
}

void ResetHud() {
    PauseMenuOpen = false;
    DevInfo = false;
}
