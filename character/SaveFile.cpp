#include "character/SaveFile.h"

#include "game/MapFile.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"

#include <initializer_list>

static_assert(kSaveItemsOffset + kItemRecSize * kSavedEquipmentSlots == kSaveInventoryOffset);
static_assert(kSaveInventoryOffset + kItemRecSize * kInventorySlots == kSaveQuestPathsOffset);
static_assert(kSaveQuestPathsOffset + (kQuestItemPathLength + 1) * kInventorySlots == kSaveFileSize);

namespace {

constexpr std::size_t kReservedAfterTexts = 2;
constexpr int kMaxWeaponType = 16;
// Far beyond anything a character reaches in play, yet far from the edges of the integers, so
// the formulas fed from a save never overflow.
constexpr std::int32_t kSaneLimit = 100000000;
constexpr std::int32_t kSaneSkillLevel = 1000;

// The character block in file order; const or not, as the save is.
template <typename TSave> auto BlockFields(TSave& save) {
    return std::array{&save.Strength,     &save.Dexterity,    &save.Accuracy,   &save.Vitality,
                      &save.Intelligence, &save.Credits,      &save.FreePoints, &save.Experience,
                      &save.PlayerLevel,  &save.NextLevelExp, &save.QuestStage};
}

} // namespace

plat::TBytes WriteSaveFile(const TSaveGame& save) {
    plat::TRecordWriter writer;
    writer.WriteUInt8(save.Difficulty);
    writer.WriteShortString(save.CurrentMap, kSaveTextLength);
    writer.WriteShortString(save.QuestTitle, kSaveTextLength);
    writer.WriteShortString(save.QuestText, kSaveTextLength);
    writer.Pad(kReservedAfterTexts);
    writer.WriteInt32(save.GameMode);
    for (const std::int32_t* field : BlockFields(save)) writer.WriteInt32(*field);
    for (int skill = 1; skill <= kItemSkillCount; ++skill) writer.WriteInt32(save.SkillLevels[skill]);
    for (const TItemRec& item : save.EquipmentItems) WriteItemRec(writer, item);
    for (const TItemRec& item : save.Inventory) WriteItemRec(writer, item);
    for (const std::string& path : save.QuestItemPaths) writer.WriteShortString(path, kQuestItemPathLength);
    return writer.Bytes();
}

TSaveGame ReadSaveFile(const plat::TBytes& bytes) {
    if (bytes.size() < kSaveFileSize) throw plat::EInOutError("Read beyond end of file");
    plat::TRecordReader reader(bytes);
    TSaveGame save;
    save.Difficulty = reader.ReadUInt8();
    save.CurrentMap = reader.ReadShortString(kSaveTextLength);
    save.QuestTitle = reader.ReadShortString(kSaveTextLength);
    save.QuestText = reader.ReadShortString(kSaveTextLength);
    reader.Skip(kReservedAfterTexts);
    save.GameMode = reader.ReadInt32();
    for (std::int32_t* field : BlockFields(save)) *field = reader.ReadInt32();
    for (int skill = 1; skill <= kItemSkillCount; ++skill) save.SkillLevels[skill] = reader.ReadInt32();
    for (TItemRec& item : save.EquipmentItems) item = ReadItemRec(reader);
    for (TItemRec& item : save.Inventory) item = ReadItemRec(reader);
    for (std::string& path : save.QuestItemPaths) path = reader.ReadShortString(kQuestItemPathLength);
    return save;
}

