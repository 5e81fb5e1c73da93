// The save writer of the content builder and the saves of the built game folder.
#include "character/SaveFile.h"
#include "platform/system/Files.h"
#include "platform/system/Records.h"
#include "tests/support/ScratchFolder.h"
#include "tools/mkdata/SaveSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Takes YAML save sources through CompileSave, which yields a fixed-size byte block, and back
// through ReadSaveFile into a TSaveGame. The first test checks that round trip field by field, the
// second feeds in sources and names that must be refused by an exception. The last compiles the
// sources of the content folder again and compares them with the .sav files in the built game
// folder. CompileSave takes a callback that says which maps exist: KnownMap accepts two fixed
// names, while the last test looks for the map files themselves.
bool KnownMap(const std::string& map) {
    return map == "Campaign\\aircrash" || map == "CustomScenarious\\demo";
}

// Binary mode hands the bytes on with their line endings unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ten values all differ, so two fields swapped by the writer or the reader would show. The
// block ends in a newline, which lets a case append another top-level key directly after it.
constexpr const char* kCharacter = "character: {strength: 9, dexterity: 8, accuracy: 7, vitality: 6, "
                                   "intelligence: 5, credits: 44, free_points: 3, experience: 120, "
                                   "level: 2, next_level_exp: 600}\n";

TEST(SaveWriter, ASaveWrittenFromItsSourceReadsBackFieldByField) {
    // The helm, the first amulet and most skills are left out on purpose, to see that gaps read
    // back as empty or zero. The doubled backslashes are C++ escapes; the YAML text holds single
    // ones.
    const std::string source =
        std::string("mode: campaign\nmap: Campaign\\aircrash\ndifficulty: 2\nquest_title: The pilot\n"
                    "quest_text: Find him\nquest_stage: 1\n") +
        kCharacter +
        "skills: {4: 2, 20: 1}\n"
        "equipment:\n"
        "  armor: {kind: armor, name: Vest, picture: armor_1, armor: 12, str_required: 7}\n"
        "  weapon: {kind: weapon, name: MP37, picture: gun_3, weapon_type: 3, str_required: 5,"
        " level_required: 1, damage_bonus: 4}\n"
        "  amulet_b: {kind: amul, name: Eye, picture: amul_2, vit_bonus: 3}\n"
        "inventory:\n"
        "  - ~\n"
        "  - {kind: \"$\", name: Key, picture: key, quest_path: Maps\\Campaign\\aircrash\\Items\\Key}\n"
        "  - {kind: gold, name: Gold, picture: gold, frame: 250}\n";
    const plat::TBytes bytes = mkdata::CompileSave("Hero", source, KnownMap);
    // Fatal, because the next check indexes the bytes directly.
    ASSERT_EQ(bytes.size(), kSaveFileSize);
    // Looks at the raw byte: a writer and a reader that agreed on the same wrong offset would
    // still pass the round trip below.
    EXPECT_EQ(bytes[156], kGameModeCampaign) << "GameMode at its offset";
    const TSaveGame save = ReadSaveFile(bytes);
    EXPECT_EQ(save.Difficulty, 2);
    EXPECT_EQ(save.CurrentMap, "Campaign\\aircrash");
    EXPECT_EQ(save.QuestTitle, "The pilot");
    EXPECT_EQ(save.QuestText, "Find him");
    EXPECT_EQ(save.QuestStage, 1);
    EXPECT_EQ(save.Strength, 9);
    EXPECT_EQ(save.Dexterity, 8);
    EXPECT_EQ(save.Accuracy, 7);
    EXPECT_EQ(save.Vitality, 6);
    EXPECT_EQ(save.Intelligence, 5);
    EXPECT_EQ(save.Credits, 44);
    EXPECT_EQ(save.FreePoints, 3);
    EXPECT_EQ(save.Experience, 120);
    EXPECT_EQ(save.PlayerLevel, 2);
    EXPECT_EQ(save.NextLevelExp, 600);
    // Skill numbers index SkillLevels directly, starting at 1. Only 4 and 20 were given, so the
    // others must read 0.
    for (int skill = 1; skill <= kItemSkillCount; ++skill)
        EXPECT_EQ(save.SkillLevels[static_cast<std::size_t>(skill)], skill == 4    ? 2
                                                                     : skill == 20 ? 1
                                                                                   : 0)
            << "skill " << skill;
    // The file's order: armor, helm, weapon, amulet A, amulet B.
    const auto& [armor, helm, weapon, amuletA, amuletB] = save.EquipmentItems;
    EXPECT_EQ(armor.Kind, "armor");
    EXPECT_EQ(armor.Name, "Vest");
    EXPECT_EQ(armor.Picture, "armor_1");
    EXPECT_EQ(armor.Armor, 12);
    EXPECT_EQ(armor.StrRequired, 7);
    // An empty Kind marks an unfilled slot. Leaving the helm out must not shift the weapon into
    // its place.
    EXPECT_TRUE(helm.Kind.empty());
    EXPECT_EQ(weapon.Name, "MP37");
    EXPECT_EQ(weapon.WeaponType, 3);
    EXPECT_EQ(weapon.LevelRequired, 1);
    EXPECT_EQ(weapon.DamageBonus, 4);
    EXPECT_TRUE(amuletA.Kind.empty());
    EXPECT_EQ(amuletB.Kind, "amul");
    EXPECT_EQ(amuletB.VitBonus, 3);
    // The "~" entry takes up slot 0, so the key lands in slot 1 and the gold in slot 2.
    EXPECT_TRUE(save.Inventory[0].Kind.empty());
    EXPECT_EQ(save.Inventory[1].Kind, "$");
    // QuestItemPaths runs parallel to Inventory: the path sits at the index of the item it belongs
    // to.
    EXPECT_EQ(save.QuestItemPaths[1], "Maps\\Campaign\\aircrash\\Items\\Key");
    EXPECT_EQ(save.Inventory[2].Kind, "gold");
    EXPECT_EQ(save.Inventory[2].Frame, 250);
    for (std::size_t slot = 3; slot < kInventorySlots; ++slot) EXPECT_TRUE(save.Inventory[slot].Kind.empty());
    // The comparison with the built saves further down depends on this, as it compiles each source
    // anew and expects identical bytes.
    EXPECT_EQ(mkdata::CompileSave("Hero", source, KnownMap), bytes) << "the same source, the same bytes";
    // This source also has no quest, skills, equipment or inventory, which shows that those keys
    // are optional.
    EXPECT_EQ(ReadSaveFile(mkdata::CompileSave("Hero",
                                               "mode: custom\nmap: CustomScenarious\\demo\n"
                                               "difficulty: 0\n" +
                                                   std::string(kCharacter),
                                               KnownMap))
                  .GameMode,
              kGameModeOther);
}

