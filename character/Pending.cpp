// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "character/CharacterScreen.h"
#include "character/HoverInfo.h"
#include "character/QuestItems.h"
#include "character/SaveGame.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "platform/system/Rtl.h"

void RestockShop() {
    plat::Randomize();
}

void CastActiveSkill() {}

void DrawCharacterScreen() {}

void SaveGame() {}

void LoadGame(const std::string&) {}

void DrawShop() {}

void PickUpGroundItem() {}

std::string SkillCode(int) {
    return "";
}

// The box is drawn later; the list is emptied as the box would, so lines never pile up.
void DrawHoverInfo(plat::TPoint) {
    if (HoverInfo) HoverInfo->Clear();
}
