/*
 * Holds the item arrays, the bonus sum and the difficulty that other code shares as globals, and
 * puts them back to their starting state.
 */
#include "character/Items.h"

std::array<TItemRec, kInventorySlots> Inventory;
std::array<TItemRec, kEquipmentSlots> Equipment;
std::array<TItemRec, kShopSlots> ShopStock;
std::array<TItemRec, kGroundItemSlots + 1> GroundItemRecs;
std::array<TQuestItemPath, kInventorySlots> QuestItemPaths;
TItemBonuses ItemBonuses;
std::uint8_t Difficulty = 1;

long double DifficultyFactor() {
    switch (Difficulty) {
    case 0:
        return 0.5L;
    case 1:
        return 0.75L;
    default:
        return 1.0L;
    }
}

// Ground quest item paths, texts and bitmaps are not cleared here; ResetQuestItems does that.
void ResetItems() {
    Inventory.fill(TItemRec());
    Equipment.fill(TItemRec());
    ShopStock.fill(TItemRec());
    GroundItemRecs.fill(TItemRec());
    QuestItemPaths.fill(TQuestItemPath());
    ItemBonuses = TItemBonuses();
    Difficulty = 1;
}
