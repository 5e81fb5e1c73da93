/*
 * Draws the character screen and handles its attribute buttons in the same pass, straight from the
 * shared player globals, with no copy kept here. The background goes down first, then the quest,
 * labels and buttons, then the item, skill and inventory panels, and the attribute numbers last. A
 * click writes directly to an attribute and to FreePoints, paced by the shared UIClickDelay.
 */
#include "character/CharacterScreen.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "game/Dialogs.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"

#include <array>
#include <string>

bool GameMenuOpen = false;

namespace {

constexpr int kAttributes = 5;
constexpr int kRowsTop = 152;
constexpr int kRowStep = 14;
constexpr int kPanelClickDelay = 10;
constexpr plat::TColor kButtonFill = 0x0FFFFFFF;
constexpr plat::TColor kButtonEdge = 0x000000FF;
constexpr plat::TColor kFreePointsColor = 0x009B00;

// Strength, Dexterity, Accuracy, Vitality, Intelligence: the screen's order.
std::array<std::int32_t*, kAttributes> Attributes() {
    // Pointers, so that a click changes the globals themselves. Row k must mean the same attribute
    // here, in the names of Labels and in the numbers of Values.
    return {&Strength, &Dexterity, &Accuracy, &Vitality, &Intelligence};
}

void Text(const std::string& text, int x, int y, bool centred = false, plat::TColor color = kBlack) {
    DrawText(text, x, y, color, kSmallFont, centred);
}

void Quest() {
    if (QuestTitle.empty()) {
        Text("No active quest.", 34, 39);
        return;
    }
    Text(QuestTitle, 34, 39);
    Text(QuestText, 34, 65);
}

void Labels() {
    const char* names[] = {"STRENGTH", "DEXTERITY", "ACCURACY", "VITALITY", "INTELLIGENCE"};
    for (int k = 0; k < kAttributes; ++k) Text(names[k], 34, kRowsTop + kRowStep * k);
    Text("LEVEL " + std::to_string(PlayerLevel), 180, 152);
    Text("EXPERIENCE", 180, 166);
    Text(std::to_string(Experience) + "\\" + std::to_string(NextLevelExp), 210, 180, true);
    Text("DAMAGE " + std::to_string(WeaponDamage()), 180, 194);
    Text("ARMOR " + std::to_string(ArmorRating()), 180, 208);
}

// All boxes first, then the clicks: the whole screen takes one click per 11 ticks.
void PointButtons() {
    if (FreePoints <= 0) return;
    for (int k = 0; k < kAttributes; ++k) {
        const plat::TRect box = plat::Bounds(145, kRowsTop + kRowStep * k, 10, 10);
        PowerDraw->FillRect(box, kButtonFill, kEffectAdd);
        PowerDraw->WireRect(box, kButtonEdge, kEffectAdd);
        Text("+", 145, 151 + kRowStep * k);
    }
    const std::array<std::int32_t*, kAttributes> attributes = Attributes();
    for (int k = 0; k < kAttributes; ++k) {
        // The click area reaches 3 pixels further left and up than the drawn box. At 13 high on a
        // step of 14 the areas never overlap: row 0 starts at 149, row 1 at 163.
        if (!plat::PointInRect(MousePos, plat::Bounds(142, 149 + kRowStep * k, 13, 13))) continue;
        if (!MouseButtonDown(0) || UIClickDelay <= kPanelClickDelay) continue;
        // Zeroing the delay also shuts out the remaining rows of this loop, so one call spends at
        // most one point and the single FreePoints test at the top keeps the count from going
        // below zero.
        UIClickDelay = 0;
        PlaySound("click");
        *attributes[static_cast<std::size_t>(k)] += 1;
        FreePoints -= 1;
    }
}

// Drawn after the buttons, so a point spent shows at once.
void Values() {
    // The accuracy row shows EffectiveAccuracy(), while its button raises Accuracy itself.
    const std::int32_t shown[] = {Strength, Dexterity, EffectiveAccuracy(), Vitality, Intelligence};
    for (int k = 0; k < kAttributes; ++k) Text(std::to_string(shown[k]), 128, kRowsTop + kRowStep * k, true);
    Text(std::to_string(FreePoints), 147, 538, true, kFreePointsColor);
}

} // namespace

void DrawCharacterScreen() {
    if (!PowerDraw) return;
    DrawPatternGrid(FindImage(kTableMain, "gamemenu"), 4, 0, 0, 255, 1.0L);
    Quest();
    Labels();
    PointButtons();
    Text("$ " + std::to_string(Credits), 724, 458, true);
    DrawItemIcons();
    DrawSkillsPanel();
    DrawInventoryPanel();
    // Counts drawn screens, so the delay stands still here while PowerDraw is null.
    ++UIClickDelay;
    Values();
}

void ResetCharacterScreen() {
    GameMenuOpen = false;
}
