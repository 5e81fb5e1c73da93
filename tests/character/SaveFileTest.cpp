/*
 * Pins down where each part of a save file lies and which contents count as damage. SampleSave
 * fills a game with recognisable values, WriteSaveFile turns it into bytes and ReadSaveFile turns
 * them back. The damage tests start from those good bytes, change a few at a known offset and ask
 * SaveFileFault, whose answer is an empty text for a sound file. The later tests guard the other
 * side, that values met in play, leftovers in free slots and map names the loader takes are not
 * refused.
 */
#include "character/SaveFile.h"

#include "game/MapFile.h"
#include "platform/system/Rtl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace zen::test {
namespace {

// The weapon type is given by the caller because the check looks at it for the worn weapon. The
// other items carry 0 and still pass.
TItemRec Item(const char* kind, const char* name, std::int32_t weaponType) {
    TItemRec item;
    item.Kind = kind;
    item.Name = name;
    item.Picture = "pic";
    item.WeaponType = weaponType;
    item.Frame = 7;
    return item;
}

// Every field a different value, so a field written at another's place shows.
TSaveGame SampleSave() {
    TSaveGame save;
    save.Difficulty = 2;
    save.CurrentMap = "Campaign\\aircrash";
    save.QuestTitle = "Find the pilot";
    save.QuestText = "He went north";
    save.GameMode = kGameModeCampaign;
    // Counts up in the file's order, so the field at place i holds 101 + i: the next level's
    // experience, tenth in the list, is 110 and the quest stage is 111.
    std::int32_t v = 101;
    for (std::int32_t* field :
         {&save.Strength, &save.Dexterity, &save.Accuracy, &save.Vitality, &save.Intelligence, &save.Credits,
          &save.FreePoints, &save.Experience, &save.PlayerLevel, &save.NextLevelExp, &save.QuestStage})
        *field = v++;
    for (int k = 1; k <= kItemSkillCount; ++k) save.SkillLevels[k] = k;
    // The order is fixed: armor, helm, weapon and two amulets. The check refuses an item whose
    // kind does not suit its slot.
    save.EquipmentItems = {Item("armor", "Coat", 0), Item("helm", "Cap", 0), Item("weapon", "Gun", 12),
                           Item("amul", "Ring A", 0), Item("amul", "Ring B", 0)};
    save.Inventory[0] = Item("life", "Potion", 0);
    save.Inventory[7] = Item("$", "Key", 0);
    // The path has the same index as the quest item in the backpack, which is what ties the two
    // together.
    save.QuestItemPaths[7] = "Maps\\Campaign\\aircrash\\Items\\Key";
    return save;
}

std::int32_t Int32At(const plat::TBytes& bytes, std::size_t offset) {
    std::int32_t v = 0;
    // Copied byte by byte because an offset in a byte buffer need not suit an integer's alignment.
    // The value is read in the host's byte order.
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

std::string TextAt(const plat::TBytes& bytes, std::size_t offset) {
    // The offset is that of the length byte; the characters start one further on.
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), bytes[offset]);
}

TEST(SaveFile, FieldsLieAtTheirOffsets) {
    const plat::TBytes bytes = WriteSaveFile(SampleSave());
    ASSERT_EQ(bytes.size(), kSaveFileSize);
    EXPECT_EQ(bytes[0], 2);
    struct TextCase {
        const char* Name;
        std::size_t Offset;
        const char* Text;
    };
    // Each text takes its capacity plus a length byte: the map at 1 holds 50, so the title starts
    // at 52 and the quest text at 103. Item records are 356 bytes each. Five worn ones from 284
    // end at 2064, eight in the backpack end at 4912, and the eight paths of 101 bytes follow.
    const TextCase texts[] = {
        {"map", 1, "Campaign\\aircrash"},
        {"quest title", 52, "Find the pilot"},
        {"quest text", 103, "He went north"},
        {"armor kind", 284, "armor"},
        {"helm kind", 640, "helm"},
        {"weapon kind", 996, "weapon"},
        {"amulet A name", 1352 + 21, "Ring A"},
        {"amulet B name", 1708 + 21, "Ring B"},
        {"backpack 0 kind", 2064, "life"},
        {"backpack 7 name", 2064 + 7 * 356 + 21, "Key"},
        {"quest path 7", 4912 + 7 * 101, "Maps\\Campaign\\aircrash\\Items\\Key"},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TextAt(bytes, c.Offset), c.Text);
    }
    EXPECT_EQ(Int32At(bytes, 156), kGameModeCampaign);
    // The eleven numbers that SampleSave counted up from 101, four bytes each from 160. They end
    // at 204, where the skills begin.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Int32At(bytes, 160 + 4 * static_cast<std::size_t>(i)), 101 + i) << i;
    // Skill k is stored at place k - 1, so skill 1 is at 204 and skill 20 at 280.
    for (int k = 1; k <= kItemSkillCount; ++k) EXPECT_EQ(Int32At(bytes, 204 + 4 * (k - 1)), k) << k;
    // Inside a record the kind takes 21 bytes, the name 151 and the picture 16, which makes 188.
    EXPECT_EQ(Int32At(bytes, 996 + 188), 12) << "the weapon's type follows its three texts";
}

