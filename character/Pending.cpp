// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "character/Experience.h"
#include "character/HoverInfo.h"
#include "character/Inventory.h"
#include "character/QuestItems.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "platform/system/Rtl.h"

void RestockShop() {
    plat::Randomize();
}

void CastActiveSkill() {}

void DrawItemIcons() {}

void DrawInventoryPanel() {}

void DrawSkillsPanel() {}

void EquipOrUseItem(TItemRec, int, bool) {}

void RestoreItemImages(const TSaveGame&) {}

void DrawShop() {}

void PickUpGroundItem() {}

void AwardKill(const std::string&, int) {}

std::string SkillCode(int) {
    return "";
}

// The box is drawn later; the list is emptied as the box would, so lines never pile up.
void DrawHoverInfo(plat::TPoint) {
    if (HoverInfo) HoverInfo->Clear();
}
