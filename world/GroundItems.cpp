#include "world/GroundItems.h"

#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/ItemGen.h"
#include "character/ItemText.h"
#include "character/Items.h"
#include "character/Uniques.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/World.h"

#include <array>
#include <string_view>

int HoveredGroundItem = 0;
bool GroundItemHovered = false;

namespace {

constexpr int kLootRolls = 150;
constexpr int kLootDrops = 27; // rolls 0..26 drop something
constexpr plat::TColor kInReach = 0x40FF00;
constexpr plat::TColor kOutOfReach = 0xFF;
constexpr plat::TColor kCollisionOutline = 0xFF;

struct TGroundPicture {
    std::string_view Kind;
    const char* Picture;
};
constexpr std::array<TGroundPicture, 7> kGroundPictures{{{kKindArmor, "groundarmor"},
                                                         {kKindHelm, "groundhelm"},
                                                         {kKindAmulet, "groundamul"},
                                                         {kKindWeapon, "groundweapon"},
                                                         {kKindLifePotion, "groundhealth"},
                                                         {kKindManaPotion, "groundmana"},
                                                         {kKindGold, "gold"}}};

const char* GroundPictureOf(std::string_view kind) {
    for (const TGroundPicture& p : kGroundPictures)
        if (p.Kind == kind) return p.Picture;
    return nullptr;
}

// The rolls 0..26 and what each drops.
enum class TLoot { Gold, Armor, Helm, Amulet, HealthPotion, EnergyPotion, Weapon, Unique };

TLoot LootOf(int roll) {
    if (roll <= 10) return TLoot::Gold;
    if (roll <= 13) return TLoot::Armor;
    if (roll <= 16) return TLoot::Helm;
    if (roll <= 18) return TLoot::Amulet;
    if (roll <= 20) return TLoot::HealthPotion;
    if (roll <= 22) return TLoot::EnergyPotion;
    if (roll <= 25) return TLoot::Weapon;
    return TLoot::Unique;
}

plat::TRect GroundRect(const TSprite& item) {
    return ScaledBounds(plat::TruncTo32(item.X), plat::TruncTo32(item.Y), item.PatternWidth,
                        item.PatternHeight, Zoom);
}

// A free ground slot; a full family gives up the slot its ring names. Never 0: the ring always
// frees one of slots 1 to 19, wherever it stood.
int TakeGroundSlot() {
    int slot = FreeSlot(GroundItems);
    if (slot == 0) {
        RecycleRingSlot(GroundItems, GroundItemRing, kMaxGroundItems);
        slot = FreeSlot(GroundItems);
    }
    return slot;
}

// Only the fields named are written: a gold heap or a potion keeps the rest of the record's
// last item, which nothing reads for them.
void MakeGold(TItemRec& item, int level) {
    const std::int32_t range = plat::Wrap32(std::int64_t{PlayerLevel} * 15 + std::int64_t{level} * 25 + 100);
    const std::int32_t v = plat::AddWrap(RollRange(range), 25);
    const long double extra =
        static_cast<long double>(v) / 100 * static_cast<long double>(ItemBonuses.CreditsPercent);
    item.Kind = kKindGold;
    item.Frame = plat::AddWrap(v, plat::Wrap32(plat::Round(extra)));
}

struct TPotionBand {
    int From;
    const char* Picture;
    const char* Name;
};

template <std::size_t N>
void FillPotion(TItemRec& item, const char* kind, int restore, const std::array<TPotionBand, N>& bands) {
    item.Kind = kind;
    item.StrRequired = 0;
    item.LevelRequired = 0;
    item.Armor = restore;
    for (const TPotionBand& band : bands)
        if (restore >= band.From) {
            item.Picture = band.Picture;
            item.Name = band.Name;
        }
    item.Image = FindImage(kTableMain, item.Picture);
}

} // namespace

void MakeHealthPotion(TItemRec& item) {
    constexpr std::array<TPotionBand, 3> kBands{{{25, "HEALTH_25", "Stimpack"},
                                                 {50, "health_75", "Big stimpack"},
                                                 {75, "health_100", "First aid kit"}}};
    FillPotion(item, kKindLifePotion, plat::Random(76) + 25, kBands);
}

// The two bands name their pictures crossed: the stronger doping shows "mana_50", the picture
// named for the weaker, and the weaker "mana_75".
void MakeEnergyPotion(TItemRec& item) {
    constexpr std::array<TPotionBand, 2> kBands{{{50, "mana_75", "Doping"}, {75, "mana_50", "Heavy doping"}}};
    FillPotion(item, kKindManaPotion, plat::Random(50) + 50, kBands);
}

