#include "character/CharacterScreen.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/RoleSystem.h"
#include "engine/Input.h"
#include "game/Dialogs.h"
#include "shell/Main.h"
#include "tests/engine/EngineFixture.h"

namespace zen::test {
namespace {

class CharacterScreen : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetProgramState();
        Strength = Dexterity = Accuracy = Vitality = Intelligence = 5;
        FreePoints = 2;
    }
    void TearDown() override {
        ResetProgramState();
        EngineFixture::TearDown();
    }
    void Hold(bool down) {
        backend.SetMouseButton(0, down);
        input.Update();
    }
};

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
        for (int tick = 0; tick < 30; ++tick) DrawCharacterScreen();
        EXPECT_EQ(*c.Attribute, 7) << "no points, no buttons";
        EXPECT_EQ(FreePoints, 0);
    }
}

TEST_F(CharacterScreen, AReleasedButtonOrAClickBesideThePlusDoesNothing) {
    UIClickDelay = 20;
    MousePos = {148, 155};
    Hold(false);
    DrawCharacterScreen();
    EXPECT_EQ(Strength, 5);
    MousePos = {160, 155};
    Hold(true);
    DrawCharacterScreen();
    EXPECT_EQ(Strength, 5);
    EXPECT_EQ(FreePoints, 2);
}

} // namespace
} // namespace zen::test