TEST(SaveFile, ReadsBackWhatWasWrittenAndCutsLongTexts) {
    TSaveGame save = SampleSave();
    save.QuestTitle = std::string(60, 't');
    // 13 characters of folders and 120 of name make 133, of which 100 are kept.
    save.QuestItemPaths[1] = "Maps\\m\\Items\\" + std::string(120, 'n');
    const TSaveGame read = ReadSaveFile(WriteSaveFile(save));
    EXPECT_EQ(read.QuestTitle, std::string(50, 't'));
    EXPECT_EQ(read.QuestItemPaths[1].size(), 100u);
    // Once cut, a save no longer changes: reading and writing it again gives the same bytes.
    EXPECT_EQ(WriteSaveFile(read), WriteSaveFile(ReadSaveFile(WriteSaveFile(read))));
    const TSaveGame same = ReadSaveFile(WriteSaveFile(SampleSave()));
    EXPECT_EQ(same.CurrentMap, "Campaign\\aircrash");
    EXPECT_EQ(same.NextLevelExp, 110);
    EXPECT_EQ(same.EquipmentItems[2].Name, "Gun");
    EXPECT_EQ(same.Inventory[7].Kind, "$");
    EXPECT_EQ(same.QuestItemPaths[7], "Maps\\Campaign\\aircrash\\Items\\Key");
    // One byte less than the record is an error that reading throws, not a save with zeros at its
    // end.
    EXPECT_THROW(ReadSaveFile(plat::TBytes(kSaveFileSize - 1)), plat::EInOutError);
}