namespace {

const char* kUniquePictures[] = {"", "groundarmor", "groundweapon", "groundhelm", "groundamul"};

// Writes GroundItemRecs[slot] for the roll and gives its ground picture.
const char* RollLoot(int slot, int roll, int level) {
    TItemRec& item = GroundItemRecs[static_cast<std::size_t>(slot)];
    switch (LootOf(roll)) {
    case TLoot::Gold:
        MakeGold(item, level);
        return "gold";
    case TLoot::Armor:
        GenerateArmor(slot, level);
        return "groundarmor";
    case TLoot::Helm:
        GenerateHelm(slot, level);
        return "groundhelm";
    case TLoot::Amulet:
        GenerateAmulet(slot, level);
        return "groundamul";
    case TLoot::HealthPotion:
        MakeHealthPotion(item);
        return "groundhealth";
    case TLoot::EnergyPotion:
        MakeEnergyPotion(item);
        return "groundmana";
    case TLoot::Weapon:
        GenerateWeapon(slot, level);
        return "groundweapon";
    case TLoot::Unique:
        break;
    }
    return kUniquePictures[MakeUniqueItem(slot, level)];
}

// A quest item pushed out of the backpack has no ground picture of its own kind: it shows its
// own picture, so it can still be seen and picked up again.
plat::TAGFImage* GroundImageOf(const TItemRec& item) {
    if (const char* picture = GroundPictureOf(std::string_view(item.Kind)))
        return FindImage(kTableMain, picture);
    if (item.Image) return item.Image;
    return FindImage(kTableMain, "groundamul");
}

void PlaceOnGround(int slot, int x, int y, plat::TAGFImage* image) {
    TSprite& sprite = GroundItems[static_cast<std::size_t>(slot)];
    sprite.Active = true;
    sprite.X = x;
    sprite.Y = y;
    sprite.Image = image;
    sprite.Pattern = 0;
    sprite.PatternWidth = image ? image->PatternWidth() : 0;
    sprite.PatternHeight = image ? image->PatternHeight() : 0;
    sprite.Rect = GroundRect(sprite);
}

void DescribeGroundItem(int slot) {
    const TItemRec& item = GroundItemRecs[static_cast<std::size_t>(slot)];
    if (item.Kind == kKindGold) {
        if (HoverInfo) HoverInfo->Add("$ " + std::to_string(item.Frame));
    } else if (GroundPictureOf(std::string_view(item.Kind))) {
        DescribeItem(item, 0);
    }
}

} // namespace

int DropItem(int x, int y, int level, const std::string& name, int inventorySlot) {
    const int roll = plat::Random(kLootRolls);
    const bool fromBackpack = inventorySlot >= 0 && inventorySlot < kInventorySlots;
    // A named drop without a backpack item would lie there with neither picture nor record:
    // no caller makes one, and nothing is put down for it.
    if (!fromBackpack && (inventorySlot != -1 || !name.empty())) return 0;
    // The roll comes first, so a full ground loses its oldest item only for something new.
    if (!fromBackpack && roll >= kLootDrops) return 0;
    // Into a full ground the backpack's item is put down by a second run after the oldest
    // slot is freed, and that run draws its own roll.
    if (fromBackpack && FreeSlot(GroundItems) == 0) plat::Random(kLootRolls);
    const int slot = TakeGroundSlot();
    if (fromBackpack) {
        const TItemRec& item = Inventory[static_cast<std::size_t>(inventorySlot)];
        GroundItemRecs[static_cast<std::size_t>(slot)] = item;
        PlaceOnGround(slot, x, y, GroundImageOf(item));
        return slot;
    }
    const char* picture = RollLoot(slot, roll, ItemLevel(level));
    PlaceOnGround(slot, x, y, FindImage(kTableMain, picture));
    return slot;
}

void MoveGroundItems() {
    GroundItemHovered = false;
    HoveredGroundItem = 0;
    for (int i = 1; i <= kMaxGroundItems; ++i) {
        TSprite& item = GroundItems[static_cast<std::size_t>(i)];
        if (!item.Active) continue;
        item.X += ScrollDX;
        item.Y += ScrollDY;
        item.Rect = GroundRect(item);
        // The lowest slot under the cursor wins; only its text goes to the box.
        if (!GroundItemHovered && plat::PointInRect(MousePos, item.Rect)) {
            GroundItemHovered = true;
            HoveredGroundItem = i;
            DescribeGroundItem(i);
        }
    }
}

void DrawGroundItems() {
    for (int i = 1; i <= kMaxGroundItems; ++i) {
        const TSprite& item = GroundItems[static_cast<std::size_t>(i)];
        if (!item.Active || !RectOnScreen(item.Rect)) continue;
        DrawImage(item.Image, plat::TruncTo32(item.X), plat::TruncTo32(item.Y), item.Pattern, Zoom);
        if (DevCollisions && PowerDraw) PowerDraw->WireRect(item.Rect, kCollisionOutline, kEffectCopy);
    }
}

// Green within reach of the pickup, red beyond it; touching the reach box is not reaching it.
void DrawGroundItemHighlight() {
    if (!GroundItemHovered || HoveredGroundItem < 1 || HoveredGroundItem > kMaxGroundItems) return;
    const TSprite& item = GroundItems[static_cast<std::size_t>(HoveredGroundItem)];
    const plat::TRect reach = ScaledBounds(300, 200, 205, 205, Zoom);
    if (PowerDraw)
        PowerDraw->WireRect(item.Rect, RectsOverlap(item.Rect, reach) ? kInReach : kOutOfReach, kEffectAdd);
    DrawHoverInfo(MousePos);
}

void ResetGroundItems() {
    HoveredGroundItem = 0;
    GroundItemHovered = false;
}
