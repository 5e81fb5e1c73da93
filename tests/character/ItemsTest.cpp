/*
 * Checks how an item record becomes 356 bytes and back, and how item texts, free slots and the
 * difficulty factor behave. One sample item is stated twice, as fields in SampleItem and as
 * hand-placed bytes in SampleBytes, so the writer and the reader are each measured against the
 * table and not against each other. Written and ReadBack are the two directions the tests go
 * through. Some tests change the globals QuestItemPaths and Difficulty, and call ResetItems to put
 * them back.
 */
#include "character/Items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The 356 bytes of a record built by hand at the offsets the save file has.
class TByteTable {
public:
    // Starts all zero, so a byte that no call sets, such as the image slot at 272 to 275, must
    // also be zero in what the writer produces.
    TByteTable() : bytes_(kItemRecSize, 0) {}
    void Int(std::size_t offset, std::int32_t v) {
        // The low byte goes first whatever the host's own order. The unsigned copy keeps the
        // shifts plain for negative values: -3 is stored as FD FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
    void Text(std::size_t offset, const std::string& s) {
        // One length byte, then the characters with no terminator. Bytes of a longer text already
        // there stay behind the new one. The caller keeps the text within its field, since nothing
        // is checked here.
        bytes_[offset] = static_cast<std::uint8_t>(s.size());
        std::memcpy(&bytes_[offset + 1], s.data(), s.size());
    }
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    const plat::TBytes& Bytes() const { return bytes_; }

private:
    plat::TBytes bytes_;
};

TItemRec SampleItem() {
    TItemRec item;
    item.Kind = "weapon";
    // The leading blank belongs to the name and must survive both directions.
    item.Name = " Undestructable rune";
    item.Picture = "gun_7";
    item.WeaponType = 7;
    item.Armor = -3;
    item.DamageBonus = 12;
    item.StrBonus = 1;
    item.DexBonus = 2;
    item.AccBonus = 3;
    item.IntBonus = 4;
    item.VitBonus = 5;
    item.Frame = 6;
    item.StrRequired = 40;
    item.LevelRequired = 9;
    // The values differ from one another, so two swapped fields cannot pass, and the last is
    // negative to show that the sign is kept.
    item.Bonus = {101, 102, 103, 104, 105, 106, 107, 108, 109, -110};
    // Skills count from 1, so skill 1 holds 1001 and skill 20 holds 1020. Element 0 has no place
    // in the record.
    for (int skill = 1; skill <= kItemSkillCount; ++skill) item.SkillBonus[skill] = 1000 + skill;
    return item;
}

TByteTable SampleBytes() {
    TByteTable t;
    t.Text(0, "weapon");
    t.Text(21, " Undestructable rune");
    t.Text(172, "gun_7");
    // In the record's order from offset 188. Eleven integers end at 232, the ten bonuses end at
    // 272, four bytes are the image slot, and twenty skills from 276 end at 356.
    const std::int32_t fields[] = {7, -3, 12, 1, 2, 3, 4, 5, 6, 40, 9};
    for (std::size_t i = 0; i < std::size(fields); ++i) t.Int(188 + 4 * i, fields[i]);
    const std::int32_t bonuses[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, -110};
    for (std::size_t i = 0; i < std::size(bonuses); ++i) t.Int(232 + 4 * i, bonuses[i]);
    for (int skill = 1; skill <= kItemSkillCount; ++skill) t.Int(276 + 4 * (skill - 1), 1000 + skill);
    return t;
}

plat::TBytes Written(const TItemRec& item) {
    plat::TRecordWriter writer;
    WriteItemRec(writer, item);
    return writer.Bytes();
}

TItemRec ReadBack(const plat::TBytes& bytes) {
    plat::TRecordReader reader(bytes);
    TItemRec item = ReadItemRec(reader);
    // Nothing may be left over: a reader that skips a field would otherwise still return a
    // plausible item.
    EXPECT_EQ(reader.Remaining(), 0u);
    return item;
}

void ExpectSameItem(const TItemRec& a, const TItemRec& b) {
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Picture, b.Picture);
    // Comparing the written bytes covers the numeric fields at once. The texts are compared above
    // as well, so a failure there prints readable words.
    EXPECT_EQ(Written(a), Written(b));
}

} // namespace