TEST(SaveFile, EveryDamageIsFound) {
    const plat::TBytes good = WriteSaveFile(SampleSave());
    // The starting point has to be sound, or each case below would pass for a reason other than
    // its own damage.
    ASSERT_EQ(SaveFileFault(good), "");
    auto setInt = [](plat::TBytes& b, std::size_t offset, std::int32_t v) {
        std::memcpy(b.data() + offset, &v, 4);
    };
    auto setText = [](plat::TBytes& b, std::size_t offset, const std::string& text) {
        // Writes the new length and text over the old one without clearing the rest, so the
        // remaining bytes of the old text stay in the field.
        b[offset] = static_cast<std::uint8_t>(text.size());
        std::memcpy(b.data() + offset + 1, text.data(), text.size());
    };
    struct Case {
        const char* Name;
        std::function<void(plat::TBytes&)> Damage;
    };
    // The length cases change just the length byte, to more than the field can hold: 51 for the
    // map's 50, 151 for a name's 150, 16 for a picture's 15. They aim at slots that hold an item,
    // since the lengths in a free slot are not judged. The path cases keep valid lengths, so their
    // contents alone are at fault.
    const Case cases[] = {
        {"short file", [](plat::TBytes& b) { b.pop_back(); }},
        {"map length past its field", [](plat::TBytes& b) { b[1] = 51; }},
        {"quest text length past its field", [](plat::TBytes& b) { b[103] = 200; }},
        {"item name length past its field", [](plat::TBytes& b) { b[2064 + 21] = 151; }},
        {"picture length past its field", [](plat::TBytes& b) { b[996 + 172] = 16; }},
        {"quest path length past its field", [](plat::TBytes& b) { b[4912] = 101; }},
        {"difficulty 3", [](plat::TBytes& b) { b[0] = 3; }},
        {"unknown kind", [&](plat::TBytes& b) { setText(b, 2064, "bomb"); }},
        {"potion in the armor slot", [&](plat::TBytes& b) { setText(b, 284, "life"); }},
        {"weapon type 0", [&](plat::TBytes& b) { setInt(b, 996 + 188, 0); }},
        {"weapon type 17", [&](plat::TBytes& b) { setInt(b, 996 + 188, 17); }},
        {"strength far below zero", [&](plat::TBytes& b) { setInt(b, 160, -100000001); }},
        {"negative skill", [&](plat::TBytes& b) { setInt(b, 204, -3); }},
        {"empty map", [&](plat::TBytes& b) { setText(b, 1, ""); }},
        {"map up the tree", [&](plat::TBytes& b) { setText(b, 1, "..\\..\\etc\\x"); }},
        {"absolute map", [&](plat::TBytes& b) { setText(b, 1, "/etc/passwd"); }},
        {"map on a drive", [&](plat::TBytes& b) { setText(b, 1, "C:maps"); }},
        {"quest path with a colon in its map",
         [&](plat::TBytes& b) { setText(b, 4912, "Maps\\a:b\\Items\\x"); }},
        {"quest path elsewhere", [&](plat::TBytes& b) { setText(b, 4912, "System\\Config"); }},
        {"quest path up the tree", [&](plat::TBytes& b) { setText(b, 4912, "Maps\\..\\..\\Items\\x"); }},
        {"quest name with a folder", [&](plat::TBytes& b) { setText(b, 4912, "Maps\\m\\Items\\a\\..\\b"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh copy for each case, so that damages do not add up.
        plat::TBytes bytes = good;
        c.Damage(bytes);
        EXPECT_NE(SaveFileFault(bytes), "");
    }
}

// Each bound the check holds, tried at its edge and one past: a text exactly as long as its
// field, the ends of the attributes' and skills' ranges, the first and last weapon type, the
// record's own size, and the last slot of each of the file's tables.
TEST(SaveFile, EachBoundHoldsAtItsEdgeAndIsDamageOnePast) {
    auto setInt = [](plat::TBytes& b, std::size_t offset, std::int32_t v) {
        std::memcpy(b.data() + offset, &v, 4);
    };
    auto setText = [](plat::TBytes& b, std::size_t offset, const std::string& text) {
        b[offset] = static_cast<std::uint8_t>(text.size());
        std::memcpy(b.data() + offset + 1, text.data(), text.size());
    };
    // The last entry of each table is used because a loop that stops one short would miss exactly
    // this one.
    constexpr std::size_t kLastBackpack = 2064 + 7 * 356;
    constexpr std::size_t kAmuletB = 1708;
    constexpr std::size_t kLastQuestPath = 4912 + 7 * 101;
    // Skill 20, at offset 280. The four bytes before 284 are the last ones ahead of the worn
    // items.
    constexpr std::size_t kLastSkill = 204 + 4 * 19;
    // 13 characters of folders and 87 letters make exactly 100. The path is well formed, so the
    // length is the only thing being tried.
    const std::string longestPath = "Maps\\m\\Items\\" + std::string(100 - 13, 'k');
    struct Case {
        const char* Name;
        std::function<void(plat::TBytes&)> Change;
        bool Sound;
    };
    // Most bounds come as a pair, the last value accepted and the first one refused. Extra bytes
    // after the record are accepted, while a single byte too few is not. A quest item's kind may
    // run to 20 characters as long as it starts with "$", and strength at 160 and intelligence at
    // 176 are the first and the fifth of the numbers.
    const Case cases[] = {
        {"the record's size", [](plat::TBytes&) {}, true},
        {"a byte past the record", [](plat::TBytes& b) { b.push_back(0x7F); }, true},
        {"a byte short of the record", [](plat::TBytes& b) { b.pop_back(); }, false},
        {"a map name of 50", [&](plat::TBytes& b) { setText(b, 1, "Campaign\\" + std::string(41, 'a')); },
         true},
        {"a map length of 51", [](plat::TBytes& b) { b[1] = 51; }, false},
        {"a quest title of 50", [&](plat::TBytes& b) { setText(b, 52, std::string(50, 't')); }, true},
        {"a quest title length of 51", [](plat::TBytes& b) { b[52] = 51; }, false},
        {"a quest text of 50", [&](plat::TBytes& b) { setText(b, 103, std::string(50, 'x')); }, true},
        {"a quest text length of 51", [](plat::TBytes& b) { b[103] = 51; }, false},
        {"a quest item kind of 20",
         [&](plat::TBytes& b) { setText(b, kLastBackpack, "$" + std::string(19, 'q')); }, true},
        {"a kind length of 21", [](plat::TBytes& b) { b[kLastBackpack] = 21; }, false},
        {"the last backpack item's name of 150",
         [&](plat::TBytes& b) { setText(b, kLastBackpack + 21, std::string(150, 'n')); }, true},
        {"the last backpack item's name length of 151", [](plat::TBytes& b) { b[kLastBackpack + 21] = 151; },
         false},
        {"the last worn item's picture of 15",
         [&](plat::TBytes& b) { setText(b, kAmuletB + 172, std::string(15, 'p')); }, true},
        {"the last worn item's picture length of 16", [](plat::TBytes& b) { b[kAmuletB + 172] = 16; }, false},
        {"the last quest path of 100", [&](plat::TBytes& b) { setText(b, kLastQuestPath, longestPath); },
         true},
        {"the last quest path length of 101", [](plat::TBytes& b) { b[kLastQuestPath] = 101; }, false},
        {"strength at -100,000,000", [&](plat::TBytes& b) { setInt(b, 160, -100000000); }, true},
        {"strength at -100,000,001", [&](plat::TBytes& b) { setInt(b, 160, -100000001); }, false},
        {"intelligence at 100,000,000", [&](plat::TBytes& b) { setInt(b, 176, 100000000); }, true},
        {"intelligence at 100,000,001", [&](plat::TBytes& b) { setInt(b, 176, 100000001); }, false},
        {"the first skill at 0", [&](plat::TBytes& b) { setInt(b, 204, 0); }, true},
        {"the first skill at -1", [&](plat::TBytes& b) { setInt(b, 204, -1); }, false},
        {"the last skill at 1,000", [&](plat::TBytes& b) { setInt(b, kLastSkill, 1000); }, true},
        {"the last skill at 1,001", [&](plat::TBytes& b) { setInt(b, kLastSkill, 1001); }, false},
        {"weapon type 1", [&](plat::TBytes& b) { setInt(b, 996 + 188, 1); }, true},
        {"weapon type 0", [&](plat::TBytes& b) { setInt(b, 996 + 188, 0); }, false},
        {"weapon type 16", [&](plat::TBytes& b) { setInt(b, 996 + 188, 16); }, true},
        {"weapon type 17", [&](plat::TBytes& b) { setInt(b, 996 + 188, 17); }, false},
        {"an amulet in the last worn slot", [&](plat::TBytes& b) { setText(b, kAmuletB, "amul"); }, true},
        {"a helm in the last worn slot", [&](plat::TBytes& b) { setText(b, kAmuletB, "helm"); }, false},
        {"difficulty 2", [](plat::TBytes& b) { b[0] = 2; }, true},
        {"difficulty 3", [](plat::TBytes& b) { b[0] = 3; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so that a change which lengthens or shortens the file does not
        // reach the next one.
        plat::TBytes bytes = WriteSaveFile(SampleSave());
        c.Change(bytes);
        // The fault text is printed when the expectation fails, which tells whether a sound file
        // was refused and why.
        EXPECT_EQ(SaveFileFault(bytes).empty(), c.Sound) << SaveFileFault(bytes);
    }
}

// Items with penalties and scripts write these in play; refusing them would lose the character.
TEST(SaveFile, ValuesThatPlayWritesAreNoDamage) {
    struct Case {
        const char* Name;
        std::size_t Offset;
        std::int32_t Value;
    };
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
    // Strength and intelligence are held to a wide range on both sides of zero, so the penalties
    // pass. Credits, experience, level, the next level's experience and the quest stage are tried
    // at an end of the 32-bit range as well, where no bound may stop them.
    const Case cases[] = {
        {"strength under a worn penalty", 160, -20},
        {"intelligence under two penalties", 176, -85},
        {"quest stage set below zero by a script", 200, -5},
        {"quest stage at the top of the integers", 200, kHighest},
        {"credits a negative gold( took below zero", 180, -500},
        {"credits at the bottom of the integers", 180, kLowest},
        {"credits at the top of the integers", 180, kHighest},
        {"free points a negative points( took below zero", 184, -80},
        {"experience below zero", 188, -7},
        {"experience at the top of the integers", 188, kHighest},
        {"level 0", 192, 0},
        {"level at the bottom of the integers", 192, kLowest},
        {"next level's experience 0", 196, 0},
        {"next level's experience a negative increase took below zero", 196, -300},
        {"next level's experience at the top of the integers", 196, kHighest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        plat::TBytes bytes = WriteSaveFile(SampleSave());
        std::memcpy(bytes.data() + c.Offset, &c.Value, 4);
        EXPECT_EQ(SaveFileFault(bytes), "");
        // Being accepted is not enough: the value must come through reading and writing unchanged,
        // so a reader that clamps it to a tidy range fails here.
        EXPECT_EQ(Int32At(WriteSaveFile(ReadSaveFile(bytes)), c.Offset), c.Value);
    }
}

// A free slot's bytes after its empty kind are leftovers; only an item's own lengths must fit.
TEST(SaveFile, AFreeSlotsStrayLengthsAreNoDamage) {
    struct Case {
        const char* Name;
        std::size_t Slot; // offset of the item record
        bool Free;
    };
    // The same stray lengths go into free and taken slots, so the only difference is whether the
    // slot holds an item. Backpack slot 3 is free in the sample already; the armor slot is taken
    // and has to be emptied first.
    const Case cases[] = {
        {"free backpack slot", 2064 + 3 * 356, true},
        {"free armor slot", 284, true},
        {"worn armor", 284, false},
        {"backpack potion", 2064, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        plat::TBytes bytes = WriteSaveFile(SampleSave());
        // A kind of length 0 is what makes the slot free; its old characters stay behind it.
        if (c.Free) bytes[c.Slot] = 0;
        // 255 is more than the 150 characters of a name, and 200 more than the 15 of a picture, so
        // either one is damage in a slot that holds an item.
        bytes[c.Slot + 21] = 255;  // the name's length
        bytes[c.Slot + 172] = 200; // the picture's length
        EXPECT_EQ(SaveFileFault(bytes) == "", c.Free);
        if (c.Free) {
            // Reading has to cope with these lengths too, and the slot must still come out free.
            const TSaveGame read = ReadSaveFile(bytes);
            const TItemRec& item = c.Slot == 284 ? read.EquipmentItems[0] : read.Inventory[3];
            EXPECT_TRUE(IsFreeSlot(item));
        }
    }
}

// The map loader opens maps\<name>.map through the safe join: every name it takes is one a save
// may hold, so the autosave of a map that loaded is never refused.
TEST(SaveFile, AMapNameIsDamageExactlyWhenTheLoaderRefusesIt) {
    struct Case {
        const char* Map;
        bool Sound;
    };
    // A colon is refused only where it makes a drive, after a single letter at the start as in
    // "C:maps". "1:" and "Odd:one" are ordinary names. The parent folder, a leading backslash and
    // an empty name are refused as well.
    const Case cases[] = {
        {"Campaign\\aircrash", true},
        {"Odd:one", true},
        {"Campaign\\air:crash", true},
        {"1:", true},
        {"C:maps", false},
        {"..\\Config", false},
        {"\\etc\\x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Map);
        TSaveGame save = SampleSave();
        save.CurrentMap = c.Map;
        EXPECT_EQ(SaveFileFault(WriteSaveFile(save)) == "", c.Sound);
        // Both tests are held to the same expected answer, so a change to the loader's rule or to
        // the save's rule alone fails here.
        EXPECT_EQ(IsMapName(c.Map), c.Sound) << "the loader's own test";
    }
}

} // namespace
} // namespace zen::test