namespace {

// The reader cuts a long length byte to its field, so the check looks at the raw bytes.
bool LengthFits(const plat::TBytes& bytes, std::size_t offset, std::size_t capacity) {
    return bytes[offset] <= capacity;
}

// A free slot's bytes after its empty kind are leftovers of whatever the slot held: they carry
// no meaning and are never damage.
bool ItemLengthsFit(const plat::TBytes& bytes, std::size_t offset) {
    if (!LengthFits(bytes, offset, kItemKindLength)) return false;
    if (bytes[offset] == 0) return true;
    const std::size_t name = offset + 1 + kItemKindLength;
    const std::size_t picture = name + 1 + kItemNameLength;
    return LengthFits(bytes, name, kItemNameLength) && LengthFits(bytes, picture, kItemPictureLength);
}

bool LengthsFit(const plat::TBytes& bytes) {
    for (std::size_t offset : {std::size_t{1}, std::size_t{52}, std::size_t{103}})
        if (!LengthFits(bytes, offset, kSaveTextLength)) return false;
    for (int i = 0; i < kSavedEquipmentSlots + kInventorySlots; ++i)
        if (!ItemLengthsFit(bytes, kSaveItemsOffset + kItemRecSize * static_cast<std::size_t>(i)))
            return false;
    for (int i = 0; i < kInventorySlots; ++i)
        if (!LengthFits(bytes,
                        kSaveQuestPathsOffset + (kQuestItemPathLength + 1) * static_cast<std::size_t>(i),
                        kQuestItemPathLength))
            return false;
    return true;
}

bool IsKnownKind(const std::string& kind) {
    for (const char* known :
         {kKindArmor, kKindHelm, kKindWeapon, kKindAmulet, kKindLifePotion, kKindManaPotion, kKindGold})
        if (kind == known) return true;
    return kind.empty() || kind[0] == kQuestItemMark;
}

bool ItemSound(const TItemRec& item) {
    if (!IsKnownKind(item.Kind)) return false;
    return item.Kind != kKindWeapon || (item.WeaponType >= 1 && item.WeaponType <= kMaxWeaponType);
}

// Each saved slot holds its own kind or nothing: a potion in the armor slot would be drunk by
// the re-equip instead of worn.
bool EquipmentSound(const TSaveGame& save) {
    const char* kinds[] = {kKindArmor, kKindHelm, kKindWeapon, kKindAmulet, kKindAmulet};
    for (int i = 0; i < kSavedEquipmentSlots; ++i) {
        const TItemRec& item = save.EquipmentItems[static_cast<std::size_t>(i)];
        if (!item.Kind.empty() && item.Kind != kinds[i]) return false;
        if (!ItemSound(item)) return false;
    }
    for (const TItemRec& item : save.Inventory)
        if (!ItemSound(item)) return false;
    return true;
}

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) {
    return v >= low && v <= high;
}

// Worn items with penalties take attributes below zero, and scripts and the console may set any
// quest stage: the game writes those itself, so they are no damage. Credits, free points,
// experience, level and the next level's experience take any value: scripts add to them without
// bounds, the game's sums on them wrap, and the HUD shows a NextLevelExp of 0 as an empty bar.
bool ValuesSane(const TSaveGame& save) {
    for (const std::int32_t* attribute :
         {&save.Strength, &save.Dexterity, &save.Accuracy, &save.Vitality, &save.Intelligence})
        if (!InRange(*attribute, -kSaneLimit, kSaneLimit)) return false;
    for (int skill = 1; skill <= kItemSkillCount; ++skill)
        if (!InRange(save.SkillLevels[skill], 0, kSaneSkillLevel)) return false;
    return true;
}

// One plain name without separators or dots of its own making: an item's file stem.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && plat::IsSafeName(name) &&
           name != ".";
}

// The map part of a quest item's stem, as the game makes stems: no drive or other colon.
bool IsStemMapName(const std::string& map) {
    return !map.empty() && map.find(':') == std::string::npos && plat::IsSafeName(map);
}

// A quest item's stem is Maps\<map>\Items\<name>, and nothing else may be opened through it.
bool QuestPathSound(const std::string& path) {
    if (path.empty()) return true;
    const std::string prefix = "Maps\\";
    const std::string items = "\\Items\\";
    if (path.compare(0, prefix.size(), prefix) != 0) return false;
    const std::size_t at = path.rfind(items);
    if (at == std::string::npos || at < prefix.size()) return false;
    return IsStemMapName(path.substr(prefix.size(), at - prefix.size())) &&
           IsPlainName(path.substr(at + items.size()));
}

} // namespace

std::string SaveFileFault(const plat::TBytes& bytes) {
    if (bytes.size() < kSaveFileSize) return "the file is shorter than a save";
    if (!LengthsFit(bytes)) return "a text is longer than its field";
    const TSaveGame save = ReadSaveFile(bytes);
    if (save.Difficulty > 2) return "the difficulty is unknown";
    if (!EquipmentSound(save)) return "an item is damaged";
    if (!ValuesSane(save)) return "a value is out of range";
    if (!IsMapName(save.CurrentMap)) return "the map name leaves the maps folder";
    for (const std::string& path : save.QuestItemPaths)
        if (!QuestPathSound(path)) return "a quest item path leaves its folder";
    return {};
}

namespace {

bool IsDeviceName(const std::string& name) {
    const std::string upper = plat::UpperCase(name);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (upper == device) return true;
    const bool numbered = upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT"));
    return numbered && upper[3] >= '1' && upper[3] <= '9';
}

} // namespace

bool IsSaveNameChar(char c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    return letter || digit || c == ' ' || c == '-' || c == '_';
}

bool IsSaveName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSaveName) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name)
        if (!IsSaveNameChar(c)) return false;
    return !IsDeviceName(name);
}
