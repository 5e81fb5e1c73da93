// Save/: every content/saves/<name>.yaml written as Save/<name>.sav. The maps are built first,
// so a save can only start on a map the game folder holds.
#include "character/SaveFile.h"
#include "platform/system/Files.h"
#include "tools/mkdata/BuildFiles.h"
#include "tools/mkdata/MkData.h"
#include "tools/mkdata/SaveSource.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mkdata {

namespace fs = std::filesystem;

namespace {

using TIntField = std::pair<const char*, std::int32_t TSaveGame::*>;
// Each key here is both allowed and required: ReadCharacter builds its list of known keys from
// this table and then reads every entry without a fallback. A new pair therefore makes older
// sources fail until they name the key.
const TIntField kCharacterFields[] = {
    {"strength", &TSaveGame::Strength},         {"dexterity", &TSaveGame::Dexterity},
    {"accuracy", &TSaveGame::Accuracy},         {"vitality", &TSaveGame::Vitality},
    {"intelligence", &TSaveGame::Intelligence}, {"credits", &TSaveGame::Credits},
    {"free_points", &TSaveGame::FreePoints},    {"experience", &TSaveGame::Experience},
    {"level", &TSaveGame::PlayerLevel},         {"next_level_exp", &TSaveGame::NextLevelExp},
};

using TItemField = std::pair<const char*, std::int32_t TItemRec::*>;
// Unlike the character's numbers these are optional: Item reads a missing one as 0, so a source
// lists just the bonuses and requirements an item has.
const TItemField kItemNumbers[] = {
    {"weapon_type", &TItemRec::WeaponType},
    {"armor", &TItemRec::Armor},
    {"damage_bonus", &TItemRec::DamageBonus},
    {"str_bonus", &TItemRec::StrBonus},
    {"dex_bonus", &TItemRec::DexBonus},
    {"acc_bonus", &TItemRec::AccBonus},
    {"int_bonus", &TItemRec::IntBonus},
    {"vit_bonus", &TItemRec::VitBonus},
    {"frame", &TItemRec::Frame},
    {"str_required", &TItemRec::StrRequired},
    {"level_required", &TItemRec::LevelRequired},
};

// The equipment by its slot's name, in the file's order.
const char* const kEquipmentNames[kSavedEquipmentSlots] = {"armor", "helm", "weapon", "amulet_a", "amulet_b"};

// Turns one parsed source into a TSaveGame. The name is kept so that every fault can say which
// save it came from. Keys are checked before values are read, because a misspelt optional key
// would otherwise be taken for a missing one and its default used without a word.
class TSaveReader {
public:
    TSaveReader(std::string name, std::function<bool(const std::string&)> mapExists)
        : name_(std::move(name)), mapExists_(std::move(mapExists)) {}

    // The first fault ends the reading, so a source with several reports them one run at a time.
    // Skills, equipment and inventory may be left out, and the record then keeps the values it was
    // constructed with.
    TSaveGame Read(const YAML::Node& root) {
        std::vector<std::string> keys = {"mode",       "map",         "difficulty", "quest_title",
                                         "quest_text", "quest_stage", "character",  "skills",
                                         "equipment",  "inventory"};
        CheckKeys(root, "the source", keys);
        TSaveGame save;
        save.GameMode = Mode(root);
        save.CurrentMap = Text(root, "map", kSaveTextLength, true);
        // Text makes sure that the key is there, not that it says something, so an empty map name
        // is also left to this test.
        if (!mapExists_(save.CurrentMap))
            Fail("the map \"" + save.CurrentMap + "\" is not in the game folder");
        const std::int32_t difficulty = Int(root, "difficulty", "the source", std::nullopt);
        // The range is tested on the full integer, before the cast to one byte: 256 would
        // otherwise be narrowed to 0 and pass as easy.
        if (difficulty < 0 || difficulty > 2)
            Fail("\"difficulty\" is not 0 (easy), 1 (normal) or 2 (difficult)");
        save.Difficulty = static_cast<std::uint8_t>(difficulty);
        save.QuestTitle = Text(root, "quest_title", kSaveTextLength, false);
        save.QuestText = Text(root, "quest_text", kSaveTextLength, false);
        save.QuestStage = Int(root, "quest_stage", "the source", 0);
        // A missing key gives an undefined node that tests false rather than an exception, since
        // the root is const here. Each section reader has to make that test before it uses its
        // node.
        ReadCharacter(root["character"], save);
        ReadSkills(root["skills"], save);
        ReadEquipment(root["equipment"], save);
        ReadInventory(root["inventory"], save);
        return save;
    }

