#include "character/Inventory.h"

#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/ItemText.h"
#include "character/QuestItems.h"
#include "character/RoleSystem.h"
#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "world/GroundItems.h"
#include "world/World.h"

#include <string>
#include <string_view>

int UIClickDelay = 0;
int NextAmuletSlot = 0;

namespace {

// A held button counts as a click only above this; holding repeats every 11 ticks.
constexpr int kPanelClickDelay = 10;
constexpr plat::TColor kHoverFrame = 0x40FF00;
constexpr plat::TColor kTraderText = 0;

struct TCell {
    int Left;
    int Top;
    int Width;
    int Height;
};

constexpr std::array<TCell, kInventorySlots> kBackpackCells{{{368, 281, 84, 75},
                                                             {464, 281, 84, 75},
                                                             {559, 281, 84, 75},
                                                             {654, 281, 84, 75},
                                                             {368, 370, 84, 75},
                                                             {464, 370, 84, 75},
                                                             {559, 370, 84, 75},
                                                             {654, 370, 84, 75}}};

struct TWornCell {
    int Slot;
    TCell Cell;
    bool FramePattern; // amulets show their own pattern; the rest pattern 0
};

// In the order the icons are drawn and the cells answer the mouse.
constexpr std::array<TWornCell, kEquipmentSlots> kWornCells{{{kSlotArmor, {367, 155, 84, 75}, false},
                                                             {kSlotHelm, {380, 91, 56, 55}, false},
                                                             {kSlotWeapon, {469, 123, 84, 75}, false},
                                                             {kSlotAmuletA, {576, 123, 84, 75}, true},
                                                             {kSlotAmuletB, {676, 123, 84, 75}, true}}};

TItemRec& BackpackSlot(int slot) {
    return Inventory[static_cast<std::size_t>(slot)];
}

plat::TRect CellRect(const TCell& cell) {
    return ScaledBounds(cell.Left, cell.Top, cell.Width, cell.Height, 1.0L);
}

// Sign +1 puts an item's values on the character, -1 takes them off again.
void ApplyBonusBlock(const TItemBonuses& b, int sign) {
    auto apply = [sign](std::int32_t& total, std::int32_t v) {
        total = sign > 0 ? plat::AddWrap(total, v) : plat::SubWrap(total, v);
    };
    apply(ItemBonuses.Health, b.Health);
    apply(ItemBonuses.Energy, b.Energy);
    apply(ItemBonuses.Stamina, b.Stamina);
    apply(ItemBonuses.Poison, b.Poison);
    apply(ItemBonuses.ReloadSpeed, b.ReloadSpeed);
    apply(ItemBonuses.ShootSpeed, b.ShootSpeed);
    apply(ItemBonuses.BulletSpeed, b.BulletSpeed);
    apply(ItemBonuses.Ammo, b.Ammo);
    apply(ItemBonuses.ExpPercent, b.ExpPercent);
    apply(ItemBonuses.CreditsPercent, b.CreditsPercent);
}

void ApplyAttributesAndSkills(const TItemRec& item, int sign) {
    auto apply = [sign](std::int32_t& total, std::int32_t v) {
        total = sign > 0 ? plat::AddWrap(total, v) : plat::SubWrap(total, v);
    };
    apply(Strength, item.StrBonus);
    apply(Dexterity, item.DexBonus);
    apply(Accuracy, item.AccBonus);
    apply(Intelligence, item.IntBonus);
    apply(Vitality, item.VitBonus);
    for (int k = 1; k <= kItemSkillCount; ++k)
        apply(SkillLevels[static_cast<std::size_t>(k)], item.SkillBonus[static_cast<std::size_t>(k)]);
}

bool CountsArmor(int target) {
    return target == kSlotArmor || target == kSlotHelm;
}

// The worn item goes back into the backpack with every value it gave taken off, whether or
// not the new one was counted: an item's values never stay behind when it comes off.
void TakeOff(int target, int slot) {
    TItemRec& worn = Equipment[static_cast<std::size_t>(target)];
    if (IsFreeSlot(worn)) {
        BackpackSlot(slot).Kind.clear();
        return;
    }
    BackpackSlot(slot) = worn;
    if (CountsArmor(target)) Armor = plat::SubWrap(Armor, worn.Armor);
    ApplyAttributesAndSkills(worn, -1);
    ApplyBonusBlock(worn.Bonus, -1);
}

void Wear(const TItemRec& item, int target, int slot, bool alreadyCounted) {
    TakeOff(target, slot);
    Equipment[static_cast<std::size_t>(target)] = item;
    if (CountsArmor(target)) Armor = plat::AddWrap(Armor, item.Armor);
    if (target == kSlotWeapon) {
        WeaponType = item.WeaponType;
        // The clip of the new gun is counted before its own Ammo bonus arrives: those
        // cartridges come with the next reload.
        Ammo = WeaponMagazineSize();
    }
    if (!alreadyCounted) ApplyAttributesAndSkills(item, +1);
    ApplyBonusBlock(item.Bonus, +1);
}

// Each further amulet replaces the one of the two that has been worn longer.
int NextAmuletTarget() {
    ++NextAmuletSlot;
    if (NextAmuletSlot > 2) NextAmuletSlot = 1;
    return NextAmuletSlot == 1 ? kSlotAmuletA : kSlotAmuletB;
}

std::int32_t Restored(std::int32_t maximum, std::int32_t percent) {
    const long double amount = static_cast<long double>(maximum) / 100 * static_cast<long double>(percent);
    return plat::Wrap32(plat::Round(amount));
}

void Drink(std::int32_t& value, std::int32_t maximum, std::int32_t percent, int slot) {
    BackpackSlot(slot).Kind.clear();
    value = plat::AddWrap(value, Restored(maximum, percent));
    if (value > maximum) value = maximum;
}

void DrawIcon(const TItemRec& item, const TCell& cell, int pattern) {
    const plat::TAGFImage* image = item.Image;
    const int w = image ? image->PatternWidth() : 0;
    const int h = image ? image->PatternHeight() : 0;
    DrawImage(image, cell.Left + (cell.Width - w) / 2, cell.Top + (cell.Height - h) / 2, pattern, 1.0L);
}

void FrameCell(const plat::TRect& r) {
    if (PowerDraw) PowerDraw->WireRect(r, kHoverFrame, kEffectAdd);
}

void AddHoverLine(const std::string& line) {
    if (HoverInfo) HoverInfo->Add(line);
}

void DescribeBackpackItem(const TItemRec& item, int slot) {
    DescribeItem(item, slot);
    AddHoverLine("========");
    if (IsQuestItem(item)) {
        AddHoverLine("Quest item");
        return;
    }
    AddHoverLine(TradeOpen ? "Left click to sell" : "Left click to use");
    AddHoverLine("Right click to drop");
}

void TraderOffer(const TItemRec& item) {
    if (IsQuestItem(item)) {
        DrawText("I will never buy this item!", 34, 39, kTraderText, kBigFont, false);
        return;
    }
    DrawText("I will buy it only for", 34, 39, kTraderText, kBigFont, false);
    DrawText(std::to_string(ItemPrice(item) / 2) + " credits!", 34, 65, kTraderText, kBigFont, false);
}

bool MeetsRequirements(const TItemRec& item) {
    return PlayerLevel >= item.LevelRequired && Strength >= item.StrRequired;
}

void AcceptClick() {
    UIClickDelay = 0;
    PlaySound("click");
}

// Quest items are neither used, sold nor dropped, and their clicks leave the debounce running.
void BackpackClicks(int slot) {
    const TItemRec& item = BackpackSlot(slot);
    if (IsQuestItem(item)) return;
    if (MouseButtonDown(0) && UIClickDelay > kPanelClickDelay) {
        if (TradeOpen)
            SellInventoryItem(slot);
        else if (MeetsRequirements(item))
            EquipOrUseItem(item, slot, false);
        else
            PlaySound("error");
        AcceptClick();
    }
    // The left action resets the debounce, so both buttons held do only the left one.
    if (MouseButtonDown(1) && UIClickDelay > kPanelClickDelay) {
        const int x = 350 + plat::Random(100); // x is drawn before y
        const int y = 250 + plat::Random(100);
        DropItem(x, y, 0, "", slot);
        BackpackSlot(slot).Kind.clear();
        AcceptClick();
    }
}

void BackpackCell(int slot) {
    const plat::TRect r = CellRect(kBackpackCells[static_cast<std::size_t>(slot)]);
    const TItemRec& item = BackpackSlot(slot);
    if (!plat::PointInRect(MousePos, r) || IsFreeSlot(item)) return;
    DescribeBackpackItem(item, slot);
    FrameCell(r);
    if (TradeOpen) TraderOffer(item);
    DrawHoverInfo(MousePos);
    BackpackClicks(slot);
}

// Worn items can only be replaced, so their cells only describe them.
void WornCell(const TWornCell& cell) {
    const plat::TRect r = CellRect(cell.Cell);
    const TItemRec& item = Equipment[static_cast<std::size_t>(cell.Slot)];
    if (!plat::PointInRect(MousePos, r) || IsFreeSlot(item)) return;
    DescribeItem(item, 0);
    FrameCell(r);
    DrawHoverInfo(MousePos);
}

} // namespace

