/*
 * Checks the skill tree: which skills can be learned, what a level costs, how the quick slots
 * fill, what the hover box says and what the panel draws. The input is global: SkillLevels,
 * PlayerLevel, FreePoints and AllSkills. UpdateSkillAvailability turns it into the SkillLearnable
 * flags, and a panel tick works these out before it handles the mouse. The tests set the globals
 * directly, then call a rule or run ticks, and read back levels, points, hover lines, sound calls
 * or pixels. Ticks are counted exactly, because a held button acts again after a delay.
 */
#include "character/SkillTree.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/Inventory.h"
#include "platform/system/Rtl.h"
#include "tests/character/CodeFont.h"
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

// Skill numbers, used as indexes into SkillLevels and SkillLearnable. The skills 2, 3, 4, 7, 15,
// 16 and 18 have no constant here and stand in the tables as plain numbers, or under the local
// names of the level gate test.
constexpr int WM = 1, FR = 5, Ra = 6, PG = 8, MC = 9, Bl = 10, MF = 11, FB = 12, MP = 13, MS = 14, ES = 17,
              HR = 19, Ar = 20;

class SkillTree : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        LoadFonts(3, 6);
    }
    // Writes only the skills named; the others keep their levels. It spends no points and leaves
    // SkillLearnable as it was, so a test that reads the flags has to run UpdateSkillAvailability
    // or a tick after it.
    static void Levels(std::initializer_list<std::pair<int, int>> levels) {
        for (const auto& [skill, level] : levels) SkillLevels[static_cast<std::size_t>(skill)] = level;
    }
    // Works the flags out anew before reading them, since they do not follow a change of level or
    // points by themselves. The numbers come out in rising order, and the expected lists have to
    // be written that way.
    static std::vector<int> Learnable() {
        UpdateSkillAvailability();
        std::vector<int> open;
        for (int s = 1; s <= kSkillCount; ++s)
            if (SkillLearnable[static_cast<std::size_t>(s)]) open.push_back(s);
        return open;
    }
    static std::vector<std::string> HoverLines(int skill) {
        // The list is shared with the panel: emptied first so that older lines do not mix in, and
        // afterwards so that these do not reach the next caller.
        HoverInfo->Clear();
        AddSkillHoverLines(skill);
        std::vector<std::string> lines = HoverInfo->Lines();
        HoverInfo->Clear();
        return lines;
    }
    // The mouse on a skill's cell, one button held.
    void Press(plat::TPoint at, int button) {
        MousePos = at;
        // The other buttons are let go first, so just one is down. It stays down through the
        // following ticks until a test changes it; 0 is the left button and 1 the right.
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
    // Each row gives the whole set of open skills, so one opened by mistake fails as much as one
    // left closed. Three pairs shut each other out: Fast Reload and Mind Power, Monsters Fallback
    // and Armageddon, More Clips and Energy Shield. AllSkills lifts the level limits and the
    // needed skills, but not the need for a free point. In the row where Monsters Fallback closes
    // Armageddon, skill 10 is missing although it has a level, because More Clips, which it needs,
    // has none.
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
    // Level is the one held now and Cost the price of the next. The rows show four patterns: 5 +
    // level (Weapon Mastery at 7 costs 12), 6 + level (skill 10 at 13 costs 19), 6 + half the
    // level with the fraction dropped (Fast Reload at 5 costs 8), and a flat 7 for Mind Power and
    // Health Regeneration.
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
    // AssignQuickSkill runs before ActiveSkill changes, because it picks the slot by the skill
    // active until then. At the start slot A and ActiveSkill are both 0, so A counts as holding
    // the active skill and B is filled.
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
    // The values go by level: Health Regeneration's first line is level / 2 + 1, so level 3 gives
    // 2.5, shown as +2. Mind Storm's chance is 50 + 5 x level, which reaches 100% at level 10.
    // Fire Bullets costs 6 energy at level 10 and 3 at 11. Blocking drops the cost line at 14,
    // while Fire Bullets keeps it at its cap of 10.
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
        // A passive skill's header is the name, the description and a dashed line, 3 lines. An
        // active one adds the right-button hint and another dashed line, which makes 5.
        const std::size_t header = SkillIsActive(c.Skill) ? 5 : 3;
        ASSERT_GE(lines.size(), header);
        EXPECT_EQ(lines[0], SkillName(c.Skill));
        EXPECT_EQ(Lines(lines.begin() + static_cast<long>(header), lines.end()), c.Tail);
    }
}