    // Public because CompileSave reports its own faults through it too. Being noreturn, it lets
    // Value and Mode end on a call to it without returning a value.
    [[noreturn]] void Fail(const std::string& detail) const {
        throw std::runtime_error("save " + name_ + ": " + detail);
    }

private:
    void CheckKeys(const YAML::Node& node, const std::string& where,
                   const std::vector<std::string>& allowed) {
        // An empty source parses to a null node, not a mapping, and is stopped here.
        if (!node.IsMap()) Fail(where + " is not a mapping of keys");
        for (const auto& entry : node) {
            const std::string key = entry.first.as<std::string>();
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                Fail(where + " has the unknown key \"" + key + "\"");
        }
    }

    // Wraps the conversion so that a yaml-cpp exception becomes a fault naming the save and the
    // key. For a 32-bit integer both 12.5 and 3000000000 fail, as the text must convert completely
    // and fit the type.
    template <typename T> T Value(const YAML::Node& node, const std::string& what) {
        try {
            return node.as<T>();
        } catch (const YAML::Exception&) {
            Fail(what + " has the wrong type");
        }
    }

    // An empty fallback makes the key required. The fallback stands in for a missing key only: one
    // that is present with the wrong type still fails.
    std::int32_t Int(const YAML::Node& parent, const std::string& key, const std::string& where,
                     std::optional<std::int32_t> fallback) {
        const YAML::Node node = parent[key];
        if (!node) {
            if (!fallback) Fail(where + " has no \"" + key + "\"");
            return *fallback;
        }
        return Value<std::int32_t>(node, "\"" + key + "\"");
    }

    // The limit is compared with the string's size in bytes, and yaml-cpp hands out UTF-8, so a
    // letter outside ASCII uses up two or more of it. Too long a text is refused rather than cut.
    std::string Text(const YAML::Node& parent, const std::string& key, std::size_t limit, bool required) {
        const YAML::Node node = parent[key];
        if (!node && required) Fail("the source has no \"" + key + "\"");
        const std::string text = node ? Value<std::string>(node, "\"" + key + "\"") : "";
        if (text.size() > limit)
            Fail("\"" + key + "\" is longer than " + std::to_string(limit) + " characters");
        return text;
    }

    std::int32_t Mode(const YAML::Node& root) {
        const std::string mode = Text(root, "mode", kSaveTextLength, true);
        if (mode == "campaign") return kGameModeCampaign;
        if (mode == "custom") return kGameModeOther;
        Fail("\"mode\" is \"" + mode + "\", not campaign or custom");
    }

    // The one section that must be present; it is tested before CheckKeys so that the message says
    // it is missing, not that it is malformed.
    void ReadCharacter(const YAML::Node& node, TSaveGame& save) {
        if (!node) Fail("the source has no \"character\"");
        std::vector<std::string> keys;
        for (const auto& [key, field] : kCharacterFields) keys.emplace_back(key);
        CheckKeys(node, "the character", keys);
        for (const auto& [key, field] : kCharacterFields)
            save.*field = Int(node, key, "the character", std::nullopt);
    }

    // The skill number is itself the index: skill 20 goes to SkillLevels[20] and element 0 is
    // never written, so the array needs one element more than there are skills. The range test
    // must stay ahead of the write. Skills not listed keep their initial level.
    void ReadSkills(const YAML::Node& node, TSaveGame& save) {
        if (!node) return;
        if (!node.IsMap()) Fail("\"skills\" is not a mapping of skill numbers to levels");
        for (const auto& entry : node) {
            const int skill = Value<int>(entry.first, "a skill number");
            if (skill < 1 || skill > kItemSkillCount)
                Fail("skill " + std::to_string(skill) + " is not one of 1..20");
            save.SkillLevels[static_cast<std::size_t>(skill)] =
                Value<std::int32_t>(entry.second, "a skill level");
        }
    }

    // The questPath pointer also decides which keys are legal. The backpack passes one and may use
    // "quest_path"; equipment passes null, so there the key is refused as unknown instead of being
    // dropped.
    TItemRec Item(const YAML::Node& node, const std::string& where, std::string* questPath) {
        std::vector<std::string> keys = {"kind", "name", "picture"};
        for (const auto& [key, field] : kItemNumbers) keys.emplace_back(key);
        if (questPath) keys.emplace_back("quest_path");
        CheckKeys(node, where, keys);
        TItemRec item;
        item.Kind = ItemText(node, "kind", where, kItemKindLength);
        // A missing kind and an empty one both arrive as an empty string, so this single test
        // covers both.
        if (item.Kind.empty()) Fail(where + " has no \"kind\"");
        item.Name = ItemText(node, "name", where, kItemNameLength);
        item.Picture = ItemText(node, "picture", where, kItemPictureLength);
        for (const auto& [key, field] : kItemNumbers) item.*field = Int(node, key, where, 0);
        if (questPath) *questPath = ItemText(node, "quest_path", where, kQuestItemPathLength);
        return item;
    }