void EquipOrUseItem(TItemRec item, int slot, bool alreadyCounted) {
    if (slot < 0 || slot >= kInventorySlots) return;
    const std::string_view kind(item.Kind);
    if (kind == kKindArmor)
        Wear(item, kSlotArmor, slot, alreadyCounted);
    else if (kind == kKindHelm)
        Wear(item, kSlotHelm, slot, alreadyCounted);
    else if (kind == kKindWeapon)
        Wear(item, kSlotWeapon, slot, alreadyCounted);
    else if (kind == kKindAmulet)
        Wear(item, NextAmuletTarget(), slot, alreadyCounted);
    else if (kind == kKindLifePotion)
        Drink(Player.Life, MaxHealth(), item.Armor, slot);
    else if (kind == kKindManaPotion)
        Drink(Energy, MaxEnergy(), item.Armor, slot);
}

void DrawItemIcons() {
    for (int i = 0; i < kInventorySlots; ++i) {
        const TItemRec& item = BackpackSlot(i);
        if (!IsFreeSlot(item)) DrawIcon(item, kBackpackCells[static_cast<std::size_t>(i)], item.Frame);
    }
    for (const TWornCell& cell : kWornCells) {
        const TItemRec& item = Equipment[static_cast<std::size_t>(cell.Slot)];
        if (!IsFreeSlot(item)) DrawIcon(item, cell.Cell, cell.FramePattern ? item.Frame : 0);
    }
}

