// Empty steps until their units are built; each keeps the side effects its callers rely on.
#include "character/CharacterScreen.h"
#include "character/Inventory.h"
#include "character/SaveGame.h"
#include "character/SkillTree.h"
#include "character/Skills.h"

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