    std::string ItemText(const YAML::Node& node, const char* key, const std::string& where,
                         std::size_t limit) {
        const std::string text = node[key] ? Value<std::string>(node[key], where + "'s \"" + key + "\"") : "";
        if (text.size() > limit)
            Fail(where + "'s \"" + key + "\" is longer than " + std::to_string(limit) + " characters");
        return text;
    }

    // A slot stays empty when its key is left out. Writing "helm: ~" does not do the same: a null
    // node is still defined, so it reaches Item and fails there as no mapping.
    void ReadEquipment(const YAML::Node& node, TSaveGame& save) {
        if (!node) return;
        const std::vector<std::string> keys(std::begin(kEquipmentNames), std::end(kEquipmentNames));
        CheckKeys(node, "the equipment", keys);
        for (int i = 0; i < kSavedEquipmentSlots; ++i) {
            const YAML::Node item = node[kEquipmentNames[i]];
            if (item)
                save.EquipmentItems[static_cast<std::size_t>(i)] =
                    Item(item, std::string("the ") + kEquipmentNames[i], nullptr);
        }
    }

    // Backpack slots in order; an empty entry (~) keeps a slot free.
    void ReadInventory(const YAML::Node& node, TSaveGame& save) {
        if (!node) return;
        if (!node.IsSequence()) Fail("\"inventory\" is not a list of items");
        // Free entries count towards the limit too. The loop below indexes Inventory and
        // QuestItemPaths by list position, so this test is what keeps it inside them.
        if (node.size() > static_cast<std::size_t>(kInventorySlots))
            Fail("\"inventory\" holds " + std::to_string(node.size()) + " items, at most 8");
        for (std::size_t slot = 0; slot < node.size(); ++slot) {
            // Skipping does not close the gap: in a list of ~ and a sword, the sword lands in slot
            // 1. Fault messages count slots from 0 in the same way.
            if (node[slot].IsNull()) continue;
            save.Inventory[slot] =
                Item(node[slot], "backpack slot " + std::to_string(slot), &save.QuestItemPaths[slot]);
        }
    }

    std::string name_;
    std::function<bool(const std::string&)> mapExists_;
};

} // namespace

plat::TBytes CompileSave(const std::string& name, const std::string& source,
                         const std::function<bool(const std::string& map)>& mapExists) {
    // Built before anything is checked, because its Fail words every fault below, the bad name
    // included.
    TSaveReader reader(name, mapExists);
    if (!IsSaveName(name))
        reader.Fail("the name is not 1 to 15 letters, digits, inner blanks, \"-\" or \"_\"");
    YAML::Node root;
    try {
        root = YAML::Load(source);
    } catch (const YAML::Exception& error) {
        // The yaml-cpp text carries the line and column where parsing stopped.
        reader.Fail(std::string("the source is not well formed: ") + error.what());
    }
    const plat::TBytes bytes = WriteSaveFile(reader.Read(root));
    // The game checks every save before it loads one: a shipped save must pass the same check.
    const std::string fault = SaveFileFault(bytes);
    if (!fault.empty()) reader.Fail("the game would refuse it: " + fault);
    return bytes;
}

// A missing source folder means no saves to ship and is no error. A fault in one source throws out
// of the loop: saves already written stay, later ones are not reached.
void BuildSaves(const TBuildContext& context) {
    const fs::path sources = context.ContentDir / "saves";
    if (!fs::is_directory(sources)) return;
    std::vector<fs::path> files;
    // Subfolders are not searched, and the extension is compared exactly, so "hero.yml" or
    // "hero.YAML" is passed over.
    for (const auto& entry : fs::directory_iterator(sources))
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes each run write the saves, and meet the first
    // fault, in the same order.
    std::sort(files.begin(), files.end());
    const std::string maps = (context.GameDir / "Maps").string() + "/";
    // Matched without case, the way the game's resolver finds the map; a name leaving the folder is none.
    const auto mapExists = [&maps](const std::string& map) {
        return plat::FileExists(plat::SafeJoin(maps, map + ".map"));
    };
    for (const fs::path& file : files) {
        // Compiled completely before WriteFile is called, so a faulty source never leaves a
        // half-made save behind.
        const plat::TBytes bytes = CompileSave(file.stem().string(), ReadText(file), mapExists);
        WriteFile(context.GameDir / "Save" / (file.stem().string() + ".sav"), bytes);
    }
}

} // namespace mkdata
