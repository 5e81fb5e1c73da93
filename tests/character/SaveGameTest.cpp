/*
 * Checks that ResetPlayer builds the same starting character whatever came before it, and that a
 * record written by SaveGame reads back with the right mode and quest. The character lives in
 * globals, so the fixture resets them before and after each test, and Snapshot copies them into
 * one value that can be compared. The reset test takes a snapshot, changes the globals, resets
 * again and compares. The save test goes through a real file, so it needs GamePath pointed at the
 * scratch folder first.
 */
#include "character/SaveGame.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/SaveFile.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "engine/ImageList.h"
#include "game/Dialogs.h"
#include "platform/system/Files.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/engine/EngineFixture.h"
#include "world/World.h"

namespace zen::test {
namespace {

// What a new character is made of, to compare one character with another.
struct TCharacter {
    // The positions follow the lists in Snapshot. An entry added to an array's size but not to its
    // list is zero in each snapshot, so it compares equal and checks nothing.
    std::array<std::int32_t, 11> Block;
    std::array<std::int32_t, kSkillCount + 1> Skills;
    std::array<std::int32_t, 6> Derived;
    std::array<bool, 6> Flags;
    std::array<int, 4> Slots;
    // Only free or taken is kept for a slot, so what a freed record still holds in its other
    // fields does not count as a difference.
    std::array<bool, kInventorySlots> FreeBackpack;
    std::array<bool, kEquipmentSlots> FreeEquipment;
    std::array<std::string, kInventorySlots> QuestPaths;
    TItemBonuses Bonuses;
    // Compares member by member, so a new field takes part by itself, but Snapshot has to fill it:
    // the number arrays start with no set value.
    friend bool operator==(const TCharacter&, const TCharacter&) = default;
};

TCharacter Snapshot() {
    TCharacter c;
    c.Block = {Strength,         Dexterity,  Accuracy,   Vitality,    Intelligence, Credits,
               PlayerXPIncrease, FreePoints, Experience, PlayerLevel, NextLevelExp};
    // Element 0 is compared too, though the skills are counted from 1. The fill(3) in the test
    // below also reaches it, so the reset has to bring it back.
    c.Skills = SkillLevels;
    c.Derived = {Ammo, Stamina, Armor, Energy, Player.Life, WeaponType};
    c.Flags = {RageOn, WeaponPowerUpOn, MonstersFallbackOn, EnergyShieldOn, MindStormOn, AllSkills};
    c.Slots = {ActiveSkill, QuickSkillA, QuickSkillB, NextAmuletSlot};
    for (int i = 0; i < kInventorySlots; ++i) {
        c.FreeBackpack[static_cast<std::size_t>(i)] = IsFreeSlot(Inventory[static_cast<std::size_t>(i)]);
        c.QuestPaths[static_cast<std::size_t>(i)] = QuestItemPaths[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < kEquipmentSlots; ++i)
        c.FreeEquipment[static_cast<std::size_t>(i)] = IsFreeSlot(Equipment[static_cast<std::size_t>(i)]);
    c.Bonuses = ItemBonuses;
    return c;
}

// The engine with the main list's names as the archive holds them, "gun_3" among them.
class NewCharacter : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetProgramState();
        // Set last, so that neither the base fixture nor the reset can replace it; ResetPlayer
        // finds the first weapon's picture under this name.
        ImageNamesMain[7] = "gun_3";
    }
    void TearDown() override {
        // The reverse of SetUp: the state is reset while the engine is still up.
        ResetProgramState();
        EngineFixture::TearDown();
    }
};

TEST_F(NewCharacter, StartsWithTheMp37AndFullValues) {
    ResetPlayer();
    EXPECT_FALSE(plat::Application.Terminated()) << "the weapon's picture is found";
    for (const TItemRec& item : Inventory) EXPECT_TRUE(IsFreeSlot(item));
    for (int slot : {kSlotArmor, kSlotHelm, kSlotAmuletA, kSlotAmuletB})
        EXPECT_TRUE(IsFreeSlot(Equipment[static_cast<std::size_t>(slot)])) << slot;
    const TItemRec& gun = Equipment[kSlotWeapon];
    EXPECT_EQ(gun.Kind, "weapon");
    EXPECT_EQ(gun.Name, "MP37");
    EXPECT_EQ(gun.Picture, "gun_3");
    EXPECT_EQ(gun.WeaponType, 3);
    EXPECT_EQ(gun.StrRequired, 5);
    EXPECT_EQ(gun.LevelRequired, 1);
    // One sum stands for eight fields that are all zero on the first gun; a failure shows the
    // total, not the field.
    EXPECT_EQ(gun.Armor + gun.DamageBonus + gun.StrBonus + gun.DexBonus + gun.AccBonus + gun.IntBonus +
                  gun.VitBonus + gun.Frame,
              0);
    EXPECT_EQ(gun.Bonus, TItemBonuses());
    for (int skill = 1; skill <= kItemSkillCount; ++skill) EXPECT_EQ(gun.SkillBonus[skill], 0) << skill;
    for (std::int32_t stat : {Strength, Dexterity, Accuracy, Vitality, Intelligence}) EXPECT_EQ(stat, 5);
    EXPECT_EQ(FreePoints, 20);
    EXPECT_EQ(PlayerLevel, 1);
    EXPECT_EQ(Experience, 0);
    EXPECT_EQ(NextLevelExp, 300);
    EXPECT_EQ(Credits, 0);
    EXPECT_EQ(PlayerXPIncrease, 15);
    for (int skill = 1; skill <= kSkillCount; ++skill) EXPECT_EQ(SkillLevels[skill], 0) << skill;
    EXPECT_EQ(WeaponType, 3);
    EXPECT_EQ(Ammo, 30);
    EXPECT_EQ(Stamina, 26);
    EXPECT_EQ(Armor, 2) << "the armor rating of a bare character of Strength 5";
    EXPECT_EQ(Energy, 42);
    EXPECT_EQ(Player.Life, 100);
}

// Whatever the last character wore, learned or had running, the next one starts the same.
TEST_F(NewCharacter, NothingOfTheLastCharacterStays) {
    ResetPlayer();
    const TCharacter fresh = Snapshot();
    for (TItemRec& item : Inventory) item.Kind = "life";
    for (TItemRec& item : Equipment) item.Kind = "amul";
    QuestItemPaths[2] = "Maps\\Test\\Items\\key";
    ItemBonuses.Stamina = 9;
    ItemBonuses.Health = 40;
    ItemBonuses.Ammo = 12;
    Strength = Vitality = 40;
    Intelligence = 30;
    Credits = 900;
    PlayerXPIncrease = 25;
    FreePoints = 0;
    Experience = 120;
    PlayerLevel = 7;
    NextLevelExp = 800;
    SkillLevels.fill(3);
    RageOn = WeaponPowerUpOn = MonstersFallbackOn = EnergyShieldOn = MindStormOn = AllSkills = true;
    // RageTimer, Difficulty, PlayerName and QuestStage are not in the snapshot. The reset leaves
    // them alone, so each is checked by itself below for the value given here.
    RageTimer = 77;
    ActiveSkill = QuickSkillA = 6;
    QuickSkillB = 17;
    NextAmuletSlot = 2;
    WeaponType = 11;
    Difficulty = 0;
    PlayerName = "Hero";
    QuestStage = 4;
    ResetPlayer();
    EXPECT_EQ(Snapshot(), fresh);
    EXPECT_EQ(Equipment[kSlotWeapon].Name, "MP37");
    EXPECT_EQ(RageTimer, 77) << "the skill timers are left as they are";
    EXPECT_EQ(Difficulty, 0);
    EXPECT_EQ(PlayerName, "Hero");
    EXPECT_EQ(QuestStage, 4);
}

// The record a save writes: the game mode is 1 only for a campaign, 2 for a custom game and
// for a game of neither mode (a survival game saved from the console); the quest's stage,
// title and text go with the character.
TEST_F(NewCharacter, TheSaveKeepsTheModeAndTheQuest) {
    struct Case {
        const char* Name;
        bool Campaign, Custom;
        std::int32_t GameMode;
    };
    const Case cases[] = {
        {"campaign", true, false, 1}, {"custom", false, true, 2}, {"neither", false, false, 2}};
    GamePath = folder.Path(); // the reset cleared it: the scratch folder, not the working one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetPlayer();
        PlayerName = "Hero";
        CampaignMode = c.Campaign;
        CustomMode = c.Custom;
        QuestStage = 3;
        QuestTitle = "The pilot";
        QuestText = "Find him";
        // The file takes its name from PlayerName, so each round writes Save/Hero.sav over the one
        // before. GamePath is joined without a separator and must end in one.
        SaveGame();
        plat::TBytes bytes;
        ASSERT_TRUE(plat::ReadFileBytes(GamePath + "Save/Hero.sav", bytes));
        const TSaveGame save = ReadSaveFile(bytes);
        EXPECT_EQ(save.GameMode, c.GameMode);
        EXPECT_EQ(save.QuestStage, 3);
        EXPECT_EQ(std::string(save.QuestTitle), "The pilot");
        EXPECT_EQ(std::string(save.QuestText), "Find him");
    }
    CampaignMode = CustomMode = false;
}

} // namespace
} // namespace zen::test