TEST(SaveWriter, RefusesABrokenSourceNamingTheSaveAndTheFault) {
    const std::string head = "mode: custom\nmap: CustomScenarious\\demo\ndifficulty: 1\n";
    // A complete source that compiles under a valid name. Cases add one bad key to it, or pair it
    // unchanged with a bad name, so that the fault named in the message can only be the one meant.
    const std::string good = head + kCharacter;
    struct Case {
        const char* label;
        std::string name;
        std::string source;
        const char* says;
    };
    // Limits are probed one step beyond: 51 characters for a map name of at most 50, 16 for a
    // picture of at most 15, skill 21 of 20, nine inventory entries of 8. The nine are all "~", so
    // the length of the list counts, not the filled slots. The unknown mode case cuts "good" at
    // "map:" to drop its first line, which leaves a single mode key.
    const Case cases[] = {
        {"not yaml", "Hero", "mode: [custom\n", "not well formed"},
        {"not a mapping", "Hero", "- mode\n", "not a mapping of keys"},
        {"unknown key", "Hero", good + "gold: 5\n", "unknown key \"gold\""},
        {"no mode", "Hero", "map: Campaign\\aircrash\ndifficulty: 1\n" + std::string(kCharacter),
         "no \"mode\""},
        {"unknown mode", "Hero", "mode: survival\n" + good.substr(good.find("map:")),
         "not campaign or custom"},
        {"map not built", "Hero",
         "mode: custom\nmap: Campaign\\gone\ndifficulty: 1\n" + std::string(kCharacter),
         "\"Campaign\\gone\" is not in the game folder"},
        {"map name too long", "Hero",
         "mode: custom\nmap: " + std::string(51, 'm') + "\ndifficulty: 1\n" + kCharacter,
         "\"map\" is longer than 50"},
        {"difficulty", "Hero",
         "mode: custom\nmap: CustomScenarious\\demo\ndifficulty: 3\n" + std::string(kCharacter),
         "\"difficulty\" is not 0"},
        {"no character", "Hero", head, "no \"character\""},
        {"a missing value", "Hero", head + "character: {strength: 5}\n",
         "the character has no \"dexterity\""},
        {"wrong type", "Hero", good + "quest_stage: two\n", "\"quest_stage\" has the wrong type"},
        {"skill number", "Hero", good + "skills: {21: 1}\n", "skill 21 is not one of 1..20"},
        {"unknown slot", "Hero", good + "equipment: {belt: {kind: armor}}\n", "unknown key \"belt\""},
        {"item without kind", "Hero", good + "equipment: {helm: {name: Cap}}\n", "the helm has no \"kind\""},
        {"item in the wrong slot", "Hero", good + "equipment: {helm: {kind: life}}\n",
         "the game would refuse it: an item is damaged"},
        {"weapon type", "Hero", good + "equipment: {weapon: {kind: weapon, weapon_type: 17}}\n",
         "an item is damaged"},
        {"quest path outside", "Hero", good + "inventory: [{kind: \"$\", quest_path: ..\\..\\x}]\n",
         "a quest item path leaves its folder"},
        {"nine items", "Hero", good + "inventory: [~, ~, ~, ~, ~, ~, ~, ~, ~]\n", "at most 8"},
        {"item name too long", "Hero",
         good + "inventory: [{kind: gold, picture: " + std::string(16, 'p') + "}]\n",
         "\"picture\" is longer than 15"},
        {"strength no character reaches", "Hero",
         head + "character: {strength: -100000001, dexterity: 5, accuracy: 5, vitality: 5, "
                "intelligence: 5, credits: 0, free_points: 20, experience: 0, level: 1, "
                "next_level_exp: 300}\n",
         "a value is out of range"},
        {"name with a dot", "../Hero", good, "the name is not"},
        {"name too long", "Sixteen letters!", good, "the name is not"},
        {"blank at the end", "Hero ", good, "the name is not"},
        {"a device name", "nul", good, "the name is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            mkdata::CompileSave(c.name, c.source, KnownMap);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // A search backwards from position 0 can match only at the very start, so this tests
            // for a prefix such as "save Hero: ".
            EXPECT_EQ(message.rfind("save " + c.name + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

// Every save source is shipped as the builder writes it, and one of them starts the custom
// scenario on its first map, which no menu reaches.
TEST(BuiltSaves, EverySaveSourceIsInTheGameFolder) {
    const fs::path game = ZEN_GAME_DIR;
    // Asks the built folder instead of a fixed list, so a save naming a map that was not built
    // makes CompileSave throw here.
    const auto builtMap = [&game](const std::string& map) {
        return plat::FileExists(plat::SafeJoin((game / "Maps").string() + "/", map + ".map"));
    };
    std::ifstream scenario(game / "Maps" / "CustomScenarious" / "demo.txt");
    std::string firstMap;
    std::getline(scenario, firstMap);
    // getline strips only the "\n". With CRLF line endings a "\r" would stay on the name and the
    // comparison with CurrentMap below would fail.
    if (!firstMap.empty() && firstMap.back() == '\r') firstMap.pop_back();
    // Also catches a missing scenario file, since a failed read leaves the string empty.
    ASSERT_FALSE(firstMap.empty());
    int custom = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ZEN_CONTENT_DIR) / "saves")) {
        if (entry.path().extension() != ".yaml") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const plat::TBytes built = zentest::ReadAll(game / "Save" / (name + ".sav"));
        // The stem serves as both the .sav file name and the name given to CompileSave, so
        // renaming a source renames the save.
        EXPECT_EQ(built, mkdata::CompileSave(name, ReadText(entry.path()), builtMap));
        ASSERT_EQ(built.size(), kSaveFileSize);
        const TSaveGame save = ReadSaveFile(built);
        if (save.GameMode == kGameModeOther && save.CurrentMap == "CustomScenarious\\" + firstMap) ++custom;
    }
    // Exactly one: a second save on that map fails as well, and so does a folder without any .yaml
    // file, where the loop checks nothing.
    EXPECT_EQ(custom, 1);
}

} // namespace