TEST(ItemsTest, WritesEveryFieldAtItsOffset) {
    const plat::TBytes bytes = Written(SampleItem());
    ASSERT_EQ(bytes.size(), kItemRecSize);
    EXPECT_EQ(bytes, SampleBytes().Bytes());
}

TEST(ItemsTest, ReadsTheHandBuiltRecordBack) {
    const TItemRec item = ReadBack(SampleBytes().Bytes());
    ExpectSameItem(item, SampleItem());
    EXPECT_EQ(item.Bonus.CreditsPercent, -110);
    EXPECT_EQ(item.SkillBonus[20], 1020);
    EXPECT_EQ(item.SkillBonus[0], 0);
}

TEST(ItemsTest, LeftoverBytesAndTheImageSlotAreIgnored) {
    TByteTable t = SampleBytes();
    // A shorter text stored over a longer one, and a dead pointer of the machine that saved.
    t.Text(0, "weaponXYZ");
    // Only the length shrinks, so "XYZ" still lies behind "weapon" and must not reach the Kind
    // that is read.
    t[0] = 6;
    for (std::size_t i = 272; i < 276; ++i) t[i] = 0xAB;
    const TItemRec item = ReadBack(t.Bytes());
    ExpectSameItem(item, SampleItem());
    EXPECT_EQ(item.Image, nullptr);
}

// A text is cut when it is assigned, as the counted strings of the records always were: what
// the game compares and shows is what a save would keep.
TEST(ItemsTest, TextsAreCutToTheirCapacityAsTheyAreAssigned) {
    TItemRec item = SampleItem();
    item.Kind = std::string(30, 'k');
    item.Name = std::string(200, 'n');
    item.Picture = std::string(16, 'p');
    EXPECT_EQ(item.Kind, std::string(20, 'k'));
    EXPECT_EQ(item.Name, std::string(150, 'n'));
    EXPECT_EQ(item.Picture, std::string(15, 'p'));
    EXPECT_EQ(item.Name.size(), kItemNameLength);
    const TItemRec back = ReadBack(Written(item));
    EXPECT_EQ(back.Kind, item.Kind);
    EXPECT_EQ(back.Name, item.Name);
    EXPECT_EQ(back.Picture, item.Picture);
    // 24 characters are cut to the first 20, so the comparison with the whole text has to fail.
    item.Kind = std::string(20, 'a') + "rmor";
    EXPECT_NE(item.Kind, std::string(20, 'a') + "rmor") << "the cut text is another kind";
    item.Kind = "armor";
    EXPECT_EQ(item.Kind, kKindArmor) << "a short text is kept whole";
    QuestItemPaths[3] = std::string(101, 'q');
    EXPECT_EQ(QuestItemPaths[3], std::string(100, 'q'));
    ResetItems();
    EXPECT_TRUE(QuestItemPaths[3].empty());
}

TEST(ItemsTest, AFreeSlotIsAnEmptyKindWhateverElseItHolds) {
    TItemRec item = SampleItem();
    EXPECT_FALSE(IsFreeSlot(item));
    // Only the kind is emptied; the name, the numbers and the bonuses stay and must not make the
    // slot count as taken.
    item.Kind.clear();
    EXPECT_TRUE(IsFreeSlot(item));
    EXPECT_FALSE(IsQuestItem(item));
    item.Kind = std::string(1, kQuestItemMark);
    EXPECT_TRUE(IsQuestItem(item));
}

TEST(ItemsTest, DifficultyFactorByDifficulty) {
    struct Case {
        const char* Name;
        std::uint8_t Difficulty;
        long double Factor;
    };
    const Case cases[] = {
        {"easy", 0, 0.5L}, {"normal", 1, 0.75L}, {"difficult", 2, 1.0L}, {"damaged save", 200, 1.0L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Difficulty = c.Difficulty;
        // 0.5, 0.75 and 1.0 are exact in binary, so plain equality is enough here. A difficulty of
        // 200 gets the same factor as 2.
        EXPECT_EQ(DifficultyFactor(), c.Factor);
    }
    ResetItems();
    EXPECT_EQ(Difficulty, 1);
}
