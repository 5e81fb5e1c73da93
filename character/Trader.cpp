/*
 * Runs the trading screen frame by frame and moves items between the shop's stock and the backpack
 * for credits. DrawShop draws and handles the mouse in one pass: hovering over a filled cell
 * describes the item and prices it through ItemPrice, and a click then pays and calls
 * TakeShopItem. UIClickDelay is the debounce they share: a purchase sets it to zero and RunExit
 * counts it up at the end of the pass. Selling pays half the same price. A slot is emptied by
 * clearing its Kind alone, so its other fields stay behind.
 */
#include "character/Trader.h"

#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/Inventory.h"
#include "character/ItemText.h"
#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"

#include <string>

bool TradeOpen = false;

namespace {

constexpr int kCellWidth = 84;
constexpr int kCellHeight = 75;
constexpr int kCellLefts[] = {37, 132, 227};
constexpr int kCellTops[] = {184, 290, 396};
constexpr int kBuyClickDelay = 10;
constexpr plat::TRect kExitZone{262, 77, 262 + 53, 77 + 26};

// Pairs a field with its price per point, so ItemPrice can walk a table and a newly priced field
// needs only a row.
struct TPriceWeight {
    std::int32_t TItemRec::*Field;
    std::int32_t Weight;
};

constexpr TPriceWeight kItemWeights[] = {
    {&TItemRec::Armor, 150},    {&TItemRec::DamageBonus, 200}, {&TItemRec::StrBonus, 250},
    {&TItemRec::DexBonus, 250}, {&TItemRec::AccBonus, 250},    {&TItemRec::IntBonus, 250},
    {&TItemRec::VitBonus, 250},
};

struct TBonusWeight {
    std::int32_t TItemBonuses::*Field;
    std::int32_t Weight;
};

constexpr TBonusWeight kBonusWeights[] = {
    {&TItemBonuses::Health, 100},        {&TItemBonuses::Energy, 90},       {&TItemBonuses::Stamina, 70},
    {&TItemBonuses::Poison, 300},        {&TItemBonuses::ReloadSpeed, 110}, {&TItemBonuses::ShootSpeed, 450},
    {&TItemBonuses::BulletSpeed, 200},   {&TItemBonuses::Ammo, 350},        {&TItemBonuses::ExpPercent, 75},
    {&TItemBonuses::CreditsPercent, 60},
};

constexpr std::int32_t kSkillBonusWeight = 1000;

bool IsPotion(const TItemRec& item) {
    return item.Kind == kKindLifePotion || item.Kind == kKindManaPotion;
}

int FreeBackpackSlot() {
    for (int j = 0; j < kInventorySlots; ++j)
        if (IsFreeSlot(Inventory[static_cast<std::size_t>(j)])) return j;
    return -1;
}

// Fills the three by three grid row by row, so k must stay within 0..8: k = 5 is column 2, row 1,
// and starts at 227, 290.
plat::TRect StockCell(int k) {
    return ScaledBounds(kCellLefts[k % 3], kCellTops[k / 3], kCellWidth, kCellHeight, 1.0L);
}

void DrawBackground() {
    DrawPatternGrid(FindImage(kTableMain, "gamemenu"), 4, 0, 0, 255, 1.0L);
    DrawPatternGrid(FindImage(kTableMain, "trading"), 3, 0, 0, 255, 1.0L);
    DrawText("EXIT", 287, 81, kBlack, kBigFont, true);
    // Drawn before the stock cells run, so a purchase shows in this balance one frame later.
    DrawText("$ " + std::to_string(Credits), 724, 458, kBlack, kSmallFont, true);
}

void DrawStockIcons() {
    for (int k = 0; k < kShopSlots; ++k) {
        const TItemRec& item = ShopStock[static_cast<std::size_t>(k)];
        if (IsFreeSlot(item) || !item.Image) continue;
        const plat::TRect cell = StockCell(k);
        DrawImage(item.Image, cell.Left + (kCellWidth - item.Image->PatternWidth()) / 2,
                  cell.Top + (kCellHeight - item.Image->PatternHeight()) / 2, item.Frame, 1.0L);
    }
}

// A buy that cannot be paid or has no room does nothing, not even a sound, and the debounce
// goes on counting, so the click is taken as soon as it can be.
void TryToBuy(int k, int price) {
    if (!MouseButtonDown(0) || UIClickDelay <= kBuyClickDelay || price > Credits || FreeBackpackSlot() < 0)
        return;
    // Room is checked before paying because TakeShopItem returns silently on a full backpack, and
    // the credits would be gone for nothing.
    Credits = plat::SubWrap(Credits, price);
    TakeShopItem(k);
    UIClickDelay = 0;
    PlaySound("click");
}

void RunStockCells() {
    for (int k = 0; k < kShopSlots; ++k) {
        const TItemRec& item = ShopStock[static_cast<std::size_t>(k)];
        const plat::TRect cell = StockCell(k);
        if (!plat::PointInRect(MousePos, cell) || IsFreeSlot(item)) continue;
        DescribeItem(item, 0);
        HoverInfo->Add("========");
        HoverInfo->Add("Left click to buy");
        PowerDraw->WireRect(cell, 0x40FF00, kEffectAdd);
        DrawHoverInfo(MousePos);
        const int price = ItemPrice(item);
        DrawText("I will sell it only for", 34, 39, kBlack, kBigFont, false);
        DrawText(std::to_string(price) + " credits!", 34, 65, kBlack, kBigFont, false);
        // Comes last because a purchase clears the Kind of the very stock slot that item refers
        // to.
        TryToBuy(k, price);
    }
}

// EXIT does not wait for the debounce, which counts twice as fast while the mouse rests on it.
void RunExit() {
    if (!plat::PointInRect(MousePos, kExitZone)) {
        UIClickDelay = plat::AddWrap(UIClickDelay, 1);
        return;
    }
    DrawImageAlpha(FindImage(kTableMain, "MessageBlend"), 262, 77, 0, 50, 1.0L);
    UIClickDelay = plat::AddWrap(UIClickDelay, 1);
    if (MouseButtonDown(0)) {
        PlaySound("click");
        TradeOpen = false;
    } else {
        UIClickDelay = plat::AddWrap(UIClickDelay, 1);
    }
}

} // namespace