void DrawInventoryPanel() {
    for (int i = 0; i < kInventorySlots; ++i) BackpackCell(i);
    for (const TWornCell& cell : kWornCells) WornCell(cell);
}

bool HasFreeInventorySlot() {
    for (const TItemRec& item : Inventory)
        if (IsFreeSlot(item)) return true;
    return false;
}

void RestoreItemImages(const TSavedWornItems& worn, const TSavedBackpack& backpack) {
    constexpr std::array<int, kEquipmentSlots> kSavedOrder{kSlotArmor, kSlotHelm, kSlotWeapon, kSlotAmuletA,
                                                           kSlotAmuletB};
    for (std::size_t s = 0; s < worn.size(); ++s)
        if (!IsFreeSlot(worn[s]))
            Equipment[static_cast<std::size_t>(kSavedOrder[s])].Image =
                FindImage(kTableMain, std::string_view(worn[s].Picture));
    DropMalformedQuestItemPaths();
    for (int i = 0; i < kInventorySlots; ++i) {
        const TItemRec& saved = backpack[static_cast<std::size_t>(i)];
        if (IsQuestItem(saved))
            BackpackSlot(i).Image = QuestItemImage(i);
        else if (!IsFreeSlot(saved))
            BackpackSlot(i).Image = FindImage(kTableMain, std::string_view(saved.Picture));
    }
}

void ResetInventory() {
    UIClickDelay = 0;
    NextAmuletSlot = 0;
}
