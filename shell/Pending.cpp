#include "shell/Pending.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/TimedSkills.h"
#include "console/Console.h"
#include "engine/ImageList.h"
#include "engine/Log.h"
#include "engine/Services.h"

bool DevInfo = false;
bool DevCollisions = false;
std::array<TRainDrop, 32> RainDrops;
bool RainOn = false;
int RainIntensity = 0;
int RainSpawnTicks = 0;
bool DayNightOn = true;
int LightPhase = 3;
int Darkness = 0;
std::array<TScriptTimer, 11> ScriptTimers;
bool OnZeroEnemies = false;
std::string OnZeroEnemiesCmd;
int RespawnPeriod = 0;
int RespawnKind = 0;
int EnemyLevel = 0;
bool QuestDone = true;
int QuestStage = 0;
bool TradingEnabled = true;
bool NoCamera = false;
bool MessageBoxOpen = false;
std::string MessageTitle;
std::string MessageText;
bool RecordNameEntry = false;
std::string PlayerName;
int UIClickDelay = 0;
bool GameMenuOpen = false;
bool TradeOpen = false;
std::unique_ptr<plat::TStringList> HoverInfo = std::make_unique<plat::TStringList>();
bool AllSkills = false;
int NextAmuletSlot = 0;
bool PauseMenuOpen = false;
bool KeyCaptureOn = false;
int KeyCaptureStep = 0;
bool MusicSwitched = false;
int ScrollTop = 0;
int SelectedRow = 0;

void AddEnemy(int, int, int, int, const std::string&, int) {}

void AddNPC(int, int, const std::string&) {}

void AddAlly(int, int, const std::string&) {}

void MoveNPCs(bool) {}

void MoveAllies(bool) {}

void MoveShellCasings() {}

void MovePlasma() {}

void MoveBloodLabels() {}

void MoveEffects() {}

void MoveGroundItems() {}

void MoveMeat() {}

void MoveCorpses() {}

void MoveBullets() {}

void MoveEnemies() {}

void DrawShellCasings() {}

void DrawBloodLabels() {}

void DrawCorpses() {}

void DrawMeat() {}

void DrawGroundItems() {}

void DrawEnemies() {}

void DrawNPCs() {}

void DrawAllies() {}

void DrawBullets() {}

void DrawPlasma() {}

void DrawEffects() {}

void UpdateRain(int) {}

void CheckTriggers() {}

void RunScriptCommand(const std::string&, const std::string&, int) {}

void RestockShop() {}

void SaveGame() {}

void LoadRecords(const std::string&) {}

// The one box for errors and story messages: heard, logged and kept in the console, then shown
// by the error box of whatever screen is up until its OK. A second message replaces the first.
void ShowMessageBox(const std::string& title, const std::string& text) {
    PlaySound("Error");
    MessageBoxOpen = true;
    MessageTitle = title;
    MessageText = text;
    WriteLog(title + " " + text, true);
    AddConsoleLine("**ERROR**");
    AddConsoleLine(title);
    AddConsoleLine(text);
}

namespace {

// The gun every new character starts with: an MP37 in the weapon slot.
TItemRec DefaultWeapon() {
    TItemRec weapon;
    weapon.Kind = kKindWeapon;
    weapon.Name = "MP37";
    weapon.Picture = "gun_3";
    weapon.WeaponType = 3;
    weapon.StrRequired = 5;
    weapon.LevelRequired = 1;
    weapon.Image = FindImage(1, "gun_3");
    return weapon;
}

// Freeing a slot only empties its kind, as everywhere else.
void FreeSlot(TItemRec& item) {
    item.Kind.clear();
}

void StartingCharacterBlock() {
    Credits = 0;
    PlayerXPIncrease = kInitialXPIncrease;
    Strength = Dexterity = Accuracy = Vitality = Intelligence = kInitialAttribute;
    FreePoints = kInitialFreePoints;
    WeaponType = 3;
    PlayerLevel = kInitialLevel;
    Experience = 0;
    NextLevelExp = kInitialNextLevelExp;
    SkillLevels.fill(0);
}

} // namespace

