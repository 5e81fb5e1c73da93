#include "character/Shop.h"

#include "character/GameConst.h"
#include "character/ItemGen.h"
#include "platform/system/Rtl.h"
#include "world/GroundItems.h"

TItemRec ShopWorkRec;

namespace {

constexpr int kEquipmentInStock = 7;
constexpr int kHealthPotionSlot = 7;
constexpr int kEnergyPotionSlot = 8;

void GenerateStockItem(int kind, int quality) {
    switch (kind) {
    case 0:
        GenerateArmorInto(ShopWorkRec, quality);
        break;
    case 1:
        GenerateWeaponInto(ShopWorkRec, quality);
        break;
    case 2:
        GenerateHelmInto(ShopWorkRec, quality);
        break;
    default:
        GenerateAmuletInto(ShopWorkRec, quality);
        break;
    }
}

// A potion's slot is written only here, so every field but these stays 0 for the whole run.
void StockPotion(TItemRec& slot, void (*make)(TItemRec&)) {
    make(slot);
    slot.Frame = 0;
}

} // namespace

// Each generator re-seeds the generator itself, so every kind draw continues from what the
// previous item's generation left.
void RestockShop() {
    ShopWorkRec.SkillBonus.fill(0);
    plat::Randomize();
    const int quality = PlayerLevel / 2;
    for (int k = 0; k < kEquipmentInStock; ++k) {
        GenerateStockItem(plat::Random(4), quality);
        ShopStock[static_cast<std::size_t>(k)] = ShopWorkRec;
        ShopWorkRec.Kind.clear();
    }
    StockPotion(ShopStock[kHealthPotionSlot], MakeHealthPotion);
    StockPotion(ShopStock[kEnergyPotionSlot], MakeEnergyPotion);
}

void ResetShop() {
    ShopWorkRec = TItemRec();
}
