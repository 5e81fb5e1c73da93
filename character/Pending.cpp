// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "character/CharacterScreen.h"
#include "character/Experience.h"
#include "character/Inventory.h"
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

// Until the character screen is built, its key shows the skills panel alone, with the
// screen's own count of the panels' click delay.
void DrawCharacterScreen() {
    DrawSkillsPanel();
    ++UIClickDelay;
}

void SaveGame() {}

void LoadGame(const std::string&) {}

void DrawShop() {}

void PickUpGroundItem() {}

void AwardKill(const std::string&, int) {}
