#include "tests/shell/ShellFixture.h"

#include "character/HoverInfo.h"
#include "character/SaveGame.h"
#include "game/Dialogs.h"
#include "game/Survival.h"
#include "shell/Boxes.h"
#include "shell/FileSelect.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Screens.h"

namespace zen::test {
namespace {

class Screens : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        Start();
        Tick();
    }
    int Current() const { return TheMainForm().CurrentScreen; }
    // A map with nothing on it and no floor, so the game screen can be entered.
    void WriteEmptyMap(const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(Root() + relative).parent_path());
        std::string bytes(72828, '\0');
        bytes.replace(0, 4, "\xFF\xFF\xFF\xFF");
        std::ofstream(Root() + relative, std::ios::binary) << bytes;
    }
};

TEST_F(Screens, FileSelectionWithAnEmptyFolderKeepsTheChosenName) {
    SurvivalMode = true;
    SelectedName = "arena";
    ScrollTop = 4;
    SelectedRow = 3;
    SetScreen(kScreenFileSelect);
    EXPECT_EQ(Current(), kScreenFileSelect);
    ASSERT_NE(FileList, nullptr);
    EXPECT_EQ(FileList->Count(), 0);
    EXPECT_EQ(SelectedName, "arena");
    EXPECT_EQ(ScrollTop, 0);
    EXPECT_EQ(SelectedRow, 0);
    SetScreen(kScreenMainMenu);
    EXPECT_EQ(FileList, nullptr) << "the leave step frees the list";
}

TEST_F(Screens, TheGameScreenKeepsAHoverListUntilItIsLeft) {
    WriteEmptyMap("Maps/Campaign/aircrash.map");
    CampaignMode = true;
    SetScreen(kScreenGame);
    EXPECT_NE(HoverInfo, nullptr);
    PauseMenuOpen = true;
    SurvivalTicks = 12;
    WaveSeconds = 3;
    SurvivedSeconds = 40;
    ReturnToMenu();
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_EQ(HoverInfo, nullptr);
    EXPECT_FALSE(PauseMenuOpen);
    EXPECT_EQ(SurvivalTicks + WaveSeconds + SurvivedSeconds, 0);
    EXPECT_FALSE(CampaignMode);
}

TEST_F(Screens, AMissingScenarioSendsThePlayerBackToTheMenu) {
    struct Case {
        const char* Name;
        const char* Selected;
    };
    // There is a file where that name leads, but a name must not leave the scenario folder.
    std::ofstream(Root() + "elsewhere.txt") << "aircrash\r\n";
    const Case cases[] = {{"no such file", "lost"}, {"a name leaving the folder", "..\\..\\elsewhere"}};
    for (const Case& c : cases) {
        SetScreen(kScreenMainMenu);
        CustomMode = true;
        SelectedName = c.Selected;
        SetScreen(kScreenGame);
        EXPECT_EQ(Current(), kScreenMainMenu) << c.Name;
        EXPECT_FALSE(CustomMode) << c.Name;
        EXPECT_EQ(HoverInfo, nullptr) << c.Name;
    }
}

TEST_F(Screens, AScenarioThatExistsStartsTheGame) {
    std::filesystem::create_directories(Root() + "Maps/CustomScenarious");
    std::ofstream(Root() + "Maps/CustomScenarious/tale.txt") << "tale\r\n";
    WriteEmptyMap("Maps/CustomScenarious/tale.map");
    CustomMode = true;
    SelectedName = "tale";
    SetScreen(kScreenGame);
    EXPECT_EQ(Current(), kScreenGame);
    EXPECT_TRUE(CustomMode);
}

TEST_F(Screens, EnterStepsSetTheirState) {
    PlayMusic = true;
    MessageBoxOpen = true;
    SetScreen(kScreenOptions);
    EXPECT_TRUE(MusicAtOptionsEntry);
    SetScreen(kScreenMainMenu);
    EXPECT_FALSE(MessageBoxOpen) << "leaving the options closes their prompt";

    CreditsOffset = 99;
    SetScreen(kScreenCredits);
    EXPECT_EQ(CreditsOffset, 0);

    ContinueMode = true;
    SetScreen(kScreenNewGame);
    EXPECT_FALSE(ContinueMode);
}

TEST_F(Screens, EnteringTheMainMenuClearsModesAndNames) {
    CampaignMode = SurvivalMode = CustomMode = ContinueMode = SurvivalRunning = true;
    NameEntryOpen = RecordNameEntry = true;
    PlayerName = "Hero";
    TypedText = "He";
    ClickDelay = 17;
    SetScreen(kScreenMainMenu);
    EXPECT_FALSE(CampaignMode || SurvivalMode || CustomMode || ContinueMode || SurvivalRunning);
    EXPECT_FALSE(NameEntryOpen || RecordNameEntry);
    EXPECT_EQ(PlayerName + TypedText, "");
    EXPECT_EQ(ClickDelay, 0);
}

TEST_F(Screens, ANewScreensTickRunsFromTheNextTick) {
    SetScreen(kScreenCredits);
    const int presented = backend.PresentCount;
    Tick();
    EXPECT_EQ(backend.PresentCount, presented) << "the credits draw nothing yet; the menu's tick did not run";
    SetScreen(kScreenMainMenu);
    Tick();
    EXPECT_EQ(backend.PresentCount, presented + 1);
}

} // namespace
} // namespace zen::test
