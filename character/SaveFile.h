// The save file: one fixed record of 5,720 bytes per character, Save\<name>.sav. The game writes
// and reads it through this one codec, and the tests pin its offsets, so saves made by one build
// load in every other.
#pragma once

#include "character/Items.h"
#include "platform/system/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kSaveFileSize = 5720;
inline constexpr std::size_t kSaveTextLength = 50; // map name, quest title and quest text
inline constexpr std::size_t kSaveSkillsOffset = 204;
inline constexpr std::size_t kSaveItemsOffset = 284; // armor, helm, weapon, amulet A, amulet B
inline constexpr std::size_t kSaveInventoryOffset = 2064;
inline constexpr std::size_t kSaveQuestPathsOffset = 4912;
inline constexpr std::int32_t kGameModeCampaign = 1;
inline constexpr std::int32_t kGameModeOther = 2;

// The saved equipment runs armor, helm, weapon, amulet A, amulet B: not the order of Equipment.
inline constexpr int kSavedEquipmentSlots = 5;
inline constexpr std::array<int, kSavedEquipmentSlots> kSavedEquipmentOrder = {
    kSlotArmor, kSlotHelm, kSlotWeapon, kSlotAmuletA, kSlotAmuletB};

struct TSaveGame {
    std::uint8_t Difficulty = 0;
    std::string CurrentMap;
    std::string QuestTitle;
    std::string QuestText;
    std::int32_t GameMode = kGameModeCampaign;
    std::int32_t Strength = 0;
    std::int32_t Dexterity = 0;
    std::int32_t Accuracy = 0;
    std::int32_t Vitality = 0;
    std::int32_t Intelligence = 0;
    std::int32_t Credits = 0;
    std::int32_t FreePoints = 0;
    std::int32_t Experience = 0;
    std::int32_t PlayerLevel = 0;
    std::int32_t NextLevelExp = 0;
    std::int32_t QuestStage = 0;
    std::array<std::int32_t, kItemSkillCount + 1> SkillLevels{}; // 1..20; slot 0 spare
    std::array<TItemRec, kSavedEquipmentSlots> EquipmentItems;   // in the file's order
    std::array<TItemRec, kInventorySlots> Inventory;
    std::array<std::string, kInventorySlots> QuestItemPaths;
};

// The 5,720 bytes; texts longer than their fields are cut, unused bytes are zero.
plat::TBytes WriteSaveFile(const TSaveGame& save);
// Throws EInOutError when the bytes are fewer than a record; bytes after it are ignored.
TSaveGame ReadSaveFile(const plat::TBytes& bytes);
// Why the bytes cannot be a save this game wrote, or "" for a sound one: a short file, a length
// byte past its field (a free slot's bytes after its kind aside), an unknown item kind or one in
// the wrong slot, a weapon type outside 1..16, a difficulty outside 0..2, attributes or skill
// levels no character can reach, a map name the map loader refuses, a quest item path that
// leaves its folder. Bytes after the record are not looked at.
std::string SaveFileFault(const plat::TBytes& bytes);

// A save is named after its character, Save\<name>.sav, so a name is also a file name: the name
// box's characters (ASCII letters, digits, blank, "-" and "_"), at most kMaxSaveName of them,
// no blank at either end, and no device name a file system reserves (CON, NUL, COM1...).
inline constexpr std::size_t kMaxSaveName = 15;
bool IsSaveNameChar(char c);
bool IsSaveName(const std::string& name);
