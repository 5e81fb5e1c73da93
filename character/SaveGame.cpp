#include "character/SaveGame.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "engine/ImageList.h"
#include "world/World.h"

std::string PlayerName;

namespace {

// The gun every new character starts with: an MP37 in the weapon slot.
TItemRec DefaultWeapon() {
    TItemRec weapon;
    weapon.Kind = kKindWeapon;
    weapon.Name = "MP37";
    weapon.Picture = "gun_3";
    weapon.WeaponType = 3;
    weapon.StrRequired = 5;
    weapon.LevelRequired = 1;
    weapon.Image = FindImage(1, "gun_3");
    return weapon;
}

// Freeing a slot only empties its kind, as everywhere else.
void FreeSlot(TItemRec& item) {
    item.Kind.clear();
}

void StartingCharacterBlock() {
    Credits = 0;
    PlayerXPIncrease = kInitialXPIncrease;
    Strength = Dexterity = Accuracy = Vitality = Intelligence = kInitialAttribute;
    FreePoints = kInitialFreePoints;
    WeaponType = 3;
    PlayerLevel = kInitialLevel;
    Experience = 0;
    NextLevelExp = kInitialNextLevelExp;
    SkillLevels.fill(0);
}

} // namespace

// Nothing of the last character's items, skills or running effects stays; the maxima are
// taken last, from the fresh values, so health, energy, stamina and clip start full.
void ResetPlayer() {
    for (int i = 0; i < kInventorySlots; ++i) {
        FreeSlot(Inventory[static_cast<std::size_t>(i)]);
        QuestItemPaths[static_cast<std::size_t>(i)].clear();
    }
    FreeSlot(Equipment[kSlotArmor]);
    RageOn = WeaponPowerUpOn = MonstersFallbackOn = EnergyShieldOn = MindStormOn = false;
    RageBonus = 0;
    Equipment[kSlotWeapon] = DefaultWeapon();
    FreeSlot(Equipment[kSlotHelm]);
    FreeSlot(Equipment[kSlotAmuletA]);
    FreeSlot(Equipment[kSlotAmuletB]);
    AllSkills = false;
    ItemBonuses = TItemBonuses();
    Armor = 0;
    ActiveSkill = 0;
    QuickSkillA = QuickSkillB = 0;
    NextAmuletSlot = 0;
    StartingCharacterBlock();
    Ammo = WeaponMagazineSize();
    Stamina = MaxStamina();
    Armor = ArmorRating();
    Energy = MaxEnergy();
    Player.Life = MaxHealth();
}

void ResetSaveGame() {
    PlayerName.clear();
}
