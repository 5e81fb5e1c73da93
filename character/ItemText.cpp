/*
 * Turns an item record into the lines of its tooltip and appends them to HoverInfo. DescribeItem
 * writes the name and then picks one description by kind: quest text, potion effect or the full
 * list of an equipment piece. An item of another kind shows its name alone. Nothing here empties
 * the list beforehand except for a quest text, so the lines rely on the list having been emptied
 * after the last drawing.
 */
#include "character/ItemText.h"

#include "character/HoverInfo.h"
#include "character/QuestItems.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"

#include <string>
#include <vector>

namespace {

void Line(const std::string& text) {
    HoverInfo->Add(text);
}

// A negative number brings its own minus from to_string, so only the plus is added.
std::string Signed(std::int32_t n) {
    return SignPrefix(n) + std::to_string(n);
}

void SignedLine(const char* label, std::int32_t n) {
    if (n != 0) Line(label + Signed(n));
}

// The map's own text for a quest item; the name alone when it has none or it cannot be read.
// The text was read at the item's first hover and is kept: the box is drawn every tick.
void DescribeQuestItem(int slot) {
    const std::vector<std::string>* text = QuestItemText(slot);
    // Returning here keeps the name DescribeItem has already written; with a text, the clear below
    // removes it and the map's lines stand in its place.
    if (!text) return;
    HoverInfo->Clear();
    for (const std::string& line : *text) Line(line);
}

void DescribePotion(const TItemRec& item) {
    // For a potion the Armor field holds the percentage it restores.
    const char* what = item.Kind == kKindLifePotion ? "Restore health " : "Restore energy ";
    Line(what + std::to_string(item.Armor) + "%");
}

// A bonus shows on any equipment kind, as in "Damage 30 + 5"; without one, only a weapon shows its
// base damage.
void DescribeDamage(const TItemRec& item) {
    const std::string base = "Damage " + std::to_string(WeaponBaseDamage(item.WeaponType));
    if (item.DamageBonus != 0)
        Line(base + " " + SignPrefix(item.DamageBonus) + " " + std::to_string(item.DamageBonus));
    else if (item.Kind == kKindWeapon)
        Line(base);
}

void DescribeAttributesAndSkills(const TItemRec& item) {
    SignedLine("Strength ", item.StrBonus);
    SignedLine("Dexterity ", item.DexBonus);
    SignedLine("Vitality ", item.VitBonus);
    SignedLine("Accuracy ", item.AccBonus);
    SignedLine("Inelligence ", item.IntBonus);
    // Attributes show losses as well as gains, skills only gains.
    for (int k = 1; k <= kItemSkillCount; ++k)
        if (item.SkillBonus[static_cast<std::size_t>(k)] > 0)
            Line(SkillCode(k) + " +" + std::to_string(item.SkillBonus[static_cast<std::size_t>(k)]));
}

void DescribeBonuses(const TItemBonuses& b) {
    SignedLine("Health ", b.Health);
    SignedLine("Energy ", b.Energy);
    SignedLine("Stamina ", b.Stamina);
    // Poison and the two percentages appear only above zero, while the signed lines also show
    // negative values.
    if (b.Poison > 0) Line("Poison damage " + std::to_string(b.Poison));
    SignedLine("Reload speed ", b.ReloadSpeed);
    SignedLine("Shoot speed ", b.ShootSpeed);
    SignedLine("Bullet speed ", b.BulletSpeed);
    SignedLine("Ammo ", b.Ammo);
    if (b.ExpPercent > 0) Line("Expirience +" + std::to_string(b.ExpPercent) + "%");
    if (b.CreditsPercent > 0) Line("Extra credits +" + std::to_string(b.CreditsPercent) + "%");
}

void DescribeRequirements(const TItemRec& item) {
    // The rule is drawn only if at least one requirement follows it.
    if (item.LevelRequired > 0 || item.StrRequired > 0) Line("-------------");
    if (item.LevelRequired > 0) Line("Level requers " + std::to_string(item.LevelRequired));
    if (item.StrRequired > 0) Line("Strength requers " + std::to_string(item.StrRequired));
}

void DescribeEquipment(const TItemRec& item) {
    if (item.Armor > 0) Line("Armor " + std::to_string(item.Armor));
    DescribeDamage(item);
    DescribeAttributesAndSkills(item);
    DescribeBonuses(item.Bonus);
    DescribeRequirements(item);
}

bool IsEquipment(const TItemRec& item) {
    return item.Kind == kKindArmor || item.Kind == kKindHelm || item.Kind == kKindWeapon ||
           item.Kind == kKindAmulet;
}

} // namespace

std::string SignPrefix(std::int32_t value) {
    return value >= 0 ? "+" : "";
}

void DescribeItem(const TItemRec& item, int slot) {
    // Without a list there is nowhere to write, so the item is left undescribed.
    if (!HoverInfo) return;
    Line(item.Name);
    // Tested before the kinds, so a quest item never gets a potion or equipment description. The
    // slot serves only to find its text.
    if (IsQuestItem(item))
        DescribeQuestItem(slot);
    else if (item.Kind == kKindLifePotion || item.Kind == kKindManaPotion)
        DescribePotion(item);
    else if (IsEquipment(item))
        DescribeEquipment(item);
}
