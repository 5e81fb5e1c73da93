// Saves in the running program: the autosave of a map load, CONTINUE through the file list,
// Space after death, damaged saves and a save that fails before its rename.
#include "character/CharacterScreen.h"
#include "character/Experience.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SaveFile.h"
#include "character/SaveGame.h"
#include "character/Skills.h"
#include "console/Console.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "game/MapFile.h"
#include "game/MapLoader.h"
#include "game/Script.h"
#include "platform/system/Bitmap.h"
#include "platform/system/Files.h"
#include "platform/system/Records.h"
#include "shell/FileSelect.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/BytesRead.h"
#include "tests/support/GameCopy.h"
#include "tests/support/ScanCodes.h"
#include "world/MapObjects.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace zen::test {
namespace {

using namespace zentest::scancodes;

// A worn piece with values of every sort: attributes, a bonus block and skill levels.
TItemRec Piece(const char* kind, const char* name, const char* picture) {
    TItemRec item;
    item.Kind = kind;
    item.Name = name;
    item.Picture = picture;
    return item;
}

plat::TBytes ItemRecBytes(const TItemRec& item) {
    plat::TRecordWriter writer;
    WriteItemRec(writer, item);
    return writer.Bytes();
}

// Everything a loaded character is made of, stored or rebuilt, to compare one load with another.
struct TLoadedCharacter {
    std::array<std::int32_t, 10> Block;
    std::array<std::int32_t, kSkillCount + 1> Skills;
    TItemBonuses Bonuses;
    std::array<std::int32_t, 7> Values; // Armor, WeaponType, Ammo, Stamina, Energy, Life, NextAmuletSlot
    std::array<std::int32_t, 7> Derived;
    std::array<plat::TBytes, kEquipmentSlots> Worn;
    std::array<plat::TBytes, kInventorySlots> Backpack;
    std::array<std::string, 2> Quest;
};

void ExpectSameCharacter(const TLoadedCharacter& a, const TLoadedCharacter& b) {
    EXPECT_EQ(a.Block, b.Block);
    EXPECT_EQ(a.Skills, b.Skills);
    EXPECT_TRUE(a.Bonuses == b.Bonuses) << "the bonus blocks";
    EXPECT_EQ(a.Values, b.Values);
    EXPECT_EQ(a.Derived, b.Derived);
    for (int i = 0; i < kEquipmentSlots; ++i)
        EXPECT_EQ(a.Worn[static_cast<std::size_t>(i)], b.Worn[static_cast<std::size_t>(i)]) << "worn " << i;
    for (int i = 0; i < kInventorySlots; ++i)
        EXPECT_EQ(a.Backpack[static_cast<std::size_t>(i)], b.Backpack[static_cast<std::size_t>(i)])
            << "backpack " << i;
    EXPECT_EQ(a.Quest, b.Quest);
}

TLoadedCharacter LoadedCharacter() {
    TLoadedCharacter c;
    c.Block = {Strength, Dexterity,  Accuracy,   Vitality,    Intelligence,
               Credits,  FreePoints, Experience, PlayerLevel, NextLevelExp};
    c.Skills = SkillLevels;
    c.Bonuses = ItemBonuses;
    c.Values = {Armor, WeaponType, Ammo, Stamina, Energy, Player.Life, NextAmuletSlot};
    c.Derived = {MaxHealth(),    MaxEnergy(),          MaxStamina(),       ArmorRating(),
                 WeaponDamage(), WeaponMagazineSize(), EffectiveAccuracy()};
    for (int i = 0; i < kEquipmentSlots; ++i)
        c.Worn[static_cast<std::size_t>(i)] = ItemRecBytes(Equipment[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kInventorySlots; ++i)
        c.Backpack[static_cast<std::size_t>(i)] = ItemRecBytes(Inventory[static_cast<std::size_t>(i)]);
    c.Quest = {QuestTitle, QuestText};
    return c;
}

class Saves : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System", "Maps"});
    }
    std::string SaveFile(const std::string& name) const { return Root() + "Save/" + name + ".sav"; }
    plat::TBytes SavedBytes(const std::string& name) const {
        plat::TBytes bytes;
        EXPECT_TRUE(plat::ReadFileBytes(SaveFile(name), bytes));
        return bytes;
    }
    void NewCampaign(const std::string& name) {
        CampaignMode = true;
        PlayerName = name;
        SetScreen(kScreenGame);
        Tick();
        ASSERT_EQ(CurrentMap, "Campaign\\aircrash");
    }
    void WriteMapBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(Root() + "Maps/" + name + ".map", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteSave(const std::string& name, const plat::TBytes& bytes) const {
        std::filesystem::create_directories(Root() + "Save");
        std::ofstream(SaveFile(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static bool ConsoleHas(const std::string& line) {
        for (int i = 0; i < Console->Lines.Count(); ++i)
            if (Console->Lines[i] == line) return true;
        return false;
    }
    // The console's and the log's lines of a load that failed, and the menu after it.
    void ExpectLoadFailed(const std::string& name) const {
        const std::string shown = "\"" + GamePath + "Save\\" + name + ".sav\"";
        EXPECT_TRUE(ConsoleHas("Error loading game! " + shown));
        bool logged = false;
        for (const std::string& line : Log())
            logged = logged || line == "\xCD\xE5 \xEC\xEE\xE3\xF3 \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC "
                                       "\xE8\xE3\xF0\xF3 " +
                                           shown;
        EXPECT_TRUE(logged) << "the log says the game could not be loaded";
        EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu);
    }
    void ExpectLoaded(const std::string& name) const {
        EXPECT_TRUE(ConsoleHas("Game loaded from \"" + GamePath + "Save\\" + name + ".sav\""));
        EXPECT_EQ(TheMainForm().CurrentScreen, kScreenGame);
        EXPECT_EQ(PlayerName, name);
    }
};

TEST_F(Saves, ANewCampaignSavesTheNewCharacterNotTheLastOne) {
    Strength = 77;
    SkillLevels[4] = 3;
    NewCampaign("Hero");
    const TSaveGame save = ReadSaveFile(SavedBytes("Hero"));
    EXPECT_EQ(save.Strength, 5);
    EXPECT_EQ(save.SkillLevels[4], 0);
    EXPECT_EQ(save.FreePoints, 20);
    EXPECT_EQ(save.CurrentMap, "Campaign\\aircrash");
    EXPECT_EQ(save.GameMode, kGameModeCampaign);
    EXPECT_EQ(save.EquipmentItems[2].Name, "MP37") << "the weapon is the third item of the file";
    // The box open now is the map's own opening message, not a failed save's.
    EXPECT_NE(MessageTitle, "Error saving game!");
    EXPECT_FALSE(std::filesystem::exists(SaveFile("Hero") + ".tmp"));
}

TEST_F(Saves, ContinueListsTheSaveAndLoadsItsCharacterAndMap) {
    NewCampaign("Hero");
    Strength = 9;
    FreePoints = 16;
    Experience = 120;
    Credits = 55;
    SkillLevels[2] = 4;
    QuestTitle = "The pilot";
    QuestText = "Find him";
    Inventory[3].Kind = "$";
    Inventory[3].Name = "Key";
    Inventory[3].Picture = "quest_1"; // the fallback picture a given quest item keeps
    QuestItemPaths[3] = "Maps\\Campaign\\aircrash\\Items\\Key";
    Equipment[kSlotWeapon].Name = "Kolt"; // the new character's MP37 would come back without a save
    SaveGame();
    ReturnToMenu();
    Tick();
    Strength = 1;
    ContinueMode = true;
    SetScreen(kScreenFileSelect);
    ASSERT_EQ(FileList->Count(), 1);
    EXPECT_EQ(SelectedName, "Hero");
    const plat::TBytes before = SavedBytes("Hero");
    SetScreen(kScreenGame);
    Tick();
    EXPECT_EQ(PlayerName, "Hero");
    EXPECT_TRUE(CampaignMode);
    EXPECT_FALSE(ContinueMode) << "the map load took the one skipped autosave";
    EXPECT_EQ(CurrentMap, "Campaign\\aircrash");
    EXPECT_EQ(Strength, 9);
    EXPECT_EQ(FreePoints, 16);
    EXPECT_EQ(Experience, 120);
    EXPECT_EQ(Credits, 55);
    EXPECT_EQ(SkillLevels[2], 4);
    EXPECT_EQ(QuestTitle, "The pilot");
    EXPECT_EQ(QuestText, "Find him");
    EXPECT_EQ(Inventory[3].Name, "Key");
    EXPECT_EQ(QuestItemPaths[3], "Maps\\Campaign\\aircrash\\Items\\Key");
    EXPECT_EQ(Equipment[kSlotWeapon].Name, "Kolt") << "the saved weapon, not the new character's";
    EXPECT_EQ(Player.Life, MaxHealth());
    EXPECT_EQ(SavedBytes("Hero"), before) << "a load from the continue screen does not save again";
}

// The player's own way to a worn set: each piece from the backpack through EquipOrUseItem, which
// adds its values; the load re-equips the same pieces without adding them a second time.
TEST_F(Saves, WornItemsComeBackWithTheirValuesCountedOnceAndEveryLoadIsTheSame) {
    NewCampaign("Hero");
    TItemRec armor = Piece("armor", "Coat", "armor_30");
    armor.Armor = 30;
    armor.StrBonus = 4;
    armor.VitBonus = 3;
    armor.Bonus.Health = 20;
    armor.SkillBonus[1] = 1;
    TItemRec helm = Piece("helm", "Cap", "helm_10");
    helm.Armor = 10;
    helm.DexBonus = 2;
    helm.Bonus.Energy = 5;
    helm.SkillBonus[5] = 2;
    TItemRec gun = Piece("weapon", "Rifle", "gun_5");
    gun.WeaponType = 5;
    gun.DamageBonus = 7;
    gun.Armor = 99; // a weapon's armor never counts
    gun.AccBonus = 6;
    gun.Bonus.Ammo = 4;
    gun.Bonus.ShootSpeed = 3;
    gun.SkillBonus[2] = 1;
    TItemRec amuletA = Piece("amul", "Amulet of wits", "artifacts");
    amuletA.Frame = 3;
    amuletA.IntBonus = 5;
    amuletA.Bonus.Stamina = 6;
    amuletA.Bonus.ExpPercent = 10;
    amuletA.SkillBonus[7] = 2;
    TItemRec amuletB = Piece("amul", "Amulet of greed", "artifacts");
    amuletB.Frame = 4;
    amuletB.StrBonus = 2;
    amuletB.Bonus.CreditsPercent = 15;
    amuletB.SkillBonus[7] = 1;
    const TItemRec* pieces[] = {&armor, &helm, &gun, &amuletA, &amuletB};
    for (int slot = 1; slot <= 5; ++slot) {
        Inventory[static_cast<std::size_t>(slot)] = *pieces[slot - 1];
        EquipOrUseItem(Inventory[static_cast<std::size_t>(slot)], slot, false);
    }
    Strength += 3; // points the player spent himself
    FreePoints -= 3;
    SkillLevels[7] += 1;
    Experience = 120;
    QuestTitle = "The pilot";
    QuestText = "Find him";
    ASSERT_EQ(Strength, 5 + 4 + 2 + 3);
    ASSERT_EQ(Armor, 2 + 30 + 10);
    // A load starts every value full; the character saved is compared so.
    Ammo = WeaponMagazineSize();
    Stamina = MaxStamina();
    Energy = MaxEnergy();
    Player.Life = MaxHealth();
    const TLoadedCharacter saved = LoadedCharacter();
    SaveGame();

    ResetPlayer();
    LoadGame("Hero");
    ASSERT_EQ(CurrentMap, "Campaign\\aircrash");
    const TLoadedCharacter loaded = LoadedCharacter();
    {
        SCOPED_TRACE("the loaded character is the one saved");
        ExpectSameCharacter(loaded, saved);
    }
    EXPECT_EQ(Strength, 14) << "the worn pieces' strength counted once";
    EXPECT_EQ(Dexterity, 7);
    EXPECT_EQ(Accuracy, 11);
    EXPECT_EQ(Vitality, 8);
    EXPECT_EQ(Intelligence, 10);
    EXPECT_EQ(SkillLevels[7], 4);
    EXPECT_EQ(SkillLevels[1], 1);
    EXPECT_EQ(Armor, 42) << "armor and helm, not the gun";
    EXPECT_EQ(ArmorRating(), 51) << "Round(49 / 100 x 5) + 42 + 7, from the values counted once";
    EXPECT_EQ(WeaponType, 5);
    TItemBonuses sum;
    sum.Health = 20;
    sum.Energy = 5;
    sum.Stamina = 6;
    sum.ShootSpeed = 3;
    sum.Ammo = 4;
    sum.ExpPercent = 10;
    sum.CreditsPercent = 15;
    EXPECT_EQ(ItemBonuses, sum) << "the sum of the worn pieces' bonus blocks";
    EXPECT_EQ(Equipment[kSlotAmuletA].Name, "Amulet of wits") << "the amulets keep their slots";
    EXPECT_EQ(Equipment[kSlotAmuletB].Name, "Amulet of greed");
    EXPECT_EQ(Inventory[3].Name, "MP37") << "the gun the rifle replaced stays in the backpack";
    for (const TItemRec& item : Equipment) EXPECT_NE(item.Image, nullptr) << item.Name.str();

    LoadGame("Hero");
    SCOPED_TRACE("the same save loaded again gives the same character");
    ExpectSameCharacter(LoadedCharacter(), loaded);
}

TEST_F(Saves, SpaceAfterDeathLoadsTheLastSave) {
    NewCampaign("Hero");
    Credits = 40;
    SaveGame();
    Credits = 999;
    Player.Active = false;
    TheMainForm().FormKeyDown(kVirtualKeySpace, {});
    EXPECT_EQ(Credits, 40);
    EXPECT_TRUE(Player.Active);
}

// The reload acts on the press, and the Game Menu key is Space too: held on for a few ticks of
// the loaded game, it opens nothing until it has been let go once.
TEST_F(Saves, OnePressAfterDeathReloadsAndOpensNothing) {
    NewCampaign("Hero");
    MessageBoxOpen = DialogOpen = false;
    SaveGame();
    Player.Active = false;
    ClickDelay = 100;
    ASSERT_EQ(KeyGameMenu, "space");
    const auto press = [this](int ticks) {
        backend.SetKey(kScanSpace, true);
        backend.QueueKeyDown(kVirtualKeySpace);
        for (int t = 0; t < ticks; ++t) {
            Tick();
            MessageBoxOpen = DialogOpen = false; // the map's opening words, read at once
        }
        backend.SetKey(kScanSpace, false);
        Tick();
    };
    press(6);
    EXPECT_TRUE(Player.Active) << "the save is loaded";
    EXPECT_FALSE(GameMenuOpen) << "the press that reloaded opens no character screen";
    ClickDelay = 100;
    press(1);
    EXPECT_TRUE(GameMenuOpen) << "once let go, the key opens the screen again";
}

// The frame moves to the row clicked, and OK starts that row's character, not the first.
TEST_F(Saves, OneClickOnARowAndOkLoadThatRowsSave) {
    for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
        NewCampaign(name);
        Credits = name[0];
        SaveGame();
    }
    ReturnToMenu();
    Tick();
    ContinueMode = true;
    SetScreen(kScreenFileSelect);
    ClickDelay = 1; // as the main menu leaves it
    ASSERT_EQ(FileList->Count(), 3);
    int row = 0;
    while (ShownFileName((*FileList)[row]) == SelectedName) ++row; // not the entry OK takes unchosen
    const std::string chosen = ShownFileName((*FileList)[row]);
    const auto click = [this](int x, int y) {
        MousePos = {x, y};
        backend.SetMouseButton(0, true);
        Tick();
        backend.SetMouseButton(0, false);
        Tick();
    };
    click(350, 343 + 10 * row);
    EXPECT_EQ(SelectedRow, row) << "the selection frame stands on the row clicked";
    click(398, 460);
    ASSERT_EQ(TheMainForm().CurrentScreen, kScreenGame);
    EXPECT_EQ(PlayerName, chosen);
    EXPECT_EQ(Credits, chosen[0]);
}

TEST_F(Saves, ADamagedSaveChangesNothing) {
    NewCampaign("Hero");
    plat::TBytes bytes = SavedBytes("Hero");
    bytes[0] = 7; // no such difficulty
    WriteSave("Bad", bytes);
    Credits = 31;
    Strength = 12;
    LoadGame("Bad");
    EXPECT_EQ(Credits, 31);
    EXPECT_EQ(Strength, 12);
    EXPECT_NE(PlayerName, "Bad");
    EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu);
    bool logged = false;
    for (const std::string& line : Log())
        logged = logged || line.find("\xCD\xE5 \xEC\xEE\xE3\xF3") != std::string::npos;
    EXPECT_TRUE(logged) << "the log says the game could not be loaded";
}

// The saved map is damaged: cut short after its header and triggers, or memory runs out while
// it loads. Nothing of it stays, the map played before keeps its name, and the load says it
// failed with its own lines, back at the menu.
TEST_F(Saves, ASaveWhoseMapIsDamagedLeavesNothingOfTheMap) {
    NewCampaign("Hero");
    TMapFile broken;
    broken.Header.Script[1] = "setquest(5);";
    broken.Triggers[1].Active = 1;
    std::vector<std::uint8_t> bytes = WriteMapFile(broken);
    bytes.resize(60000);
    WriteMapBytes("Campaign/broken", bytes);
    TSaveGame save = ReadSaveFile(SavedBytes("Hero"));
    save.CurrentMap = "Campaign\\broken";
    WriteSave("Broken", WriteSaveFile(save));
    WriteMapBytes("Campaign/starved", WriteMapFile(broken));
    save.CurrentMap = "Campaign\\starved";
    WriteSave("Starved", WriteSaveFile(save));
    struct Case {
        const char* Name;
        TScriptCommandRunner Header;
    };
    const Case cases[] = {
        {"Broken", &RunScriptCommand},
        {"Starved", [](const std::string&, const std::string&, int) { throw std::bad_alloc(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NewCampaign("Hero");
        Console->Lines.Clear();
        MessageBoxOpen = false;
        HeaderCommandRunner = c.Header;
        LoadGame(c.Name);
        HeaderCommandRunner = &RunScriptCommand;
        EXPECT_EQ(TheMainForm().CurrentScreen, kScreenMainMenu);
        EXPECT_EQ(CurrentMap, "Campaign\\aircrash") << "the old name stays";
        EXPECT_EQ(QuestStage, 0);
        EXPECT_EQ(Triggers[1].Active, 0);
        EXPECT_EQ(MapObjectCount, 0);
        const std::string shown = "\"" + GamePath + "Save\\" + c.Name + ".sav\"";
        const std::vector<std::string> lines = Console->Lines.Lines();
        const auto has = [&lines](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_TRUE(has("Error loading game! " + shown));
        EXPECT_FALSE(has("Game loaded from " + shown));
        EXPECT_FALSE(MessageBoxOpen) << "the load's failure is told in its lines";
    }
}

TEST_F(Saves, AMissingSaveShowsItsBox) {
    NewCampaign("Hero");
    Credits = 31;
    LoadGame("Nobody");
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "File not found!");
    EXPECT_EQ(Credits, 31);
    for (const char* name : {"..\\Config", "/etc/passwd", "CON", " Hero", "a.b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SavePath(name), "");
    }
}

TEST_F(Saves, ASaveThatFailsBeforeItsRenameLeavesTheOldOneWhole) {
    NewCampaign("Hero");
    const plat::TBytes before = SavedBytes("Hero");
    std::filesystem::create_directories(SaveFile("Hero") + ".tmp"); // the temporary file cannot be made
    MessageBoxOpen = false;
    Credits = 500;
    SaveGame();
    EXPECT_EQ(SavedBytes("Hero"), before);
    EXPECT_TRUE(MessageBoxOpen) << "the player is told";
    EXPECT_EQ(MessageTitle, "Error saving game!");
    bool logged = false;
    for (const std::string& line : Log())
        logged = logged || line.find("Error saving game!") != std::string::npos;
    EXPECT_TRUE(logged) << "and the log keeps it";
}

TEST_F(Saves, RageIsNotSavedIntoTheAttributes) {
    NewCampaign("Hero");
    RageOn = true;
    RaiseRage(2);
    ASSERT_EQ(Strength, 17);
    SaveGame();
    EXPECT_EQ(ReadSaveFile(SavedBytes("Hero")).Strength, 5);
}

TEST_F(Saves, TheFileListShowsOnlyLoadableSaves) {
    WriteSave("Good", plat::TBytes(kSaveFileSize));
    WriteSave("bad name!", plat::TBytes(kSaveFileSize));
    ContinueMode = true;
    SetScreen(kScreenFileSelect);
    ASSERT_EQ(FileList->Count(), 1);
    EXPECT_EQ(SelectedName, "Good");
}

// The game folder's own save is the way into the custom scenario: CONTINUE lists it, and OK
// starts the scenario's first map in custom mode with the new character the save holds.
TEST_F(Saves, TheShippedSaveStartsTheCustomScenarioThroughContinue) {
    zentest::CopyBuiltGame(Root(), {"Save"});
    Difficulty = 0;
    Strength = 40;
    ContinueMode = true;
    SetScreen(kScreenFileSelect);
    ASSERT_EQ(FileList->Count(), 1);
    ASSERT_EQ(SelectedName, "Demo");
    const plat::TBytes shipped = SavedBytes("Demo");
    SetScreen(kScreenGame);
    Tick();
    EXPECT_TRUE(CustomMode);
    EXPECT_FALSE(CampaignMode);
    EXPECT_FALSE(ContinueMode);
    EXPECT_EQ(PlayerName, "Demo");
    EXPECT_EQ(CurrentMap, "CustomScenarious\\demo");
    EXPECT_EQ(MapName, "Demo landing");
    // The landing site's trigger under the player ran on the first tick.
    EXPECT_TRUE(MessageBoxOpen);
    EXPECT_EQ(MessageTitle, "Demo");
    EXPECT_EQ(Difficulty, 1);
    for (std::int32_t attribute : {Strength, Dexterity, Accuracy, Vitality, Intelligence})
        EXPECT_EQ(attribute, 5);
    EXPECT_EQ(FreePoints, 20);
    EXPECT_EQ(PlayerLevel, 1);
    EXPECT_EQ(Experience, 0);
    EXPECT_EQ(NextLevelExp, 300);
    EXPECT_EQ(Credits, 0);
    EXPECT_EQ(Equipment[kSlotWeapon].Name, "MP37");
    EXPECT_EQ(WeaponType, 3);
    EXPECT_EQ(Ammo, 30);
    EXPECT_EQ(Stamina, 26);
    EXPECT_EQ(Armor, 2);
    EXPECT_EQ(Energy, 42);
    EXPECT_EQ(Player.Life, 100);
    EXPECT_TRUE(Player.Active);
    for (const TItemRec& item : Inventory) EXPECT_TRUE(IsFreeSlot(item)) << "the MP37 is worn, not carried";
    EXPECT_EQ(SavedBytes("Demo"), shipped) << "a load from the continue screen does not save again";
}

// The console's own save and load, each with its one line naming the file, and the developer
// overlay's dump of the loaded pictures between them.
TEST_F(Saves, TheConsoleSavesAndLoadsWithTheirLinesAndTheOverlayDumpsTheLoadedPictures) {
    NewCampaign("Hero");
    ASSERT_NE(Console, nullptr);
    const std::string shown = Root() + "Save\\Hero.sav";
    // The console lower-cases what it is given, and the load finds the save by that name.
    const std::string loaded = Root() + "Save\\hero.sav";
    Credits = 44;
    Inventory[5] = Piece("amul", "Charm", "artifacts");
    Inventory[5].Frame = 2;
    Console->Lines.Clear();
    EXPECT_TRUE(Console->Execute("dev_savegame"));
    EXPECT_EQ(Console->Lines.Lines(), std::vector<std::string>{"Game saved as \"" + shown + "\""});
    EXPECT_EQ(ReadSaveFile(SavedBytes("Hero")).Credits, 44);

    struct Case {
        const char* Name;
        bool Overlay;
    };
    const Case cases[] = {{"overlay off", false}, {"overlay on", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Credits = 999;
        Inventory[5] = TItemRec();
        DevInfo = c.Overlay;
        Console->Lines.Clear();
        EXPECT_TRUE(Console->Execute("dev_loadgame Hero"));
        EXPECT_EQ(Credits, 44);
        EXPECT_EQ(std::string(Inventory[5].Name), "Charm");
        const std::vector<std::string>& lines = Console->Lines.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Game loaded from \"" + loaded + "\"");
        // The map's load in between saves first, under the name the load gave.
        EXPECT_EQ(lines[lines.size() - 2], "Game saved as \"" + loaded + "\"");
        std::vector<std::string> dump;
        if (c.Overlay) {
            dump = {"--Savegame debugg--",           "Armor: image- pattern-0", "Helm: image- pattern-0",
                    "Weapon: image-gun_3 pattern-0", "Amul1: image- pattern-0", "Amul2: image- pattern-0"};
            for (int i = 0; i < 8; ++i)
                dump.push_back("Inv[" + std::to_string(i) + "]: image-" +
                               (i == 5 ? "artifacts pattern-2" : " pattern-0"));
            dump.push_back("-------------------");
        }
        ASSERT_GE(lines.size(), dump.size() + 1);
        EXPECT_EQ(
            std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(dump.size())),
            dump);
        if (!c.Overlay) {
            EXPECT_NE(lines.front(), "--Savegame debugg--");
        }
    }
    DevInfo = false;
}

// What a session of saves and loads leaves in Log.txt: the one line of a failed load as it
// happens, and at shutdown the console's lines with every save and load line in its order.
TEST_F(Saves, TheLogKeepsTheSaveAndLoadLinesInTheirOrder) {
    NewCampaign("Hero");
    plat::TBytes bad = SavedBytes("Hero");
    bad[0] = 7; // no such difficulty
    WriteSave("Bad", bad);
    const std::string hero = "\"" + Root() + "Save\\Hero.sav\"";
    const std::string lowered = "\"" + Root() + "Save\\hero.sav\"";
    const std::string broken = "\"" + Root() + "Save\\Bad.sav\"";
    const std::string cannotLoad =
        "\xCD\xE5 \xEC\xEE\xE3\xF3 \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC \xE8\xE3\xF0\xF3 ";
    Console->Lines.Clear();
    const std::size_t logged = Log().size();
    ASSERT_TRUE(Console->Execute("dev_savegame"));
    ASSERT_TRUE(Console->Execute("dev_loadgame Hero"));
    EXPECT_EQ(Log().size(), logged) << "a save and a load that succeed write to the console only";
    LoadGame("Bad");
    const std::vector<std::string> failed = Log();
    EXPECT_EQ(std::vector<std::string>(failed.begin() + static_cast<std::ptrdiff_t>(logged), failed.end()),
              std::vector<std::string>{cannotLoad + broken});
    Quit();
    const std::vector<std::string> log = Log();
    const auto dump = std::find(log.begin(), log.end(), "-----Console log-----");
    ASSERT_NE(dump, log.end());
    std::vector<std::string> saves;
    for (auto line = dump; line != log.end(); ++line)
        for (const char* head :
             {"Game saved as ", "Game loaded from ", "Error loading game! ", "Error saving game! "})
            if (line->rfind(head, 0) == 0) saves.push_back(*line);
    EXPECT_EQ(saves,
              (std::vector<std::string>{"Game saved as " + hero, "Game saved as " + lowered,
                                        "Game loaded from " + lowered, "Error loading game! " + broken}));
    EXPECT_EQ(std::count(log.begin(), log.end(), cannotLoad + broken), 1);
}

// Scripts write values no new character has: credits a negative gold( took below zero, free
// points below zero, and a negative experience rate that a level-up turned into a negative
// requirement. The autosave keeps them, and the save loads again with them.
TEST_F(Saves, ValuesAScriptWroteAreAutosavedAndLoadAgain) {
    NewCampaign("Hero");
    RunScriptLine("gold(-500);");
    RunScriptLine("points(-100);");
    RunScriptLine("playerxpincrease(-200);");
    Experience = NextLevelExp;
    AwardKill("bug", 1);
    ASSERT_EQ(PlayerLevel, 2);
    ASSERT_EQ(FreePoints, 20 - 100 + 15);
    ASSERT_EQ(NextLevelExp, 300 - 600) << "300 grows by -200 % of itself";
    RunScriptLine("loadmap(Campaign\\aircrash);");
    ASSERT_EQ(ReadSaveFile(SavedBytes("Hero")).Credits, -500) << "the autosave wrote them";
    Credits = FreePoints = 0;
    PlayerLevel = 1;
    NextLevelExp = 300;
    LoadGame("Hero");
    ExpectLoaded("Hero");
    EXPECT_EQ(Credits, -500);
    EXPECT_EQ(FreePoints, -65);
    EXPECT_EQ(PlayerLevel, 2);
    EXPECT_EQ(NextLevelExp, -300);

    // The ends of the integers load and play too: the sums on them wrap, the HUD draws them.
    TSaveGame save = ReadSaveFile(SavedBytes("Hero"));
    save.Credits = std::numeric_limits<std::int32_t>::min();
    save.FreePoints = std::numeric_limits<std::int32_t>::max();
    save.Experience = std::numeric_limits<std::int32_t>::max();
    save.PlayerLevel = std::numeric_limits<std::int32_t>::min();
    save.NextLevelExp = 1;
    WriteSave("Edge", WriteSaveFile(save));
    LoadGame("Edge");
    ExpectLoaded("Edge");
    EXPECT_EQ(Credits, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PlayerLevel, std::numeric_limits<std::int32_t>::min());
    MessageBoxOpen = false;
    Tick(3);
    EXPECT_FALSE(plat::Application.Terminated());
}

// A picture the main image list lacks would end the program half-way through the load: the
// save is refused as damaged before anything of it is applied. A quest item whose map bitmap
// can be read never looks its picture up.
TEST_F(Saves, APictureTheImageListLacksIsRefusedBeforeAnythingChanges) {
    NewCampaign("Hero");
    const std::vector<std::uint32_t> pixels(4 * 4, 0x3366CC);
    std::filesystem::create_directories(Root() + "Maps/Campaign/aircrash/Items");
    std::ofstream(Root() + "Maps/Campaign/aircrash/Items/key.bmp", std::ios::binary) << [&] {
        const std::vector<std::uint8_t> bmp = plat::EncodeBitmap(pixels.data(), 4, 4);
        return std::string(bmp.begin(), bmp.end());
    }();
    const TSaveGame good = ReadSaveFile(SavedBytes("Hero"));
    struct Case {
        const char* Name;
        int Worn;     // 0..4 in the file's order, or -1
        int Backpack; // 0..7, or -1
        const char* Kind;
        const char* Stem;
        bool Loads;
    };
    const Case cases[] = {
        {"a quest item with its bitmap", -1, 4, "$", "Maps\\Campaign\\aircrash\\Items\\key", true},
        {"a free worn slot's leftover picture", 1, -1, "", "", true},
        {"a free backpack slot's leftover picture", -1, 2, "", "", true},
        {"worn armor", 0, -1, "armor", "", false},
        {"a potion in the backpack", -1, 2, "life", "", false},
        {"a quest item without its bitmap", -1, 4, "$", "Maps\\Campaign\\aircrash\\Items\\lock", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSaveGame save = good;
        TItemRec& item = c.Worn >= 0 ? save.EquipmentItems[static_cast<std::size_t>(c.Worn)]
                                     : save.Inventory[static_cast<std::size_t>(c.Backpack)];
        item.Kind = c.Kind;
        item.Name = "Odd";
        item.Picture = "no_such_picture";
        if (c.Backpack >= 0) save.QuestItemPaths[static_cast<std::size_t>(c.Backpack)] = c.Stem;
        save.Credits = 70;
        WriteSave("Odd", WriteSaveFile(save));
        Console->Lines.Clear();
        Credits = 31;
        Strength = 12;
        PlayerName = "Hero";
        LoadGame("Odd");
        EXPECT_FALSE(plat::Application.Terminated());
        if (c.Loads) {
            ExpectLoaded("Odd");
            EXPECT_EQ(Credits, 70);
            if (c.Backpack == 4) {
                EXPECT_EQ(Inventory[4].Image->PatternWidth(), 4) << "the map's bitmap";
            }
            continue;
        }
        ExpectLoadFailed("Odd");
        EXPECT_EQ(Credits, 31);
        EXPECT_EQ(Strength, 12);
        EXPECT_EQ(PlayerName, "") << "the menu's, not the save's";
        for (const std::string& line : Log())
            EXPECT_EQ(line.find("not found in image table"), std::string::npos);
    }
}

// A save is one record: a file grown far beyond it loads by its record and is read no further
// than the record and one byte more.
TEST_F(Saves, AnOversizedSaveIsReadForItsRecordOnly) {
    NewCampaign("Hero");
    Credits = 77;
    SaveGame();
    constexpr std::uintmax_t kGrown = std::uintmax_t{64} << 20;
    std::filesystem::resize_file(SaveFile("Hero"), kGrown);
    Credits = 0;
    const zentest::TBytesRead before = zentest::BytesReadSoFar();
    LoadGame("Hero");
    const zentest::TBytesRead after = zentest::BytesReadSoFar();
    ExpectLoaded("Hero");
    EXPECT_EQ(Credits, 77);
    EXPECT_LT(zentest::BytesReadBetween(before, after), kGrown / 16) << "the save and its map, not the file";
}

// The map loader takes a name with a colon inside it; the autosave of that map stores the name,
// and the save check takes what the loader takes, so the character loads again.
TEST_F(Saves, AMapWhoseNameHoldsAColonLoadsAutosavesAndLoadsAgain) {
    NewCampaign("Hero");
    const plat::TBytes map = WriteMapFile(TMapFile());
    std::ofstream(Root() + "Maps/Odd:one.map", std::ios::binary)
        .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
    Credits = 12;
    RunScriptLine("loadmap(Odd:one);");
    ASSERT_EQ(CurrentMap, "Odd:one");
    ASSERT_EQ(ReadSaveFile(SavedBytes("Hero")).CurrentMap, "Odd:one") << "the autosave stored the name";
    Credits = 0;
    CurrentMap = "Campaign\\aircrash";
    LoadGame("Hero");
    ExpectLoaded("Hero");
    EXPECT_EQ(CurrentMap, "Odd:one");
    EXPECT_EQ(Credits, 12);
}

} // namespace
} // namespace zen::test
