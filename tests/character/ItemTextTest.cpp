/*
 * Checks the hover text of items by comparing it line for line with the exact words expected.
 * Tests fill an item record by hand, or have a generator or the unique item table fill it, then
 * pass it through a helper that describes it, takes the hover lines and empties the shared box for
 * the next call. Quest items also depend on the backpack slot: its stored path leads to a text
 * file in the test folder, which has to be written before the first hover. The sign helper is
 * tested directly.
 */
#include "character/ItemText.h"

#include "character/HoverInfo.h"
#include "character/ItemGen.h"
#include "character/Items.h"
#include "character/SkillTree.h"
#include "character/Uniques.h"
#include "engine/Engine.h"
#include "tests/character/ItemFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

using TLines = std::vector<std::string>;

class ItemTextTest : public ItemFixture {
protected:
    // The lines are held by value before the box is cleared, so they outlive the clear and one
    // test can describe many items without old lines piling up. The slot matters for quest items,
    // whose text is found through QuestItemPaths; other callers leave it at 0.
    TLines Describe(const TItemRec& item, int slot = 0) {
        DescribeItem(item, slot);
        const TLines lines = Hover();
        HoverInfo->Clear();
        return lines;
    }
    // Fields other than the kind and name keep the defaults of TItemRec, so a test sets just the
    // values it is about.
    static TItemRec Item(const char* kind, const char* name) {
        TItemRec item;
        item.Kind = kind;
        item.Name = name;
        return item;
    }
    // Missing parent folders are created first, since ofstream does not make them. Opening
    // truncates, so a second call with the same stem replaces the text, and the temporary stream
    // closes at the end of the statement, so the file is complete before the next hover.
    void WriteQuestText(const std::string& stem, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(folder.Path()) / (stem + ".txt");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

// The order of assignment differs from the order expected: vitality is set last of the five
// attributes but shown third, and skill 12 is set before skill 3 but listed after it. Skills 5 and
// 6, at 0 and -4, must leave no line, while negative dexterity, energy, reload speed and ammo do
// get one.
TEST_F(ItemTextTest, EquipmentListsItsLinesInTheirFixedOrder) {
    TItemRec item = Item("weapon", "Minigun of knowledge");
    item.WeaponType = 3;
    item.Armor = 4;
    item.DamageBonus = 3;
    item.StrBonus = 1;
    item.DexBonus = -2;
    item.AccBonus = 3;
    item.IntBonus = 4;
    item.VitBonus = 5;
    item.SkillBonus[12] = 2;
    item.SkillBonus[3] = 7;
    item.SkillBonus[5] = 0;
    item.SkillBonus[6] = -4;
    // Filled by position, so the values follow the declaration order of the Bonus fields, from
    // health 6 to extra credits 15. Distinct numbers make a swapped pair show up.
    item.Bonus = {6, -7, 8, 9, -10, 11, 12, -13, 14, 15};
    item.LevelRequired = 16;
    item.StrRequired = 17;
    const TLines want = {"Minigun of knowledge",
                         "Armor 4",
                         "Damage 16 + 3",
                         "Strength +1",
                         "Dexterity -2",
                         "Vitality +5",
                         "Accuracy +3",
                         "Inelligence +4",
                         SkillCode(3) + " +7",
                         SkillCode(12) + " +2",
                         "Health +6",
                         "Energy -7",
                         "Stamina +8",
                         "Poison damage 9",
                         "Reload speed -10",
                         "Shoot speed +11",
                         "Bullet speed +12",
                         "Ammo -13",
                         "Expirience +14%",
                         "Extra credits +15%",
                         "-------------",
                         "Level requers 16",
                         "Strength requers 17"};
    EXPECT_EQ(Describe(item), want);
}

TEST_F(ItemTextTest, LinesShowOnlyTheValuesTheyAreFor) {
    struct Case {
        const char* Label;
        std::function<void(TItemRec&)> Set;
        TLines Lines; // after the name
    };
    // For damage, the sign stands between two blanks: a bonus of 3 reads "16 + 3", but -3 has an
    // empty sign and brings its own minus, so the blanks meet in "16  -3". The dashed rule appears
    // as soon as either requirement is set.
    const Case cases[] = {
        {"a weapon without a bonus shows its base damage",
         [](TItemRec& i) { i.WeaponType = 5; },
         {"Damage 80"}},
        {"a negative damage bonus keeps both blanks",
         [](TItemRec& i) { i.WeaponType = 3, i.DamageBonus = -3; },
         {"Damage 16  -3"}},
        {"strength -20 has no plus",
         [](TItemRec& i) { i.Kind = "helm", i.StrBonus = -20; },
         {"Strength -20"}},
        {"negative armour, poison, experience and credits are not shown",
         [](TItemRec& i) {
             i.Kind = "armor", i.Armor = -5, i.Bonus.Poison = -1, i.Bonus.ExpPercent = -2,
             i.Bonus.CreditsPercent = -3;
         },
         {}},
        {"a level requirement alone",
         [](TItemRec& i) { i.Kind = "amul", i.LevelRequired = 2; },
         {"-------------", "Level requers 2"}},
        {"a strength requirement alone",
         [](TItemRec& i) { i.Kind = "helm", i.StrRequired = 9; },
         {"-------------", "Strength requers 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case starts from a fresh weapon named N, so nothing carries over. Cases that change
        // Kind expect no damage line.
        TItemRec item = Item("weapon", "N");
        c.Set(item);
        TLines want = {"N"};
        want.insert(want.end(), c.Lines.begin(), c.Lines.end());
        EXPECT_EQ(Describe(item), want);
    }
}

// A potion keeps its percentage in Armor, so 40 reads as "Restore health 40%" and not as an armour
// line. Gold shows its name alone, trailing blank included, even with Armor at 3.
TEST_F(ItemTextTest, PotionsAndOtherKinds) {
    TItemRec life = Item("life", "Big stimpack");
    life.Armor = 40;
    life.StrBonus = 5; // a leftover of the slot's last item, never shown for a potion
    EXPECT_EQ(Describe(life), (TLines{"Big stimpack", "Restore health 40%"}));
    TItemRec mana = Item("mana", "Doping");
    mana.Armor = 66;
    EXPECT_EQ(Describe(mana), (TLines{"Doping", "Restore energy 66%"}));
    TItemRec gold = Item("gold", "Rags ");
    gold.Armor = 3;
    EXPECT_EQ(Describe(gold), (TLines{"Rags "}));
}

TEST_F(ItemTextTest, GeneratedAndUniqueItemsDescribeThemselves) {
    PlayerLevel = 1;
    Clock(0x4765857c); // an armour of no rolled bonus
    GenerateArmor(1, 0);
    // A reference into the ground records, not a copy: the amulet generated below goes into the
    // same index 1, so this name must not be used after that.
    const TItemRec& armor = GroundItemRecs[1];
    // The OR is zero only if all three values are zero. The test stops here otherwise, because the
    // expected list has no room for bonus lines.
    ASSERT_EQ(armor.StrBonus | armor.Bonus.Health | armor.Bonus.ExpPercent, 0);
    EXPECT_EQ(Describe(armor),
              (TLines{std::string(armor.Name), "Armor " + std::to_string(armor.Armor), "-------------",
                      "Level requers " + std::to_string(armor.LevelRequired),
                      "Strength requers " + std::to_string(armor.StrRequired)}));

    Clock(0xdd0d2149);
    PlayerLevel = 3;
    GenerateAmulet(1, 0);
    const TLines amulet = Describe(GroundItemRecs[1]);
    // Indexing back from the end needs at least two lines. The level must come last, so an amulet
    // has no strength requirement after it.
    EXPECT_EQ(amulet.end()[-2], "-------------");
    EXPECT_EQ(amulet.back(), "Level requers " + std::to_string(GroundItemRecs[1].LevelRequired));

    TItemRec unique;
    WriteUniqueItem(unique, 37, 10);
    const TLines shield = Describe(unique);
    EXPECT_EQ(shield.front(), " Shield of the undead");
    EXPECT_NE(std::find(shield.begin(), shield.end(), "Health -50"), shield.end());
    WriteUniqueItem(unique, 10, 10);
    EXPECT_EQ(Describe(unique).front(), " Ice armor");
}

TEST_F(ItemTextTest, AQuestItemShowsItsOwnTextInPlaceOfEverything) {
    const TItemRec quest = Item("$", "Black box");
    // The stored path has backslashes and no extension, while the file is written with forward
    // slashes and ".txt"; the lookup has to bridge both.
    QuestItemPaths[2] = "Maps\\Campaign\\aircrash\\Items\\Black box";
    WriteQuestText("Maps/Campaign/aircrash/Items/Black box", "The flight recorder.\r\nStill warm.\r\n");
    // This line must be gone from the result, so the quest text replaces what the box held instead
    // of adding to it.
    HoverInfo->Add("a line another writer left");
    EXPECT_EQ(Describe(quest, 2), (TLines{"The flight recorder.", "Still warm."}));

    EXPECT_EQ(Describe(quest, 3), (TLines{"Black box"})) << "slot 3 has no text file";
    EXPECT_EQ(Describe(quest, 9), (TLines{"Black box"})) << "no backpack slot 9";

    // A stem that would leave the game folder is never read.
    WriteQuestText("secret", "do not show");
    // The path resolves to the secret.txt just written, so getting the bare name shows that the
    // ".." was refused, not that the file was absent.
    QuestItemPaths[4] = "Maps\\..\\secret";
    EXPECT_EQ(Describe(quest, 4), (TLines{"Black box"}));
}

// The box is drawn every tick: a quest item's text is read at its first hover and kept, so a
// file changed or gone afterwards changes nothing, and a huge file is cut to 40 lines of at most
// 8,192 bytes in all.
TEST_F(ItemTextTest, AQuestItemsTextIsReadOnceAndKeptCut) {
    const TItemRec quest = Item("$", "Black box");
    const std::string stem = "Maps/Campaign/aircrash/Items/";
    QuestItemPaths[2] = "Maps\\Campaign\\aircrash\\Items\\Black box";
    QuestItemPaths[5] = QuestItemPaths[2];
    WriteQuestText(stem + "Black box", "The flight recorder.\r\n");
    EXPECT_EQ(Describe(quest, 2), (TLines{"The flight recorder."}));
    WriteQuestText(stem + "Black box", "Rewritten.\r\n");
    EXPECT_EQ(Describe(quest, 2), (TLines{"The flight recorder."})) << "not read again";
    // Slot 5 is hovered for the first time after the rewrite and still gives the old text, so
    // texts are kept by path and not by slot.
    EXPECT_EQ(Describe(quest, 5), (TLines{"The flight recorder."})) << "the same file, the same text";
    // The strings are joined without a separator, so the folder path has to end with one.
    std::filesystem::remove(folder.Path() + stem + "Black box.txt");
    EXPECT_EQ(Describe(quest, 2), (TLines{"The flight recorder."})) << "gone, and still kept";

    QuestItemPaths[3] = "Maps\\Campaign\\aircrash\\Items\\Later";
    EXPECT_EQ(Describe(quest, 3), (TLines{"Black box"}));
    WriteQuestText(stem + "Later", "Too late.");
    EXPECT_EQ(Describe(quest, 3), (TLines{"Black box"})) << "a missing file is not looked for again";

    std::string tall;
    // About 5 MB of text, yet its first 40 lines take only 350 bytes, so the line limit cuts long
    // before the byte limit.
    for (int i = 0; i < 400000; ++i) tall += "line " + std::to_string(i) + "\r\n";
    QuestItemPaths[4] = "Maps\\Campaign\\aircrash\\Items\\Tall";
    WriteQuestText(stem + "Tall", tall);
    const TLines lines = Describe(quest, 4);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines.front(), "line 0");
    EXPECT_EQ(lines.back(), "line 39");
    QuestItemPaths[6] = "Maps\\Campaign\\aircrash\\Items\\Wide";
    // 4,194,304 bytes without a line break, so only the byte limit can cut it.
    WriteQuestText(stem + "Wide", std::string(1 << 22, 'w'));
    EXPECT_EQ(Describe(quest, 6), (TLines{std::string(8192, 'w')}));
}

// The cut at its edges: a text of exactly 40 lines or 8,192 bytes is shown whole, one line or one
// byte more loses just that; and only backpack slots 0 to 7 have a text.
TEST_F(ItemTextTest, AQuestItemsTextIsCutExactlyAtItsLimits) {
    const auto numbered = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
        return text;
    };
    const auto lines = [](int count) {
        TLines want;
        for (int i = 0; i < count; ++i) want.push_back("line " + std::to_string(i));
        return want;
    };
    struct Case {
        const char* Name;
        std::string Text;
        TLines Shown;
    };
    // The closing "z" marks the last byte: it must survive at 8,192 and be the one dropped at
    // 8,193.
    const Case cases[] = {
        {"40 lines", numbered(40), lines(40)},
        {"41 lines", numbered(41), lines(40)},
        {"8,192 bytes", std::string(8191, 'w') + "z", {std::string(8191, 'w') + "z"}},
        {"8,193 bytes", std::string(8192, 'w') + "z", {std::string(8192, 'w')}},
    };
    const TItemRec quest = Item("$", "Black box");
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string name = "Text" + std::to_string(++file); // each file is read once
        QuestItemPaths[1] = "Maps\\Campaign\\aircrash\\Items\\" + name;
        WriteQuestText("Maps/Campaign/aircrash/Items/" + name, c.Text);
        EXPECT_EQ(Describe(quest, 1), c.Shown);
    }

    struct SlotCase {
        int Slot;
        bool Text;
    };
    // Every slot gets the path of Text1, the 40-line file from the first case. An index clamped
    // into range, such as -1 to 0, would therefore show the text instead of the name.
    for (const SlotCase& c :
         {SlotCase{-1, false}, SlotCase{0, true}, SlotCase{7, true}, SlotCase{8, false}}) {
        SCOPED_TRACE(c.Slot);
        for (int slot = 0; slot < kInventorySlots; ++slot)
            QuestItemPaths[static_cast<std::size_t>(slot)] = "Maps\\Campaign\\aircrash\\Items\\Text1";
        EXPECT_EQ(Describe(quest, c.Slot), c.Text ? lines(40) : TLines{"Black box"});
    }
}

// A negative number prints its own minus, so its prefix is empty; zero counts as positive.
TEST_F(ItemTextTest, SignPrefixMarksZeroAndAbove) {
    EXPECT_EQ(SignPrefix(0), "+");
    EXPECT_EQ(SignPrefix(5), "+");
    EXPECT_EQ(SignPrefix(-1), "");
}

} // namespace
} // namespace zen::test
