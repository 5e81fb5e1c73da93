#include "character/SaveGame.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/QuestItems.h"
#include "character/RoleSystem.h"
#include "character/SaveFile.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "console/Console.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Log.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "platform/system/Files.h"
#include "platform/system/Int32.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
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

namespace {

// "Не могу загрузить игру" in Windows-1251, the code page of the log's text.
#define ZEN_CANNOT_LOAD "\xCD\xE5 \xEC\xEE\xE3\xF3 \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC \xE8\xE3\xF0\xF3"

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string ShownSavePath(const std::string& name) {
    return GamePath + "Save\\" + name + ".sav";
}

// A running Rage lifts the attributes only for its time: the save keeps the character's own.
std::int32_t WithoutRage(std::int32_t attribute) {
    return RageOn ? plat::SubWrap(attribute, RageBonus) : attribute;
}

TSaveGame CaptureSave() {
    TSaveGame save;
    save.Difficulty = Difficulty;
    save.CurrentMap = CurrentMap;
    save.QuestTitle = QuestTitle;
    save.QuestText = QuestText;
    save.GameMode = CampaignMode ? kGameModeCampaign : kGameModeOther;
    save.Strength = WithoutRage(Strength);
    save.Dexterity = WithoutRage(Dexterity);
    save.Accuracy = WithoutRage(Accuracy);
    save.Vitality = WithoutRage(Vitality);
    save.Intelligence = WithoutRage(Intelligence);
    save.Credits = Credits;
    save.FreePoints = FreePoints;
    save.Experience = Experience;
    save.PlayerLevel = PlayerLevel;
    save.NextLevelExp = NextLevelExp;
    save.QuestStage = QuestStage;
    save.SkillLevels = SkillLevels;
    for (int i = 0; i < kSavedEquipmentSlots; ++i)
        save.EquipmentItems[static_cast<std::size_t>(i)] =
            Equipment[static_cast<std::size_t>(kSavedEquipmentOrder[i])];
    save.Inventory = Inventory;
    for (int i = 0; i < kInventorySlots; ++i)
        save.QuestItemPaths[static_cast<std::size_t>(i)] = QuestItemPaths[static_cast<std::size_t>(i)];
    return save;
}

void ApplyValues(const TSaveGame& save) {
    if (save.GameMode == kGameModeCampaign)
        CampaignMode = true;
    else
        CustomMode = true;
    Difficulty = save.Difficulty;
    QuestTitle = save.QuestTitle;
    QuestText = save.QuestText;
    Strength = save.Strength;
    Dexterity = save.Dexterity;
    Accuracy = save.Accuracy;
    Vitality = save.Vitality;
    Intelligence = save.Intelligence;
    Credits = save.Credits;
    FreePoints = save.FreePoints;
    Experience = save.Experience;
    PlayerLevel = save.PlayerLevel;
    NextLevelExp = save.NextLevelExp;
    QuestStage = save.QuestStage;
    SkillLevels = save.SkillLevels;
}

// The saved attributes and skill levels hold the items' bonuses already; what is worn before
// (the new character's MP37) goes to backpack slot 0, which the saved backpack then replaces.
void ApplyItems(const TSaveGame& save) {
    for (const TItemRec& item : save.EquipmentItems)
        if (!IsFreeSlot(item)) EquipOrUseItem(item, 0, true);
    for (int i = 0; i < kInventorySlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        Inventory[slot] = save.Inventory[slot];
        Inventory[slot].Image = nullptr;
        QuestItemPaths[slot] = save.QuestItemPaths[slot];
    }
    Ammo = WeaponMagazineSize();
    Stamina = MaxStamina();
    Energy = MaxEnergy();
    Player.Life = MaxHealth();
}

std::string ItemImageLine(const TItemRec& item) {
    return std::string(item.Picture) + " pattern-" + std::to_string(item.Frame);
}

void DumpSave(const TSaveGame& save) {
    AddConsoleLine("--Savegame debugg--");
    const char* labels[] = {"Armor: image-", "Helm: image-", "Weapon: image-", "Amul1: image-",
                            "Amul2: image-"};
    for (int i = 0; i < kSavedEquipmentSlots; ++i)
        AddConsoleLine(labels[i] + ItemImageLine(save.EquipmentItems[static_cast<std::size_t>(i)]));
    for (int i = 0; i < kInventorySlots; ++i)
        AddConsoleLine("Inv[" + std::to_string(i) + "]: image-" +
                       ItemImageLine(save.Inventory[static_cast<std::size_t>(i)]));
    AddConsoleLine("-------------------");
}

// Every picture the load looks up is in the main image list: a missing one would end the
// program half-way through the load. A quest item looks up its picture only when the bitmap
// its path names cannot be read.
bool PicturesKnown(const TSaveGame& save) {
    for (const TItemRec& item : save.EquipmentItems)
        if (!IsFreeSlot(item) && !HasImage(kTableMain, std::string_view(item.Picture))) return false;
    for (int i = 0; i < kInventorySlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const TItemRec& item = save.Inventory[slot];
        if (IsFreeSlot(item) || (IsQuestItem(item) && HasQuestItemBitmap(save.QuestItemPaths[slot])))
            continue;
        if (!HasImage(kTableMain, std::string_view(item.Picture))) return false;
    }
    return true;
}

void LoadFailed(const std::string& shown) {
    AddConsoleLine("Error loading game! " + Quoted(shown));
    WriteLog(ZEN_CANNOT_LOAD " " + Quoted(shown), true);
    ReturnToMenu();
}

} // namespace

std::string SavePath(const std::string& name) {
    if (!IsSaveName(name)) return {};
    return plat::SafeJoin(GamePath + "Save\\", name + ".sav");
}

void SaveGame() {
    const std::string shown = ShownSavePath(PlayerName);
    try {
        const std::string path = SavePath(PlayerName);
        if (path.empty()) throw plat::EInOutError("Not a save name: " + PlayerName);
        // A game folder without its Save folder still keeps the character.
        plat::ForceDirectories(GamePath + "Save\\");
        plat::ReplaceRecordFile(path, WriteSaveFile(CaptureSave()));
        AddConsoleLine("Game saved as " + Quoted(shown));
    } catch (const plat::EInOutError&) {
        // The console is mostly closed: the player must see that the game was not saved.
        AddConsoleLine("Error saving game! " + Quoted(shown));
        ShowMessageBox("Error saving game!", Quoted(shown));
    }
}

void LoadGame(const std::string& name) {
    const std::string shown = ShownSavePath(name);
    const std::string path = SavePath(name);
    if (path.empty() || !plat::FileExists(path)) {
        ShowMessageBox("File not found!", Quoted(shown));
        return;
    }
    // One record and the byte after it, read once: a longer file is read no further and loads
    // by its record. Checked before anything changes, and closed before the map load's
    // autosave replaces it.
    plat::TBytes bytes;
    if (!plat::ReadFileHead(path, kSaveFileSize + 1, bytes) || !SaveFileFault(bytes).empty()) {
        LoadFailed(shown);
        return;
    }
    const TSaveGame save = ReadSaveFile(bytes);
    if (!PicturesKnown(save)) {
        LoadFailed(shown);
        return;
    }
    ResetPlayer();
    PlayerName = name;
    ApplyValues(save);
    ApplyItems(save);
    if (DevInfo) DumpSave(save);
    RestoreItemImages(save.EquipmentItems, save.Inventory);
    if (!LoadMapUnlessDamaged(save.CurrentMap)) {
        LoadFailed(shown);
        return;
    }
    AddConsoleLine("Game loaded from " + Quoted(shown));
}
