#include "tests/shell/MenusFixture.h"

#include "character/HoverInfo.h"
#include "character/SaveGame.h"
#include "console/Console.h"
#include "engine/ImageList.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "game/Dialogs.h"
#include "game/Survival.h"
#include "game/Weather.h"
#include "platform/render/AGFImage.h"
#include "shell/Boxes.h"
#include "shell/FileSelect.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Screens.h"

#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// The hover list lives for the whole run: entering a game and leaving it empty it, so a step
// that runs after a return to the menu inside a tick still has a list to write to.
TEST_F(Screens, TheHoverListIsEmptiedNeverFreedWhenAGameIsLeft) {
    WriteEmptyMap("Maps/Campaign/aircrash.map");
    const plat::TStringList* list = HoverInfo.get();
    ASSERT_NE(list, nullptr) << "there from the start";
    HoverInfo->Add("left over from before");
    CampaignMode = true;
    SetScreen(kScreenGame);
    EXPECT_EQ(HoverInfo->Count(), 0) << "a game starts with an empty list";
    HoverInfo->Add("Ak47");
    PauseMenuOpen = true;
    SurvivalTicks = 12;
    WaveSeconds = 3;
    SurvivedSeconds = 40;
    ReturnToMenu();
    EXPECT_EQ(Current(), kScreenMainMenu);
    ASSERT_EQ(HoverInfo.get(), list) << "the same list, not freed";
    EXPECT_EQ(HoverInfo->Count(), 0);
    HoverInfo->Add("a later step of the same tick");
    EXPECT_EQ(HoverInfo->Count(), 1);
    EXPECT_FALSE(PauseMenuOpen);
    EXPECT_EQ(SurvivalTicks + WaveSeconds + SurvivedSeconds, 0);
    EXPECT_FALSE(CampaignMode);
}

// A map load keeps the fog and the cycle's direction for the next map of the same game; the
// next game starts from the weather of a fresh start.
TEST_F(Screens, TheWeatherOfAGameLeftDoesNotReachTheNext) {
    WriteEmptyMap("Maps/Campaign/aircrash.map");
    CampaignMode = true;
    SetScreen(kScreenGame);
    SetFog(120);
    Darkness = 170;
    Darkening = false;
    LightPhase = 0;
    DayNightTicks = 25;
    ReturnToMenu();
    CampaignMode = true;
    PlayerName = "Hero";
    SetScreen(kScreenGame);
    EXPECT_FALSE(FogOn);
    EXPECT_TRUE(Darkening);
    EXPECT_EQ(Darkness, 0);
    EXPECT_EQ(LightPhase, 3);
    EXPECT_EQ(DayNightTicks, 0);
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
        EXPECT_EQ(HoverInfo->Count(), 0) << c.Name;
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

// The scenario file's first line names its map; a line that would leave the scenario folder
// finds no map, even where a map lies at the place it names.
TEST_F(Screens, AScenarioWhoseMapLeavesItsFolderFindsNoMap) {
    std::filesystem::create_directories(Root() + "Maps/CustomScenarious");
    std::ofstream(Root() + "Maps/CustomScenarious/tale.txt") << "..\\..\\stray\r\n";
    WriteEmptyMap("stray.map");
    CustomMode = true;
    SelectedName = "tale";
    SetScreen(kScreenGame);
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "Map not found!");
}

// The scenario's first line is read inside the map load's guard: a damaged map it names, or
// a scenario that cannot be read, takes the damaged map's road back to the menu.
TEST_F(Screens, AScenarioOnADamagedMapReturnsToTheMenu) {
    std::filesystem::create_directories(Root() + "Maps/CustomScenarious");
    std::ofstream(Root() + "Maps/CustomScenarious/tale.txt") << "tale\r\n";
    std::ofstream(Root() + "Maps/CustomScenarious/tale.map", std::ios::binary) << std::string(100, '\0');
    CustomMode = true;
    SelectedName = "tale";
    SetScreen(kScreenGame);
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_FALSE(CustomMode);
}

