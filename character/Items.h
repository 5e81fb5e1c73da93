// The item record: every item the player wears, carries, buys or finds is one TItemRec, and
// save games store the records as they are laid out here, so the layout is a file format.
#pragma once

#include "platform/system/Records.h"
#include "platform/system/ShortString.h"

#include <array>
#include <cstdint>
#include <string>

namespace plat {
class TAGFImage;
}

inline constexpr std::size_t kItemRecSize = 356;
inline constexpr std::size_t kItemKindLength = 20;
inline constexpr std::size_t kItemNameLength = 150;
inline constexpr std::size_t kItemPictureLength = 15;
inline constexpr std::size_t kQuestItemPathLength = 100;
inline constexpr int kItemSkillCount = 20;

// Ten bonuses, in their file order. ItemBonuses holds their sum over the equipped items.
struct TItemBonuses {
    std::int32_t Health = 0;
    std::int32_t Energy = 0;
    std::int32_t Stamina = 0;
    std::int32_t Poison = 0;
    std::int32_t ReloadSpeed = 0;
    std::int32_t ShootSpeed = 0;
    std::int32_t BulletSpeed = 0;
    std::int32_t Ammo = 0;
    std::int32_t ExpPercent = 0;
    std::int32_t CreditsPercent = 0;
    friend bool operator==(const TItemBonuses&, const TItemBonuses&) = default;
};

struct TItemRec {
    plat::TShortString<kItemKindLength> Kind; // empty marks a free slot
    plat::TShortString<kItemNameLength> Name;
    plat::TShortString<kItemPictureLength> Picture; // a name of the main image list
    std::int32_t WeaponType = 0;
    std::int32_t Armor = 0; // a potion's restore percentage
    std::int32_t DamageBonus = 0;
    // Str, Dex, Acc, Int, Vit: not the order of the character block.
    std::int32_t StrBonus = 0;
    std::int32_t DexBonus = 0;
    std::int32_t AccBonus = 0;
    std::int32_t IntBonus = 0;
    std::int32_t VitBonus = 0;
    std::int32_t Frame = 0; // gold: the amount
    std::int32_t StrRequired = 0;
    std::int32_t LevelRequired = 0;
    TItemBonuses Bonus;
    // The file's four image bytes are a dead pointer of the machine that wrote them, so
    // the loaded image lives here, outside the stored layout, and is resolved from Picture.
    plat::TAGFImage* Image = nullptr;
    std::array<std::int32_t, kItemSkillCount + 1> SkillBonus{}; // 1..20; slot 0 spare
};

// Item kinds, compared as whole texts with case.
inline constexpr const char* kKindArmor = "armor";
inline constexpr const char* kKindHelm = "helm";
inline constexpr const char* kKindWeapon = "weapon";
inline constexpr const char* kKindAmulet = "amul";
inline constexpr const char* kKindLifePotion = "life";
inline constexpr const char* kKindManaPotion = "mana";
inline constexpr const char* kKindGold = "gold";
inline constexpr char kQuestItemMark = '$';

// A slot is free exactly when its Kind is empty; whatever else it holds is leftovers.
inline bool IsFreeSlot(const TItemRec& item) {
    return item.Kind.empty();
}
inline bool IsQuestItem(const TItemRec& item) {
    return !item.Kind.empty() && item.Kind[0] == kQuestItemMark;
}

// 356 bytes, field by field; texts longer than their capacity are cut, and the unused
// bytes after a text and the four image bytes are written as zero.
void WriteItemRec(plat::TRecordWriter& writer, const TItemRec& item);
// Image comes back null: the caller resolves it again from Picture.
TItemRec ReadItemRec(plat::TRecordReader& reader);

inline constexpr int kInventorySlots = 8;
inline constexpr int kEquipmentSlots = 5;
inline constexpr int kShopSlots = 9;
inline constexpr int kGroundItemSlots = 20;

// Equipment slots.
inline constexpr int kSlotArmor = 0;
inline constexpr int kSlotWeapon = 1;
inline constexpr int kSlotHelm = 2;
inline constexpr int kSlotAmuletA = 3;
inline constexpr int kSlotAmuletB = 4;

extern std::array<TItemRec, kInventorySlots> Inventory;           // 0..7
extern std::array<TItemRec, kEquipmentSlots> Equipment;           // 0..4
extern std::array<TItemRec, kShopSlots> ShopStock;                // 0..8
extern std::array<TItemRec, kGroundItemSlots + 1> GroundItemRecs; // 1..20; slot 0 spare
using TQuestItemPath = plat::TShortString<kQuestItemPathLength>;
extern std::array<TQuestItemPath, kInventorySlots> QuestItemPaths; // 0..7
extern TItemBonuses ItemBonuses;

// 0 Easy, 1 Normal, 2 Difficult.
extern std::uint8_t Difficulty;
// 0.5, 0.75 or 1.0 by Difficulty; a value a damaged save could hold counts as Difficult.
long double DifficultyFactor();

// Every item array, the bonus sum and the difficulty back to their state at program start.
void ResetItems();
