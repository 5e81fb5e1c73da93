/*
 * Checks the character screen from the outside: what it draws is read back as texts and pixels,
 * and what it does is seen in the attributes, skills and free points after a number of ticks.
 * Tests that read the frame call UseReadableFrame before DrawFrame, while those that only count
 * clicks call DrawCharacterScreen directly. A click is staged through three shared things:
 * UIClickDelay, MousePos and the button state set by Hold.
 */
#include "character/CharacterScreen.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "game/Dialogs.h"
#include "platform/render/FontFile.h"
#include "shell/Main.h"
#include "tests/character/CodeFont.h"
#include "tests/engine/EngineFixture.h"

#include <map>
#include <string>

namespace zen::test {
namespace {

// Differs from both inks and from the white of the boxes, so a pixel that still has it shows the
// bare background.
constexpr plat::TColor kBackground = 0x406080;
constexpr plat::TColor kInk = 0x000000;
constexpr plat::TColor kPointsInk = 0x009B00;

class CharacterScreen : public EngineFixture {
protected:
    // Reset first: the reset clears the game folder that the engine's log is written to.
    void SetUp() override {
        ResetProgramState();
        EngineFixture::SetUp();
        // Equal starting values make a single raise show as 6, whichever attribute took it.
        Strength = Dexterity = Accuracy = Vitality = Intelligence = 5;
        FreePoints = 2;
    }
    void TearDown() override {
        // The attributes, points and equipment are globals and would otherwise carry over into the
        // next test.
        ResetProgramState();
        EngineFixture::TearDown();
    }
    // The update makes the new state visible to the screen. The button then stays down for every
    // following draw until Hold is called again.
    void Hold(bool down) {
        backend.SetMouseButton(0, down);
        input.Update();
    }
    // The background a plain colour and both fonts the code font, so the frame can be read.
    void UseReadableFrame() {
        WriteCodeFont(folder.Path() + "code.fnt");
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(fontSmall.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
        ASSERT_EQ(fontBig.LoadFromFile(folder.Path() + "code.fnt", draw.TextureFormat()), 0);
        // The image's place in the list must match its place in the name table; the background is
        // number 0 in both.
        listMain.Add(new plat::TAGFImage(MakeImage(800, 600, {kBackground})));
        ImageNamesMain[0] = "gamemenu";
    }
    void DrawFrame() {
        BeginFrame(0);
        DrawCharacterScreen();
        draw.EndScene();
    }
    std::map<int, std::string> TextsOnRow(int y, plat::TColor ink) const {
        return CodeTextsOnRow(draw, y, ink);
    }
    // Gives the text found at that place, or "(nothing)", so a failed comparison prints what was
    // really there.
    std::string TextAt(const std::string& text, int x, int y, bool centred = false,
                       plat::TColor ink = kInk) const {
        return CodeTextAt(draw, text, x, y, centred, ink);
    }
};

TEST_F(CharacterScreen, ShowsTheQuestTheAttributesAndTheValues) {
    UseReadableFrame();
    Strength = 14;
    Dexterity = 7;
    // With mastery 2 the screen must show 23, not 20, so printing the raw attribute would be
    // caught.
    Accuracy = 20;
    SkillLevels[kSkillWeaponMastery] = 2;
    Vitality = 8;
    Intelligence = 10;
    PlayerLevel = 3;
    Experience = 120;
    NextLevelExp = 300;
    Credits = 1234;
    FreePoints = 17;
    QuestTitle = "The pilot";
    QuestText = "Find him north of the wreck";
    DrawFrame();
    struct Case {
        const char* Name;
        std::string Text;
        // A centred text has its middle at X, any other its left edge; that is why "14" and "7"
        // share X 128.
        int X, Y;
        bool Centred;
        plat::TColor Ink;
    };
    const Case cases[] = {
        {"quest title", "The pilot", 34, 39, false, kInk},
        {"quest text", "Find him north of the wreck", 34, 65, false, kInk},
        {"strength label", "STRENGTH", 34, 152, false, kInk},
        {"dexterity label", "DEXTERITY", 34, 166, false, kInk},
        {"accuracy label", "ACCURACY", 34, 180, false, kInk},
        {"vitality label", "VITALITY", 34, 194, false, kInk},
        {"intelligence label", "INTELLIGENCE", 34, 208, false, kInk},
        {"strength", "14", 128, 152, true, kInk},
        {"dexterity", "7", 128, 166, true, kInk},
        {"effective accuracy", "23", 128, 180, true, kInk},
        {"vitality", "8", 128, 194, true, kInk},
        {"intelligence", "10", 128, 208, true, kInk},
        {"level", "LEVEL 3", 180, 152, false, kInk},
        {"experience label", "EXPERIENCE", 180, 166, false, kInk},
        {"experience of requirement", "120\\300", 210, 180, true, kInk},
        // Strength 14 and no armor: Round(7 / 100 x 5) + 0 + 7.
        {"armor rating", "ARMOR 7", 180, 208, false, kInk},
        {"damage", "DAMAGE " + std::to_string(WeaponDamage()), 180, 194, false, kInk},
        {"credits", "$ 1234", 724, 458, true, kInk},
        {"free points", "17", 147, 538, true, kPointsInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TextAt(c.Text, c.X, c.Y, c.Centred, c.Ink), c.Text);
    }
    // The signs sit 14 rows apart, at 151, 165, 179, 193 and 207, each one row above its
    // attribute's value.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(TextAt("+", 145, 151 + 14 * k), "+") << "button " << k;

    QuestTitle.clear();
    FreePoints = 0;
    DrawFrame();
    EXPECT_EQ(TextAt("No active quest.", 34, 39), "No active quest.") << "even with a quest text set";
    EXPECT_TRUE(TextsOnRow(65, kInk).empty()) << "the text goes with its title";
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(TextAt("+", 145, 151 + 14 * k), "(nothing)") << "no points, no buttons";
    EXPECT_EQ(TextAt("0", 147, 538, true, kPointsInk), "0");
}

// The values come after the buttons, DAMAGE and ARMOR before them.
TEST_F(CharacterScreen, APointOnAccuracyShowsAtOnceAndInTheDamageOneTickLater) {
    UseReadableFrame();
    Accuracy = 19;
    SkillLevels[kSkillWeaponMastery] = 2;
    FreePoints = 1;
    const std::string damageBefore = "DAMAGE " + std::to_string(WeaponDamage());
    // The lowest count that lets a click through, since the counter has to be past 10.
    UIClickDelay = 11;
    // Accuracy is row 2, so the cursor is at y 183, inside its square of rows 177 to 190.
    MousePos = {148, 155 + 14 * 2};
    Hold(true);
    DrawFrame();
    ASSERT_EQ(Accuracy, 20);
    const std::string damageAfter = "DAMAGE " + std::to_string(WeaponDamage());
    // If both damages were equal, the checks below could not tell an old value from a new one.
    ASSERT_NE(damageAfter, damageBefore) << "a quarter of the accuracy counts in the damage";
    EXPECT_EQ(TextAt("23", 128, 180, true), "23") << "19 showed as 22, 20 shows as 23";
    EXPECT_EQ(TextAt(damageBefore, 180, 194), damageBefore);
    EXPECT_EQ(TextAt("+", 145, 179), "+") << "the buttons were drawn before the point was spent";
    EXPECT_EQ(TextAt("0", 147, 538, true, kPointsInk), "0");
    // The button is still held, but no free point is left, so accuracy stays at 20 and only the
    // drawing changes.
    DrawFrame();
    EXPECT_EQ(TextAt(damageAfter, 180, 194), damageAfter);
    EXPECT_EQ(TextAt("+", 145, 179), "(nothing)");
}

// The first tick finds the counter at 11 and spends a point, which clears it. Ten more ticks do
// not bring it past 10; the eleventh does, and the second point goes.
TEST_F(CharacterScreen, AHeldPlusSpendsOnePointEveryElevenTicks) {
    struct Case {
        const char* Name;
        int Row;
        std::int32_t* Attribute;
    };
    const Case cases[] = {{"strength", 0, &Strength},
                          {"dexterity", 1, &Dexterity},
                          {"accuracy", 2, &Accuracy},
                          {"vitality", 3, &Vitality},
                          {"intelligence", 4, &Intelligence}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        *c.Attribute = 5;
        // Points and counter are set anew for each attribute, so no case depends on the one
        // before.
        FreePoints = 2;
        UIClickDelay = 11;
        MousePos = {148, 155 + 14 * c.Row};
        Hold(true);
        DrawCharacterScreen();
        EXPECT_EQ(*c.Attribute, 6);
        EXPECT_EQ(FreePoints, 1);
        for (int tick = 0; tick < 10; ++tick) DrawCharacterScreen();
        EXPECT_EQ(*c.Attribute, 6) << "the counter is not past 10 yet";
        DrawCharacterScreen();
        EXPECT_EQ(*c.Attribute, 7);
        EXPECT_EQ(FreePoints, 0);
        // Thirty ticks cover more than two full waits, so a spend without points would have shown.
        for (int tick = 0; tick < 30; ++tick) DrawCharacterScreen();
        EXPECT_EQ(*c.Attribute, 7) << "no points, no buttons";
        EXPECT_EQ(FreePoints, 0);
    }
}

TEST_F(CharacterScreen, AReleasedButtonOrAClickBesideThePlusDoesNothing) {
    // Well past the debounce, so only the released button, and then the cursor's place, can be the
    // reason that nothing happens.
    UIClickDelay = 20;
    MousePos = {148, 155};
    Hold(false);
    DrawCharacterScreen();
    EXPECT_EQ(Strength, 5);
    // The square ends at x 155, so 160 is clear of it on the right.
    MousePos = {160, 155};
    Hold(true);
    DrawCharacterScreen();
    EXPECT_EQ(Strength, 5);
    EXPECT_EQ(FreePoints, 2);
}

// Each "+" box is 10 × 10 at (145, 152 + 14k), added in white onto the frame; its click square
// is the 13 × 13 at (142, 149 + 14k), whose far edges count as inside.
TEST_F(CharacterScreen, ThePlusBoxesAndTheirClickSquares) {
    UseReadableFrame();
    DrawFrame();
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // For k = 0 the box covers x 145 to 154 and rows 152 to 161. Three corners must be white,
        // while x 144, x 155 and row 162 must still be background.
        const int top = 152 + 14 * k;
        EXPECT_EQ(Pixel(145, top + 9), 0xFFFFFFu);
        EXPECT_EQ(Pixel(154, top), 0xFFFFFFu);
        EXPECT_EQ(Pixel(154, top + 9), 0xFFFFFFu);
        EXPECT_EQ(Pixel(144, top + 5), kBackground);
        EXPECT_EQ(Pixel(155, top + 5), kBackground);
        EXPECT_EQ(Pixel(150, top + 10), kBackground);
    }
    struct Case {
        const char* Name;
        plat::TPoint Mouse;
        std::int32_t* Raised; // none: the click is beside every square
    };
    // Dexterity's square, edges included: (142, 163) to (155, 176); strength's ends at row 162,
    // accuracy's starts at 177.
    const Case cases[] = {
        {"top left corner", {142, 163}, &Dexterity}, {"bottom right corner", {155, 176}, &Dexterity},
        {"one left of it", {141, 170}, nullptr},     {"one right of it", {156, 170}, nullptr},
        {"the row above", {148, 162}, &Strength},    {"the row below", {148, 177}, &Accuracy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Strength = Dexterity = Accuracy = 5;
        FreePoints = 2;
        UIClickDelay = 11;
        MousePos = c.Mouse;
        Hold(true);
        DrawCharacterScreen();
        // All three neighbours are checked, so a click on a shared border must raise exactly one
        // attribute, and a click beside the squares none.
        for (std::int32_t* attribute : {&Strength, &Dexterity, &Accuracy})
            EXPECT_EQ(*attribute, attribute == c.Raised ? 6 : 5);
        EXPECT_EQ(FreePoints, c.Raised ? 1 : 2);
    }
}

// The screen shows the worn and carried items: a weapon's 20 × 10 icon centred in the weapon
// cell (469, 123), 32 and 32 in.
TEST_F(CharacterScreen, ShowsTheItemIcons) {
    UseReadableFrame();
    listMain.Add(new plat::TAGFImage(MakeImage(20, 10, {0x00C000})));
    // Number 1, matching the icon's place in the list after the background. The name must be set
    // before FindImage looks it up below.
    ImageNamesMain[1] = "gun_3";
    Equipment[kSlotWeapon].Kind = "weapon";
    Equipment[kSlotWeapon].Image = FindImage(kTableMain, "gun_3");
    // Keeps the cursor off the weapon cell, so the frame is read without the item being pointed
    // at.
    MousePos = {0, 0};
    DrawFrame();
    EXPECT_EQ(Pixel(469 + 32, 123 + 32), 0x00C000u);
    // The icon's last pixel: 32 + 19 across and 32 + 9 down. The next check takes the column just
    // left of the icon.
    EXPECT_EQ(Pixel(469 + 51, 123 + 41), 0x00C000u);
    EXPECT_EQ(Pixel(469 + 31, 123 + 32), kBackground);
}

// The attribute buttons and the skills panel share one debounce: a point spent on a "+" holds
// the skills' clicks for the same 11 ticks.
TEST_F(CharacterScreen, OneClickIsTakenEveryElevenTicksAcrossThePanels) {
    PlayerLevel = 2;
    // Points to spare, so running out of them cannot be what holds a click back.
    FreePoints = 20;
    UIClickDelay = 11;
    MousePos = {148, 155}; // strength's plus
    Hold(true);
    DrawCharacterScreen();
    ASSERT_EQ(Strength, 6);
    // Only the cursor moves; the button has been down since the first click, so the wait alone
    // decides when the skill is raised.
    MousePos = {140, 240}; // Weapon Mastery
    for (int tick = 0; tick < 10; ++tick) DrawCharacterScreen();
    EXPECT_EQ(SkillLevels[1], 0) << "the counter is not past 10 yet";
    DrawCharacterScreen();
    EXPECT_EQ(SkillLevels[1], 1);
    MousePos = {148, 155};
    // The same wait in the other direction: the skill's click cleared the counter, so ten ticks
    // over the plus change nothing and the eleventh raises strength to 7.
    for (int tick = 0; tick < 10; ++tick) DrawCharacterScreen();
    EXPECT_EQ(Strength, 6) << "and the skill's click holds the plus";
    DrawCharacterScreen();
    EXPECT_EQ(Strength, 7);
}

} // namespace
} // namespace zen::test