// Nothing of the last character's items, skills or running effects stays; the maxima are
// taken last, from the fresh values, so health, energy, stamina and clip start full.
void ResetPlayer() {
    for (int i = 0; i < kInventorySlots; ++i) {
        FreeSlot(Inventory[static_cast<std::size_t>(i)]);
        QuestItemPaths[static_cast<std::size_t>(i)].clear();
    }
    FreeSlot(Equipment[kSlotArmor]);
    RageOn = WeaponPowerUpOn = MonstersFallbackOn = EnergyShieldOn = MindStormOn = false;
    RageBonus = 0;
    Equipment[kSlotWeapon] = DefaultWeapon();
    FreeSlot(Equipment[kSlotHelm]);
    FreeSlot(Equipment[kSlotAmuletA]);
    FreeSlot(Equipment[kSlotAmuletB]);
    AllSkills = false;
    ItemBonuses = TItemBonuses();
    Armor = 0;
    ActiveSkill = 0;
    QuickSkillA = QuickSkillB = 0;
    NextAmuletSlot = 0;
    StartingCharacterBlock();
    Ammo = WeaponMagazineSize();
    Stamina = MaxStamina();
    Armor = ArmorRating();
    Energy = MaxEnergy();
    Player.Life = MaxHealth();
}

void LoadGame(const std::string&) {}

void DrawCredits() {}

void DrawFileSelect() {}

void DrawOptions() {}

bool Immortal = false;
bool DialogOpen = false;
int QuickSkillA = 0;
int QuickSkillB = 0;
int HoveredNpc = 0;
int HoveredGroundItem = 0;
bool GroundItemHovered = false;

void AddEffect(const std::string&, int, int) {}

void AddBloodLabel(int, int, int) {}

void AddCorpse(const std::string&, int, int, int, int) {}

void InsertRecord() {}

void TalkToNpc(int) {}

void PickUpGroundItem() {}

void CastActiveSkill() {}

void PlayerFire() {}

void ProcessScriptTimers() {}

void CheckZeroEnemies() {}

void RespawnEnemies() {}

void DrawWeather() {}

void DrawGroundItemHighlight() {}

void DrawDeathTexts() {}

void DrawSurvivalRecords() {}

void DrawHUD() {}

void DrawDevOverlay() {}

void DrawDialogWindow() {}

void DrawCharacterScreen() {}

void DrawShop() {}

void DrawPauseMenu() {}

void ResetPending() {
    Immortal = false;
    DialogOpen = false;
    QuickSkillA = QuickSkillB = 0;
    HoveredNpc = HoveredGroundItem = 0;
    GroundItemHovered = false;
    FreeConsole();
    DevInfo = false;
    DevCollisions = false;
    RainDrops = {};
    RainOn = false;
    RainIntensity = 0;
    RainSpawnTicks = 0;
    DayNightOn = true;
    LightPhase = 3;
    Darkness = 0;
    ScriptTimers = {};
    OnZeroEnemies = false;
    OnZeroEnemiesCmd.clear();
    RespawnPeriod = 0;
    RespawnKind = 0;
    EnemyLevel = 0;
    QuestDone = true;
    QuestStage = 0;
    TradingEnabled = true;
    NoCamera = false;
    ResetPlayerControl();
    MessageBoxOpen = false;
    MessageTitle.clear();
    MessageText.clear();
    RecordNameEntry = false;
    PlayerName.clear();
    Difficulty = 1;
    UIClickDelay = 0;
    GameMenuOpen = false;
    TradeOpen = false;
    HoverInfo = std::make_unique<plat::TStringList>();
    AllSkills = false;
    NextAmuletSlot = 0;
    PauseMenuOpen = false;
    KeyCaptureOn = false;
    KeyCaptureStep = 0;
    MusicSwitched = false;
    ScrollTop = 0;
    SelectedRow = 0;
    ResetGameFrame();
}