// The sum is 32-bit and wraps: a huge unique item's price wraps rather than overflows.
int ItemPrice(const TItemRec& item) {
    // A potion is priced by Armor alone: 50 gives 150.
    if (IsPotion(item)) return plat::MulWrap(3, item.Armor);
    std::int32_t sum = 0;
    for (const TPriceWeight& w : kItemWeights)
        sum = plat::AddWrap(sum, plat::MulWrap(item.*w.Field, w.Weight));
    for (const TBonusWeight& w : kBonusWeights)
        sum = plat::AddWrap(sum, plat::MulWrap(item.Bonus.*w.Field, w.Weight));
    for (int s = 1; s <= kItemSkillCount; ++s)
        sum = plat::AddWrap(sum,
                            plat::MulWrap(item.SkillBonus[static_cast<std::size_t>(s)], kSkillBonusWeight));
    // Armor 2 with StrBonus 1 gives 300 + 250 = 550; an item without bonuses sums to zero and
    // costs 100, as does one with a negative sum.
    return sum <= 0 ? 100 : sum;
}

void SellInventoryItem(int slot) {
    if (slot < 0 || slot >= kInventorySlots) return;
    TItemRec& item = Inventory[static_cast<std::size_t>(slot)];
    // Priced before Kind is cleared, since ItemPrice knows a potion by its Kind: with Armor 50 it
    // would otherwise count 50 * 150 instead of 3 * 50.
    Credits = plat::AddWrap(Credits, ItemPrice(item) / 2);
    item.Kind.clear();
}

// Charges nothing itself, as TryToBuy has already taken the credits. An index out of range or a
// full backpack leaves stock and backpack unchanged.
void TakeShopItem(int shopSlot) {
    if (shopSlot < 0 || shopSlot >= kShopSlots) return;
    const int j = FreeBackpackSlot();
    if (j < 0) return;
    TItemRec& stock = ShopStock[static_cast<std::size_t>(shopSlot)];
    Inventory[static_cast<std::size_t>(j)] = stock;
    stock.Kind.clear();
}

void DrawShop() {
    DrawBackground();
    DrawItemIcons();
    DrawStockIcons();
    RunStockCells();
    DrawInventoryPanel();
    RunExit();
}

void ResetTrader() {
    TradeOpen = false;
}