// Root reads a file whatever its permission bits say, through two capabilities: while this
// lives, the calling thread's effective set lacks them, so a file that no one may read cannot be
// read by root either. The permitted set keeps them, and the end puts them back.
class TWithoutReadOverride {
public:
    TWithoutReadOverride() {
        Ok = syscall(SYS_capget, &header_, saved_) == 0;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        Ok = Ok && syscall(SYS_capset, &header_, reduced) == 0;
    }
    TWithoutReadOverride(const TWithoutReadOverride&) = delete;
    TWithoutReadOverride& operator=(const TWithoutReadOverride&) = delete;
    ~TWithoutReadOverride() { syscall(SYS_capset, &header_, saved_); }
    bool Ok = false;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST_F(Screens, AScenarioThatCannotBeReadReturnsToTheMenu) {
    std::filesystem::create_directories(Root() + "Maps/CustomScenarious");
    const std::string file = Root() + "Maps/CustomScenarious/locked.txt";
    std::ofstream(file) << "tale\r\n";
    std::filesystem::permissions(file, std::filesystem::perms::none);
    {
        const TWithoutReadOverride unprivileged;
        ASSERT_TRUE(unprivileged.Ok) << "the capabilities could not be set aside";
        ASSERT_FALSE(std::ifstream(file).is_open()) << "the scenario is still readable";
        CustomMode = true;
        SelectedName = "locked";
        SetScreen(kScreenGame);
    }
    EXPECT_EQ(Current(), kScreenMainMenu);
    EXPECT_FALSE(CustomMode);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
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
    ClickDelay = 1;
    Tick();
    // The credits' own step: their divider came round and the roll moved on; the menu's tick
    // would only have raised the counter.
    EXPECT_EQ(backend.PresentCount, presented + 1);
    EXPECT_EQ(CreditsOffset, 1);
    EXPECT_EQ(ClickDelay, 0);
    SetScreen(kScreenMainMenu);
    ClickDelay = 1;
    Tick();
    EXPECT_EQ(CreditsOffset, 1) << "the credits' tick no longer runs";
}

// The program on the real content, on its main menu: a game that cannot start sends the
// player back there with its box over the menu, the "Error" sound, the log line and the
// console's three lines, and the box stays until its OK.
class ErrorPaths : public MenusRun {
protected:
    void SetUp() override {
        MenusRun::SetUp();
        if (IsSkipped()) return;
        firstMap = Root() + "Maps/Campaign/aircrash.map";
        std::filesystem::copy_file(firstMap, Root() + "aircrash.kept");
    }
    void RestoreFirstMap() const {
        std::filesystem::copy_file(Root() + "aircrash.kept", firstMap,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void StartCampaign() {
        CampaignMode = true;
        PlayerName = "Hero";
        SetScreen(kScreenGame);
    }
    int ErrorSounds() const {
        int count = 0;
        for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
            if (call.Call == "Play" && call.Name == "Error") ++count;
        return count;
    }
    bool ConsoleHasInOrder(const std::vector<std::string>& wanted) const {
        const std::vector<std::string> lines = Console->Lines.Lines();
        return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
    }
    // A texel of the box's panel that the box's texts never cover, drawn where the panel lies.
    bool PanelShows() const {
        const plat::TAGFImage* panel = FindImage(1, "ErrorMessage");
        const int x = 5;
        const int y = 100;
        const plat::TColor texel = panel->PatternTexels(0)[y * panel->PatternWidth() + x];
        return texel >> 24 == 0xFF &&
               (form->PowerDraw.BackBuffer().At(275 + x, 238 + y) & 0x00FFFFFFu) == (texel & 0x00FFFFFFu);
    }
    std::string firstMap;
};

TEST_F(ErrorPaths, EachFailedStartShowsItsBoxOverTheMenuUntilOk) {
    struct Case {
        const char* Name;
        std::function<void()> Break;
        std::function<void()> Start;
        std::string Title;
        std::string Text;
    };
    const Case cases[] = {
        {"a missing map", [&] { std::filesystem::remove(firstMap); }, StartCampaign, "Map not found!",
         "\"maps\\Campaign\\aircrash.map\""},
        {"a damaged map", [&] { std::filesystem::resize_file(firstMap, 1000); }, StartCampaign,
         "Map damaged!", "\"maps\\Campaign\\aircrash.map\""},
        {"a missing map sound", [] {},
         [] {
             StartCampaign();
             ASSERT_EQ(TheMainForm().CurrentScreen, kScreenGame);
             PlayMapSound("nosuch.ogg"); // as a map's script asks for it
         },
         "File not found!", "\"" + GamePath + "maps\\Campaign\\aircrash\\sounds\\nosuch.ogg\""},
        {"a missing custom scenario", [] {},
         [] {
             CustomMode = true;
             SelectedName = "lost";
             SetScreen(kScreenGame);
         },
         "File not found!", "\"" + GamePath + "Maps\\CustomScenarious\\lost.txt\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RestoreFirstMap();
        SetScreen(kScreenMainMenu);
        MessageBoxOpen = false;
        Console->Lines.Clear();
        plat::AudioRecord.Calls.clear();
        c.Break();
        c.Start();
        EXPECT_EQ(Current(), kScreenMainMenu);
        EXPECT_FALSE(CampaignMode || CustomMode);
        ASSERT_TRUE(MessageBoxOpen);
        EXPECT_EQ(MessageTitle, c.Title);
        EXPECT_EQ(MessageText, c.Text);
        EXPECT_EQ(ErrorSounds(), 1);
        const std::vector<std::string> log = Log();
        EXPECT_NE(std::find(log.begin(), log.end(), c.Title + " " + c.Text), log.end());
        EXPECT_TRUE(ConsoleHasInOrder({"**ERROR**", c.Title, c.Text}));
        MousePos = {700, 60};
        Tick(5);
        EXPECT_TRUE(MessageBoxOpen) << "the box stays until OK";
        EXPECT_TRUE(PanelShows()) << "drawn over the menu";
        EXPECT_EQ(Clicks(), 0);
        Click(398, 320);
        EXPECT_FALSE(MessageBoxOpen) << "OK closes it";
        EXPECT_EQ(Clicks(), 1);
        Tick();
        EXPECT_FALSE(PanelShows());
        EXPECT_EQ(Current(), kScreenMainMenu);
        EXPECT_EQ(ErrorSounds(), 1);
    }
}

} // namespace
} // namespace zen::test
