// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "character/CharacterScreen.h"
#include "character/Experience.h"
#include "character/Inventory.h"
#include "character/SaveGame.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "platform/system/Rtl.h"

void RestockShop() {
    plat::Randomize();
}

// Until the character screen is built, its key shows the item icons, the skills panel and the
// backpack panel, with the screen's own count of the panels' click delay.
void DrawCharacterScreen() {
    DrawItemIcons();
    DrawSkillsPanel();
    DrawInventoryPanel();
    ++UIClickDelay;
}

void SaveGame() {}

void LoadGame(const std::string&) {}

void DrawShop() {}

std::int32_t ItemPrice(const TItemRec&) {
    return 0;
}

void SellInventoryItem(int) {}

void AwardKill(const std::string&, int) {}