// Holding the left button learns a level every 11 ticks while the points last.
TEST_F(SkillTree, HeldLeftButtonLearnsEveryElevenTicks) {
    // Level 2 is needed because the masteries open above level 1. The 20 free points come from the
    // fixture, which is why 15 are left after the first level.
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
    // The fourth level would cost 8. The ticks are enough for several more tries, so it is the 2
    // points left that stop it.
    PanelTicks(100);
    EXPECT_EQ(SkillLevels[WM], 3) << "5 + 6 + 7 points, and the last 2 buy nothing";
    EXPECT_EQ(FreePoints, 2);
    EXPECT_TRUE(HoverInfo->Lines().empty()) << "the panel's box empties the list";
}

// A level is learned with free points exactly equal to its cost, down to none left, and not
// with one point less; the last skill of the table no differently from the first.
TEST_F(SkillTree, ALevelIsLearnedWithExactlyItsCostAndNotOnePointLess) {
    struct Case {
        const char* Name;
        int Skill;
        plat::TPoint At; // inside its cell
        bool All;
        int Points;
        int Level;
    };
    const Case cases[] = {
        {"Weapon Mastery with its 5 points", WM, {140, 240}, false, 5, 1},
        {"Weapon Mastery with 4", WM, {140, 240}, false, 4, 0},
        {"Armageddon with its 6 points", Ar, {220, 540}, true, 6, 1},
        {"Armageddon with 5", Ar, {220, 540}, true, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        PlayerLevel = 2;
        AllSkills = c.All;
        FreePoints = c.Points;
        // Makes sure the table's points still sit exactly at the cost and one below; otherwise the
        // results further down would prove something else.
        ASSERT_EQ(SkillCost(c.Skill), c.Skill == WM ? 5 : 6);
        Press(c.At, 0);
        // Stands for a wait already over, so the click counts in the very first tick.
        UIClickDelay = 50;
        PanelTicks(1);
        EXPECT_EQ(SkillLevels[static_cast<std::size_t>(c.Skill)], c.Level);
        EXPECT_EQ(FreePoints, c.Level == 1 ? 0 : c.Points);
    }
}

// The flags a tick tests were set at its start: the level learned in it opens Fast Reload and
// Mind Power only from the next tick on.
TEST_F(SkillTree, ALevelLearnedInATickOpensItsFollowersTheNextTick) {
    PlayerLevel = 2;
    Press({140, 240}, 0); // in the Weapon Mastery cell
    // Twelve ticks end on the one that learns the level. A thirteenth would work the flags out
    // again and hide the delay.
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
    // Thirty ticks are well past the click delay, so it is the skill that is refused and not the
    // timing.
    PanelTicks(30);
    EXPECT_EQ(ActiveSkill, 0);
    Press({215, 245}, 1); // Mind Power: passive
    PanelTicks(30);
    EXPECT_EQ(ActiveSkill, 0);
    Levels({{MS, 1}});
    Press({215, 285}, 1);
    // A refused press does not restart the delay, so the first tick after the skill is learned
    // already selects it.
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
    // The far corner: from (51, 275), 38 pixels wide and 32 high end at 51 + 37 = 88 and 275 + 31
    // = 306.
    EXPECT_EQ(Pixel(88, 306), 0x0000FFu) << "38 x 32";
    EXPECT_EQ(Pixel(51, 236), 0xFFFFFFu) << "no frame on Fast Reload";
}

// Every skill's code (big font) and level (small font), both centred, read back at their
// places; with no points every one is grey.
TEST_F(SkillTree, EveryCodeAndLevelStandsAtItsPlace) {
    WriteCodeFont(folder.Path() + "code.fnt");
    // Both fonts come from the same code font, whose glyphs CodeTextAt can read back as text; 0 is
    // the result of a load that worked.
    ASSERT_EQ(fontSmall.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
    ASSERT_EQ(fontBig.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
    struct Case {
        const char* Code;
        plat::TPoint CodeAt, LevelAt;
    };
    // Element 0 is empty so that the index is the skill number. A level stands 9 pixels right of
    // its code and 18 below, as in 148, 227 and 157, 245; Stone Skin's is only 17 below, 428 to
    // 445.
    const Case cases[kSkillCount + 1] = {
        {"", {}, {}},
        {"WM", {148, 227}, {157, 245}},
        {"GM", {148, 269}, {157, 287}},
        {"PM", {148, 343}, {157, 361}},
        {"SS", {148, 428}, {157, 445}},
        {"FR", {70, 237}, {79, 255}},
        {"Ra", {70, 276}, {79, 294}},
        {"WP", {70, 320}, {79, 338}},
        {"PG", {70, 363}, {79, 381}},
        {"MC", {70, 408}, {79, 426}},
        {"Bl", {70, 452}, {79, 470}},
        {"MF", {70, 491}, {79, 509}},
        {"FB", {70, 530}, {79, 548}},
        {"MP", {226, 237}, {235, 255}},
        {"MS", {226, 276}, {235, 294}},
        {"FC", {226, 320}, {235, 338}},
        {"PE", {226, 363}, {235, 381}},
        {"ES", {226, 408}, {235, 426}},
        {"RE", {226, 452}, {235, 470}},
        {"HR", {226, 491}, {235, 509}},
        {"Ar", {226, 530}, {235, 548}},
    };
    for (int k = 1; k <= kSkillCount; ++k) SkillLevels[static_cast<std::size_t>(k)] = k;
    FreePoints = 0;
    MousePos = {0, 0};
    draw.Clear(0xFFFFFF);
    DrawSkillsPanel();
    for (int k = 1; k <= kSkillCount; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.Code);
        const std::string level = std::to_string(k);
        EXPECT_EQ(CodeTextAt(draw, c.Code, c.CodeAt.X, c.CodeAt.Y, true, 0x808080), c.Code);
        EXPECT_EQ(CodeTextAt(draw, level, c.LevelAt.X, c.LevelAt.Y, true, 0x808080), level);
    }
}

// The cell under the mouse is filled with 0x8D776B and edged with 0x408000, both added: on a
// black frame the edge reads 0x8D776B + 0x408000 = 0xCDF76B. Health Regeneration's cell starts
// at row 491, Monsters Fallback's at 490.
TEST_F(SkillTree, TheCellUnderTheMouseIsFilledAndEdged) {
    struct Case {
        const char* Name;
        plat::TRect Cell;
    };
    const Case cases[] = {
        {"Weapon Mastery", plat::Bounds(130, 227, 36, 30)},
        {"Monsters Fallback", plat::Bounds(52, 490, 36, 30)},
        {"Health Regeneration", plat::Bounds(208, 491, 36, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Right and Bottom lie just outside the cell, so this is its last pixel: for Weapon
        // Mastery 130 + 36 - 1 = 165 and 227 + 30 - 1 = 256. The upper left, where the pixels are
        // read, stays clear of the box.
        MousePos = {c.Cell.Right - 1, c.Cell.Bottom - 1}; // the box opens to the right, below
        draw.Clear(0);
        DrawSkillsPanel();
        EXPECT_EQ(Pixel(c.Cell.Left + 2, c.Cell.Top + 2), 0x8D776Bu);
        // The edge lies inside the cell, on its first column and row, over the fill. Byte by byte
        // the sum is 8D + 40 = CD, 77 + 80 = F7 and 6B + 0 = 6B, with no overflow.
        EXPECT_EQ(Pixel(c.Cell.Left, c.Cell.Top + 2), 0xCDF76Bu);
        EXPECT_EQ(Pixel(c.Cell.Left + 2, c.Cell.Top), 0xCDF76Bu);
        EXPECT_EQ(Pixel(c.Cell.Left - 1, c.Cell.Top + 2), 0u);
        EXPECT_EQ(Pixel(c.Cell.Left + 2, c.Cell.Top - 1), 0u);
    }
}

// The active skill's frame hangs from its code's row, one above it: Monsters Fallback's code
// lies a row below its cell. Only an active skill is framed, even should a passive one be the
// active skill.
TEST_F(SkillTree, TheActiveSkillsFrameHangsFromItsCode) {
    struct Case {
        const char* Name;
        int Skill;
        plat::TPoint Inside, Above; // a point on the frame's top row and the one above it
        bool Framed;
    };
    // Monsters Fallback's code starts at row 491, so the frame's top row is 490; Armageddon's
    // starts at 530, which gives 529.
    const Case cases[] = {
        {"Monsters Fallback", MF, {60, 490}, {60, 489}, true},
        {"Armageddon", Ar, {216, 529}, {216, 528}, true},
        {"Weapon Mastery is passive", WM, {140, 226}, {140, 225}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // No level is given to the skill here, so the frame goes by ActiveSkill and the kind of
        // skill, not by what was learned.
        ActiveSkill = c.Skill;
        MousePos = {0, 0};
        draw.Clear(0xFFFFFF);
        DrawSkillsPanel();
        EXPECT_EQ(Pixel(c.Inside.X, c.Inside.Y), c.Framed ? 0x0000FFu : 0xFFFFFFu);
        EXPECT_EQ(Pixel(c.Above.X, c.Above.Y), 0xFFFFFFu);
    }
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
    // In Blocking's cell with the left button held. Points and ticks are plentiful, so it is the
    // cap that stops a purchase.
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
        // The chance is 5 x level + 5: 75 at level 14 and 85 at 16. Rolls 75 to 84 are where the
        // two give different results, so the hit lands only if the level is cut to 14.
        if (roll >= 75 && roll < 85) break;
    }
    // Trying the seed used up its roll. It is put back so that PlayerCollide draws the same
    // number, and nothing in between may draw one.
    plat::RandSeed = seed;
    Enemies[1].Active = true;
    Enemies[1].Damage = 10;
    Enemies[1].Rect = OnThePlayer();
    HitCooldown = 20;
    Player.Life = 100;
    PlayerCollide("enemy", 1);
    EXPECT_LT(Player.Life, 100) << "the hit is not dodged";
    // The bonus comes off the stored 16 and leaves the learned 13. Had the cap been written back
    // as 14, this would leave 11.
    SkillLevels[Bl] -= 3; // the item comes off
    EXPECT_EQ(SkillLevels[Bl], 13);
    EXPECT_EQ(Learnable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 11, 20}));
}

// Each level gate is "above": closed at the gate's own level, open one level higher, with
// every other condition of the rule met (both sides of an "or" where a rule has one).
TEST_F(SkillTree, EveryLevelGateOpensOneLevelAboveIt) {
    constexpr int WP = 7, FC = 15, PE = 16, RE = 18;
    struct Case {
        const char* Name;
        int Skill;
        int Gate;
        std::initializer_list<std::pair<int, int>> Skills;
    };
    // A row need not hold the whole path to a skill: Blocking is tried with More Clips alone.
    // Where either of two skills will do, each has its own row. Fast Reload and Mind Power have no
    // row; LearnRules shows them open at level 2.
    const Case cases[] = {
        {"weapon mastery", WM, 1, {}},
        {"guns mastery", 2, 1, {}},
        {"plasma mastery", 3, 1, {}},
        {"stone skin", 4, 1, {}},
        {"rage", Ra, 4, {{WM, 1}, {FR, 1}}},
        {"weapon powerup from rage", WP, 6, {{Ra, 1}}},
        {"weapon powerup from mind storm", WP, 6, {{MS, 1}}},
        {"power gaiser", PG, 8, {{WP, 1}}},
        {"more clips from power gaiser", MC, 10, {{PG, 1}}},
        {"more clips from plasma explosion", MC, 10, {{PE, 1}}},
        {"blocking", Bl, 10, {{MC, 1}}},
        {"monsters fallback from blocking", MF, 12, {{Bl, 1}}},
        {"monsters fallback from health regeneration", MF, 12, {{HR, 1}}},
        {"fire bullets", FB, 14, {{MF, 1}}},
        {"mind storm", MS, 4, {{MP, 1}}},
        {"flaming cursor from mind storm", FC, 6, {{MS, 1}}},
        {"flaming cursor from rage", FC, 6, {{Ra, 1}}},
        {"plasma explosion", PE, 8, {{FC, 1}}},
        {"energy shield from plasma explosion", ES, 10, {{PE, 1}}},
        {"energy shield from power gaiser", ES, 10, {{PG, 1}}},
        {"rail eyes", RE, 10, {{ES, 1}}},
        {"health regeneration", HR, 12, {{RE, 1}}},
        {"armageddon from health regeneration", Ar, 14, {{HR, 1}}},
        {"armageddon from blocking", Ar, 14, {{Bl, 1}}},
    };
    for (const Case& c : cases) {
        for (int level : {c.Gate, c.Gate + 1}) {
            SCOPED_TRACE(std::string(c.Name) + " at level " + std::to_string(level));
            ResetGame();
            PlayerLevel = level;
            // One point is enough for the flag, though a level costs at least 5. The cost is
            // tested when the skill is bought.
            FreePoints = 1;
            Levels(c.Skills);
            UpdateSkillAvailability();
            EXPECT_EQ(SkillLearnable[static_cast<std::size_t>(c.Skill)], level > c.Gate);
        }
    }
}

// The flags a tick's clicks use were worked out before them: a level learned now opens the
// skills after it from the next tick on, as the code's colour shows.
TEST_F(SkillTree, ALevelLearnedThisTickOpensItsFollowersOnlyNextTick) {
    PlayerLevel = 2;
    Press({140, 240}, 0); // Weapon Mastery
    PanelTicks(12);
    ASSERT_EQ(SkillLevels[WM], 1);
    EXPECT_FALSE(SkillLearnable[FR]) << "the flags of this tick";
    EXPECT_FALSE(SkillLearnable[MP]);
    // The mouse stays on the cell with the button up, so the next tick works out the flags and
    // buys nothing.
    input.MouseButtons = {};
    PanelTicks(1);
    EXPECT_TRUE(SkillLearnable[FR]);
    EXPECT_TRUE(SkillLearnable[MP]);
}

// Every skill's box as the player reads it: the name, the description, the header lines of
// its kind, the values and the cost, at level 1 and where a value changes its rule or rounds
// a tie to even.
TEST_F(SkillTree, EverySkillsHoverLinesAtLevelOneAndAtItsEdges) {
    using Lines = std::vector<std::string>;
    const std::string line = "-------------";
    const std::string right = "Click right mouse button to activate this skill";
    struct Case {
        const char* Name;
        int Skill;
        int Level;
        Lines Want;
    };
    // Halves are rounded to the even number. Weapon Mastery's speed is (level + 1) / 2, so level 4
    // gives 2.5 and shows +2; Mind Power's energy is level / 2 + 1, so 1 gives 1.5 and shows +2,
    // and 27 gives 14.5 and shows +14. The regeneration speeds stop at a limit, 52 for Mind Power
    // and 40 for Health Regeneration. Mind Storm's chance would be 105% at level 11 and shows
    // 100%, while range and damage go on rising.
    const Case cases[] = {
        {"WM 1",
         1,
         1,
         {"Weapon Mastery", "Passive skill, increases accuracy and bullet speed", line, "Accuracy +10%",
          "Bullet Speed +1", "6 points requers"}},
        {"WM 4: 2.5 rounds to 2",
         1,
         4,
         {"Weapon Mastery", "Passive skill, increases accuracy and bullet speed", line, "Accuracy +25%",
          "Bullet Speed +2", "9 points requers"}},
        {"GM 1",
         2,
         1,
         {"Guns Mastery", "Passive skill, increases shot speed and reload speed of guns", line,
          "Shot Speed +0", "Reload Speed +2", "6 points requers"}},
        {"PM 2",
         3,
         2,
         {"Plasma Mastery", "Passive skill, increases shot speed and reload speed of plasma guns", line,
          "Shot Speed +1", "Reload Speed +3", "7 points requers"}},
        {"SS 1",
         4,
         1,
         {"Stone Skin", "Passive skill, increases character armor", line, "Armor +10%", "6 points requers"}},
        {"FR 3",
         5,
         3,
         {"Fast Reload", "Passive skill, increases reload speed", line, "Reload Speed +8",
          "7 points requers"}},
        {"Ra 1",
         6,
         1,
         {"Rage", "Temporary increases all character stats", line, right, line, "All stats +8",
          "Duration 14sec.", "Energy Cost 20", "7 points requers"}},
        {"WP 1",
         7,
         1,
         {"Weapon PowerUp", "Temporary increases weapon damage", line, right, line, "Damage +30%",
          "Duration 14sec.", "Energy Cost 20", "6 points requers"}},
        {"PG 1",
         8,
         1,
         {"Power Gaiser", "Increases bullet speed", line, right, line, "Speed +2", "Energy Cost 1",
          "7 points requers"}},
        {"MC 1",
         9,
         1,
         {"More Clips", "Passive skill, increases weapon clips count", line, "Clips +10%",
          "6 points requers"}},
        {"Bl 1",
         10,
         1,
         {"Blocking", "Passive skill, decreases enemy chanse to hit you", line, "Chanse to hit -10%",
          "7 points requers"}},
        {"MF 1",
         11,
         1,
         {"Monsters Fallback", "Causes monsters to flee", line, right, line, "Range 80", "Chance to flee 55%",
          "Energy Cost 20", "7 points requers"}},
        {"FB 1",
         12,
         1,
         {"Fire Bullets", "Your bullets become extra powerfull", line, right, line, "Damage 35",
          "Energy Cost 33", "7 points requers"}},
        {"MP 1: 1.5 rounds to 2",
         13,
         1,
         {"Mind Power", "Passive skill, increases energy regeneration speed", line, "Energy increase +2",
          "Regeneration speed +2", "7 points requers"}},
        {"MP 27: 14.5 rounds to 14, the speed stays at 52",
         13,
         27,
         {"Mind Power", "Passive skill, increases energy regeneration speed", line, "Energy increase +14",
          "Regeneration speed +52", "7 points requers"}},
        {"MS 1",
         14,
         1,
         {"Mind Storm", "Enemies around player take serious damage", line, right, line, "Range 80",
          "Damage 150", "Chance to hit 55%", "Energy Cost 30", "7 points requers"}},
        {"MS 11",
         14,
         11,
         {"Mind Storm", "Enemies around player take serious damage", line, right, line, "Range 380",
          "Damage 650", "Chance to hit 100%", "Energy Cost 180", "17 points requers"}},
        {"FC 1",
         15,
         1,
         {"Flaming Cursor", "Fires up enemyes under the cursor", line, right, line, "Damage 70",
          "Cast Rate +5", "Energy Cost 6", "6 points requers"}},
        {"PE 1",
         16,
         1,
         {"Plasma Explosion", "Creates a powerfull plasma explosion under the cursor", line, right, line,
          "Damage 150", "Energy Cost 50", "7 points requers"}},
        {"ES 1",
         17,
         1,
         {"Energy Shield", "Taken damage minuses from energy", line, right, line, "Duration 25sec.",
          "Energy Cost 125", "7 points requers"}},
        {"RE 1",
         18,
         1,
         {"Rail Eyes", "Player shoots by his eyes", line, right, line, "Damage 150", "Energy Cost 75",
          "7 points requers"}},
        {"HR 1",
         19,
         1,
         {"Health Regeneration", "Passive skill, increases health regeneration speed", line,
          "Health increase +2", "Regeneration speed +1", "7 points requers"}},
        {"HR 39: 20.5 rounds to 20",
         19,
         39,
         {"Health Regeneration", "Passive skill, increases health regeneration speed", line,
          "Health increase +20", "Regeneration speed +39", "7 points requers"}},
        {"HR 41: the speed stays at 40",
         19,
         41,
         {"Health Regeneration", "Passive skill, increases health regeneration speed", line,
          "Health increase +22", "Regeneration speed +40", "7 points requers"}},
        {"Ar 1",
         20,
         1,
         {"Armageddon", "They are all dead already!", line, right, line, "Damage 350", "Energy Cost 200",
          "7 points requers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SkillLevels[static_cast<std::size_t>(c.Skill)] = c.Level;
        // The whole box is compared, header included. Levels of earlier rows stay set, so a
        // skill's lines may depend on its own level only.
        EXPECT_EQ(HoverLines(c.Skill), c.Want);
    }
}

} // namespace
} // namespace zen::test
