#include "character/SkillTree.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/Inventory.h"
#include "platform/system/Rtl.h"
#include "tests/world/PlayerFixture.h"
#include "world/Player.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zen::test {
namespace {

constexpr int WM = 1, FR = 5, Ra = 6, PG = 8, MC = 9, Bl = 10, MF = 11, FB = 12, MP = 13, MS = 14, ES = 17,
              HR = 19, Ar = 20;

class SkillTree : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        LoadFonts(3, 6);
    }
    static void Levels(std::initializer_list<std::pair<int, int>> levels) {
        for (const auto& [skill, level] : levels) SkillLevels[static_cast<std::size_t>(skill)] = level;
    }
    static std::vector<int> Learnable() {
        UpdateSkillAvailability();
        std::vector<int> open;
        for (int s = 1; s <= kSkillCount; ++s)
            if (SkillLearnable[static_cast<std::size_t>(s)]) open.push_back(s);
        return open;
    }
    static std::vector<std::string> HoverLines(int skill) {
        HoverInfo->Clear();
        AddSkillHoverLines(skill);
        std::vector<std::string> lines = HoverInfo->Lines();
        HoverInfo->Clear();
        return lines;
    }
    // The mouse on a skill's cell, one button held.
    void Press(plat::TPoint at, int button) {
        MousePos = at;
        input.MouseButtons = {};
        input.MouseButtons[static_cast<std::size_t>(button)] = 1;
    }
    // The character screen's ticks: until it is built, the panel alone with the screen's count.
    static void PanelTicks(int count) {
        for (int i = 0; i < count; ++i) DrawCharacterScreen();
    }
};

TEST_F(SkillTree, LearnRules) {
    struct Case {
        const char* Name;
        int Level;
        int Points;
        bool All;
        std::initializer_list<std::pair<int, int>> Skills;
        std::vector<int> Open;
    };
    const Case cases[] = {
        {"level 1 learns nothing", 1, 20, false, {}, {}},
        {"level 2 opens the masteries", 2, 20, false, {}, {1, 2, 3, 4}},
        {"no points, even with all skills", 30, 0, true, {}, {}},
        {"all skills at level 1", 1, 1, true, {}, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"weapon mastery opens both branches", 2, 20, false, {{WM, 1}}, {1, 2, 3, 4, 5, 13}},
        {"fast reload closes mind power", 5, 20, false, {{WM, 1}, {FR, 1}}, {1, 2, 3, 4, 5, 6}},
        {"mind power closes fast reload", 5, 20, false, {{WM, 1}, {MP, 1}}, {1, 2, 3, 4, 13, 14}},
        {"mind storm stops at 10", 7, 20, false, {{WM, 1}, {MP, 1}, {MS, 10}}, {1, 2, 3, 4, 7, 13, 15}},
        {"power gaiser opens clips and shield",
         11,
         20,
         false,
         {{WM, 1}, {FR, 1}, {Ra, 1}, {7, 1}, {PG, 1}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 17}},
        {"blocking stops at 14", 11, 20, false, {{WM, 1}, {FR, 1}, {MC, 1}, {Bl, 14}}, {1, 2, 3, 4, 5, 6}},
        {"fire bullets stops at 10",
         15,
         20,
         false,
         {{WM, 1}, {FR, 1}, {MC, 1}, {Bl, 1}, {MF, 1}, {FB, 10}},
         {1, 2, 3, 4, 5, 6, 10, 11}},
        {"monsters fallback closes armageddon",
         15,
         20,
         false,
         {{WM, 1}, {Bl, 1}, {MF, 1}},
         {1, 2, 3, 4, 5, 11, 12, 13}},
        {"armageddon closes monsters fallback",
         15,
         20,
         false,
         {{WM, 1}, {HR, 1}, {Ar, 1}},
         {1, 2, 3, 4, 5, 13, 20}},
        {"more clips closes the shield",
         11,
         20,
         false,
         {{WM, 1}, {PG, 1}, {MC, 1}},
         {1, 2, 3, 4, 5, 9, 10, 13}},
        {"the shield closes more clips",
         11,
         20,
         false,
         {{WM, 1}, {PG, 1}, {ES, 1}},
         {1, 2, 3, 4, 5, 13, 17, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        PlayerLevel = c.Level;
        FreePoints = c.Points;
        AllSkills = c.All;
        Levels(c.Skills);
        EXPECT_EQ(Learnable(), c.Open);
    }
}

TEST_F(SkillTree, CostsAndCodes) {
    struct Case {
        int Skill;
        int Level;
        int Cost;
        const char* Code;
    };
    const Case cases[] = {
        {WM, 0, 5, "WM"},  {WM, 7, 12, "WM"}, {FR, 0, 6, "FR"},   {FR, 5, 8, "FR"},
        {7, 3, 8, "WP"},   {MC, 3, 7, "MC"},  {Bl, 13, 19, "Bl"}, {MP, 0, 7, "MP"},
        {MP, 40, 7, "MP"}, {HR, 25, 7, "HR"}, {15, 2, 7, "FC"},   {Ar, 4, 10, "Ar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " at " + std::to_string(c.Level));
        SkillLevels[static_cast<std::size_t>(c.Skill)] = c.Level;
        EXPECT_EQ(SkillCost(c.Skill), c.Cost);
        EXPECT_EQ(SkillCode(c.Skill), c.Code);
    }
    EXPECT_EQ(SkillCode(0), "");
    EXPECT_EQ(SkillCode(21), "");
    EXPECT_EQ(SkillCode(-1), "");
}

TEST_F(SkillTree, QuickSlots) {
    AssignQuickSkill(Ra);
    ActiveSkill = Ra;
    EXPECT_EQ(QuickSkillB, Ra) << "the first selection goes to slot B";
    EXPECT_EQ(QuickSkillA, 0);
    AssignQuickSkill(MS);
    ActiveSkill = MS;
    EXPECT_EQ(QuickSkillA, MS);
    // The third replaces the slot that is not the active skill: A holds MS, the active one.
    AssignQuickSkill(Ar);
    ActiveSkill = Ar;
    EXPECT_EQ(QuickSkillA, MS);
    EXPECT_EQ(QuickSkillB, Ar);
    // Choosing the active skill again puts it into the other slot as well.
    AssignQuickSkill(Ar);
    EXPECT_EQ(QuickSkillA, Ar);
    EXPECT_EQ(QuickSkillB, Ar);
}

TEST_F(SkillTree, HoverLines) {
    using Lines = std::vector<std::string>;
    Levels({{Ra, 1}});
    EXPECT_EQ(HoverLines(Ra),
              (Lines{"Rage", "Temporary increases all character stats", "-------------",
                     "Click right mouse button to activate this skill", "-------------", "All stats +8",
                     "Duration 14sec.", "Energy Cost 20", "7 points requers"}));
    Levels({{WM, 2}});
    EXPECT_EQ(HoverLines(WM),
              (Lines{"Weapon Mastery", "Passive skill, increases accuracy and bullet speed", "-------------",
                     "Accuracy +15%", "Bullet Speed +2", "7 points requers"}));
    struct Case {
        const char* Name;
        int Skill;
        int Level;
        Lines Tail; // the lines after the header
    };
    const Case cases[] = {
        {"mind power always 7",
         MP,
         30,
         {"Energy increase +16", "Regeneration speed +52", "7 points requers"}},
        {"health regeneration rounds to even",
         HR,
         3,
         {"Health increase +2", "Regeneration speed +3", "7 points requers"}},
        {"fire bullets from 12", FB, 12, {"Damage 90", "Energy Cost 3", "18 points requers"}},
        {"fire bullets at 11", FB, 11, {"Damage 85", "Energy Cost 3", "17 points requers"}},
        {"fire bullets at its cap keeps its cost",
         FB,
         10,
         {"Damage 80", "Energy Cost 6", "16 points requers"}},
        {"monsters fallback past 10",
         MF,
         11,
         {"Range 380", "Chance to flee 100%", "Energy Cost 120", "17 points requers"}},
        {"mind storm at 10",
         MS,
         10,
         {"Range 350", "Damage 600", "Chance to hit 100%", "Energy Cost 165", "16 points requers"}},
        {"guns mastery", 2, 1, {"Shot Speed +0", "Reload Speed +2", "6 points requers"}},
        {"power gaiser", PG, 3, {"Speed +4", "Energy Cost 2", "9 points requers"}},
        {"blocking below its cap", Bl, 13, {"Chanse to hit -70%", "19 points requers"}},
        {"blocking at its cap has no cost", Bl, 14, {"Chanse to hit -75%"}},
        {"energy shield", ES, 2, {"Duration 35sec.", "Energy Cost 175", "8 points requers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SkillLevels[static_cast<std::size_t>(c.Skill)] = c.Level;
        const Lines lines = HoverLines(c.Skill);
        const std::size_t header = SkillIsActive(c.Skill) ? 5 : 3;
        ASSERT_GE(lines.size(), header);
        EXPECT_EQ(lines[0], SkillName(c.Skill));
        EXPECT_EQ(Lines(lines.begin() + static_cast<long>(header), lines.end()), c.Tail);
    }
}

// Holding the left button learns a level every 11 ticks while the points last.
TEST_F(SkillTree, HeldLeftButtonLearnsEveryElevenTicks) {
    PlayerLevel = 2;
    Press({140, 240}, 0); // in the Weapon Mastery cell
    PanelTicks(11);
    EXPECT_EQ(SkillLevels[WM], 0);
    PanelTicks(1);
    EXPECT_EQ(SkillLevels[WM], 1);
    EXPECT_EQ(FreePoints, 15);
    EXPECT_EQ(CallsOf("Play", "click"), 1);
    PanelTicks(10);
    EXPECT_EQ(SkillLevels[WM], 1);
    PanelTicks(1);
    EXPECT_EQ(SkillLevels[WM], 2);
    PanelTicks(100);
    EXPECT_EQ(SkillLevels[WM], 3) << "5 + 6 + 7 points, and the last 2 buy nothing";
    EXPECT_EQ(FreePoints, 2);
    EXPECT_TRUE(HoverInfo->Lines().empty()) << "the panel's box empties the list";
}

// The flags a tick tests were set at its start: the level learned in it opens Fast Reload and
// Mind Power only from the next tick on.
TEST_F(SkillTree, ALevelLearnedInATickOpensItsFollowersTheNextTick) {
    PlayerLevel = 2;
    Press({140, 240}, 0); // in the Weapon Mastery cell
    PanelTicks(12);
    ASSERT_EQ(SkillLevels[WM], 1);
    EXPECT_FALSE(SkillLearnable[FR]) << "the learning tick";
    EXPECT_FALSE(SkillLearnable[MP]) << "the learning tick";
    MousePos = {0, 0};
    PanelTicks(1);
    EXPECT_TRUE(SkillLearnable[FR]) << "the next tick";
    EXPECT_TRUE(SkillLearnable[MP]) << "the next tick";
}

TEST_F(SkillTree, RightButtonSelectsOnlyALearnedActiveSkill) {
    Levels({{WM, 1}, {MP, 1}});
    Press({215, 285}, 1); // Mind Storm, level 0
    PanelTicks(30);
    EXPECT_EQ(ActiveSkill, 0);
    Press({215, 245}, 1); // Mind Power: passive
    PanelTicks(30);
    EXPECT_EQ(ActiveSkill, 0);
    Levels({{MS, 1}});
    Press({215, 285}, 1);
    PanelTicks(1);
    EXPECT_EQ(ActiveSkill, MS);
    EXPECT_EQ(QuickSkillB, MS);
    EXPECT_EQ(QuickSkillA, 0);
    EXPECT_EQ(CallsOf("Play", "click"), 1);
    PanelTicks(10);
    EXPECT_EQ(QuickSkillA, 0);
    PanelTicks(1);
    EXPECT_EQ(QuickSkillA, MS) << "held, the button selects again 11 ticks later";
    EXPECT_EQ(SkillLevels[MS], 1) << "the right button learns nothing";
}

// The code of a learnable skill is black, of the others grey; the active skill is framed red.
TEST_F(SkillTree, PanelColoursAndFrame) {
    PlayerLevel = 2;
    Levels({{Ra, 1}});
    ActiveSkill = Ra;
    MousePos = {0, 0};
    draw.Clear(0xFFFFFF);
    DrawSkillsPanel();
    // The big font's 6-pixel squares: the first glyph of "WM" centred at 148 starts at 141.
    EXPECT_EQ(Pixel(142, 229), 0x000000u) << "WM learnable";
    EXPECT_EQ(Pixel(220, 239), 0x808080u) << "MP grey";
    EXPECT_EQ(Pixel(51, 275), 0x0000FFu) << "Rage's frame at (cell X - 1, code Y - 1)";
    EXPECT_EQ(Pixel(88, 306), 0x0000FFu) << "38 x 32";
    EXPECT_EQ(Pixel(51, 236), 0xFFFFFFu) << "no frame on Fast Reload";
}

// An item that lifts Blocking above 14 leaves the stored level alone: the tree, the hover box
// and the dodge count 14, and taking the item off gives the learned level back.
TEST_F(SkillTree, BlockingAboveItsCapAndBack) {
    PlayerLevel = 15;
    FreePoints = 100;
    Levels({{WM, 1}, {FR, 1}, {MC, 1}, {Bl, 13}});
    EXPECT_EQ(Learnable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 11, 20}));
    SkillLevels[Bl] += 3; // the item's bonus
    EXPECT_EQ(Learnable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 11, 20}));
    MousePos = {60, 460};
    input.MouseButtons[0] = 1;
    PanelTicks(30);
    EXPECT_EQ(SkillLevels[Bl], 16) << "the panel neither cuts nor raises it";
    EXPECT_EQ(BlockingLevel(), 14);
    EXPECT_EQ(HoverLines(Bl).back(), "Chanse to hit -75%");
    // A roll of 75 to 99 would be dodged at 16 but not at 14.
    std::uint32_t seed = 0;
    for (;; ++seed) {
        plat::RandSeed = seed;
        const int roll = plat::Random(101);
        if (roll >= 75 && roll < 85) break;
    }
    plat::RandSeed = seed;
    Enemies[1].Active = true;
    Enemies[1].Damage = 10;
    Enemies[1].Rect = OnThePlayer();
    HitCooldown = 20;
    Player.Life = 100;
    PlayerCollide("enemy", 1);
    EXPECT_LT(Player.Life, 100) << "the hit is not dodged";
    SkillLevels[Bl] -= 3; // the item comes off
    EXPECT_EQ(SkillLevels[Bl], 13);
    EXPECT_EQ(Learnable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 11, 20}));
}

} // namespace
} // namespace zen::test
