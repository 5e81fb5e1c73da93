#include "game/Script.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/QuestItems.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "console/Console.h"
#include "engine/Engine.h"
#include "engine/Music.h"
#include "engine/Services.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/system/Files.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

std::uint32_t ScriptLevelChanges = 0;
int ScriptDepth = 0;
std::vector<std::string> RunningScriptFiles;
bool ScriptRunStopped = false;
int TickScriptCostLeft = kMaxTickScriptCost;
bool TickScriptStopped = false;

namespace {

// The lines the run may still take.
int ScriptRunLinesLeft = kMaxScriptRunLines;

const std::string kQuote = "\"";
constexpr std::size_t kTimerCommandLength = 50;
constexpr int kMaxFog = 254;
constexpr int kMaxRain = 20;
constexpr int kLastQuestPicture = 7;

// Raised inside a command for data the game refuses; the guard shows it as "Script error!".
class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TArgs {
    const std::string& Line;
    std::string Text; // positions Index + 1 .. Length − 2 of the line
};

// A two-argument command splits at the first comma; without one, the first argument is
// empty and the second is the whole text.
std::pair<std::string, std::string> SplitFirst(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return {std::string(), text};
    return {text.substr(0, comma), text.substr(comma + 1)};
}

std::int32_t Int(const std::string& text) {
    return plat::StrToInt(text);
}

std::string PlainName(const std::string& name) {
    if (!IsPlainScriptName(name)) throw EScriptError("the name leaves its folder");
    return name;
}

std::string ScriptPath(const std::string& name) {
    return "Maps\\" + CurrentMap + "\\Scripts\\" + name + ".txt";
}

// What a command that starts more than its line costs besides the line, counted in plain
// lines (about 0.3 µs each on the first map; the script benchmark measures them all).
constexpr int kLogCost = 20;          // a message written to the log and the console
constexpr int kShopCost = 40;         // the trader's stock made anew
constexpr int kFileCost = 70;         // a dialog, script or picture file opened and read
constexpr int kWorldUpdateCost = 250; // one world update among a full crowd
constexpr int kSoundFileCost = 850;   // a sound or music file read whole and probed
constexpr int kRespawnPointCost = 2;  // each spawn point a respawn puts an enemy on

// False once the tick's scripts have spent their budget; the line that finds it spent is
// reported, once a tick, and runs nothing. A command dearer than a whole budget is charged
// the whole budget, so it still runs, alone, at the start of a tick.
bool TakeTickCost(const std::string& line, int cost) {
    if (TickScriptStopped) return false;
    if (std::min(cost, kMaxTickScriptCost) > TickScriptCostLeft) {
        TickScriptStopped = true;
        TickScriptCostLeft = 0;
        ShowMessageBox("Script error!", kQuote + line + kQuote);
        return false;
    }
    TickScriptCostLeft -= std::min(cost, TickScriptCostLeft);
    return true;
}

// Counts one more level of lines started from inside lines, and refuses the one too many.
class TNesting {
public:
    TNesting() {
        if (ScriptDepth >= kMaxScriptDepth) throw EScriptError("scripts nested too deep");
        ++ScriptDepth;
    }
    ~TNesting() { --ScriptDepth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
};

void ExitGame(const TArgs&) {
    ++ScriptLevelChanges;
    ReturnToMenu();
}

void MoveCenter(const TArgs& args) {
    const auto [dx, dy] = SplitFirst(args.Text);
    const std::int32_t stepX = Int(dx);
    const std::int32_t stepY = Int(dy);
    TNesting nesting;
    ScrollDX = plat::SubWrap(ScrollDX, stepX);
    ScrollDY = plat::SubWrap(ScrollDY, stepY);
    UpdateWorld();
    ScrollDX = 0;
    ScrollDY = 0;
}

void EnemiesRespawn(const TArgs& args) {
    if (!TakeTickCost(args.Line, RespawnPointCount() * kRespawnPointCost)) return;
    PlaySound("Teleport");
    RespawnEnemies();
}

void Message(const TArgs& args) {
    const auto [title, text] = SplitFirst(args.Text);
    ShowMessageBox(title, text);
}

// The main image list holds the fallback pictures "quest_0" to "quest_7" only.
void QuestItemPut(const TArgs& args) {
    const auto [picture, name] = SplitFirst(args.Text);
    const std::int32_t number = Int(picture);
    if (number < 0 || number > kLastQuestPicture) throw EScriptError("no such quest item picture");
    PutQuestItem(number, PlainName(name));
}

void QuestItemTake(const TArgs& args) {
    for (std::size_t i = 0; i < Inventory.size(); ++i) {
        if (Inventory[i].Name != args.Text) continue;
        Inventory[i].Kind.clear();
        QuestItemPaths[i].clear();
        return;
    }
}

// Walls 1..150 are the map's; any other number would write outside them.
void RemoveWall(const TArgs& args) {
    const std::int32_t wall = Int(args.Text);
    if (wall < 1 || wall > kMaxWalls) throw EScriptError("no such wall");
    Walls[static_cast<std::size_t>(wall)].Active = 0;
}

void OnTimer(const TArgs& args) {
    const auto [seconds, command] = SplitFirst(args.Text);
    const std::int32_t delay = Int(seconds);
    for (int i = 1; i <= kMaxScriptTimers; ++i) {
        TScriptTimer& timer = ScriptTimers[static_cast<std::size_t>(i)];
        if (timer.Active) continue;
        timer.Active = true;
        timer.Seconds = delay;
        timer.Command = (command + ";").substr(0, kTimerCommandLength);
        timer.Ticks = 0;
        return;
    }
}

void Survive(const TArgs& args) {
    const auto [period, state] = SplitFirst(args.Text);
    RespawnPeriod = Int(period);
    RespawnKind = Int(state);
}

// Map names may hold the subfolder of their set ("Campaign\next"), never a way out of maps\.
void LoadMapCommand(const TArgs& args) {
    if (!plat::IsSafeName(args.Text)) throw EScriptError("the map name leaves the maps folder");
    TNesting nesting;
    ++ScriptLevelChanges;
    // A damaged map leaves no level to play on: back to the menu, and the guard names the line.
    if (!LoadMapUnlessDamaged(args.Text)) {
        ReturnToMenu();
        throw EScriptError("the map is damaged");
    }
}

// The file as the disk knows it, so that two spellings of one name are one file.
std::string RunningKey(const std::string& path) {
    return plat::ResolvePath(path).value_or(path);
}

bool ScriptFileRunning(const std::string& name) {
    const std::string key = RunningKey(GamePath + ScriptPath(name));
    return std::find(RunningScriptFiles.begin(), RunningScriptFiles.end(), key) != RunningScriptFiles.end();
}

// A refused script load ends the run it belongs to; the guard reports it, once.
[[noreturn]] void RefuseScriptLoad(const char* reason) {
    if (!RunningScriptFiles.empty()) ScriptRunStopped = true;
    throw EScriptError(reason);
}

void LoadScript(const TArgs& args) {
    const std::string name = PlainName(args.Text);
    if (ScriptFileRunning(name)) RefuseScriptLoad("the script is running already");
    if (ScriptDepth >= kMaxScriptDepth) RefuseScriptLoad("scripts nested too deep");
    TNesting nesting;
    RunScriptFile(name);
}

void Fog(const TArgs& args) {
    const std::int32_t density = Int(args.Text);
    FogOn = density >= 1 && density <= kMaxFog;
    if (FogOn) FogDensity = density;
}

void Rain(const TArgs& args) {
    const std::int32_t intensity = Int(args.Text);
    if (intensity >= 1 && intensity <= kMaxRain) {
        RainOn = true;
        PlaySound("Rain");
        RainIntensity = intensity;
        return;
    }
    for (TRainDrop& drop : RainDrops) drop.Active = false;
    StopSound("Rain");
    RainOn = false;
}

void LightControl(const TArgs& args) {
    const auto [on, rest] = SplitFirst(args.Text);
    const auto [phase, darkness] = SplitFirst(rest);
    DayNightOn = on == "true";
    LightPhase = Int(phase);
    Darkness = Int(darkness);
}

struct TCommand {
    std::string_view Name;
    void (*Run)(const TArgs&);
    int Cost = 0; // besides the line's own
};

// Tested in this order; a prefix is compared with the whole name, ";" or "(" included.
constexpr std::array<TCommand, 33> kCommands{{
    {"exitgame;", ExitGame},
    {"surviving;", [](const TArgs&) { SurvivalMode = !SurvivalMode; }},
    {"trading;", [](const TArgs&) { TradingEnabled = !TradingEnabled; }},
    {"stopmusic;", [](const TArgs&) { StopMusic(); }},
    {"stopsound;", [](const TArgs&) { StopMapSound(); }},
    {"questdone;", [](const TArgs&) { QuestDone = true; }},
    {"secondfloor;", [](const TArgs&) { SecondFloor = true; }},
    {"pausemusic;", [](const TArgs&) { PauseMusic(); }},
    {"playmusic;", [](const TArgs&) { PlayMusicFile("Music\\Game.mic"); }, kSoundFileCost},
    {"getskills;", [](const TArgs&) { AllSkills = true; }},
    {"generateshop;", [](const TArgs&) { RestockShop(); }, kShopCost},
    {"nocamera;", [](const TArgs&) { NoCamera = !NoCamera; }},
    {"enemiesrespawn;", EnemiesRespawn},
    {"movecenter(", MoveCenter, kWorldUpdateCost},
    {"message(", Message, kLogCost},
    {"qitem_put(", QuestItemPut, kFileCost},
    {"qitem_take(", QuestItemTake},
    {"remove_wall(", RemoveWall},
    {"setquest(", [](const TArgs& a) { QuestStage = Int(a.Text); }},
    {"gold(", [](const TArgs& a) { Credits = plat::AddWrap(Credits, Int(a.Text)); }},
    {"points(", [](const TArgs& a) { FreePoints = plat::AddWrap(FreePoints, Int(a.Text)); }},
    {"ontimer(", OnTimer},
    {"survive(", Survive},
    {"loadmap(", LoadMapCommand},
    {"loadscript(", LoadScript, kFileCost},
    {"onzeroenemies(",
     [](const TArgs& a) {
         OnZeroEnemies = true;
         OnZeroEnemiesCmd = a.Text + ";";
     }},
    {"loaddialog(", [](const TArgs& a) { LoadDialog(PlainName(a.Text)); }, kFileCost},
    {"playsound(", [](const TArgs& a) { PlayMapSound(PlainName(a.Text)); }, kSoundFileCost},
    {"fog(", Fog},
    {"enemylevel(", [](const TArgs& a) { EnemyLevel = Int(a.Text); }},
    {"playerxpincrease(", [](const TArgs& a) { PlayerXPIncrease = Int(a.Text); }},
    {"rain(", Rain},
    {"lightcontrol(", LightControl},
}};

constexpr std::size_t LongestCommandName() {
    std::size_t longest = 0;
    for (const TCommand& command : kCommands) longest = std::max(longest, command.Name.size());
    return longest;
}
constexpr std::size_t kLongestCommandName = LongestCommandName();

// Positions count from 1: the text runs from Index + 1 to Length − 2, whatever the last two
// characters are.
std::string ArgumentText(const std::string& line, int index) {
    const int first = index + 1;
    const int last = static_cast<int>(line.size()) - 2;
    if (first > last) return std::string();
    return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// A file of the run for as long as it runs; the outermost starts the run's line count.
class TRunningScript {
public:
    explicit TRunningScript(std::string key) {
        if (RunningScriptFiles.empty()) {
            ScriptRunLinesLeft = kMaxScriptRunLines;
            ScriptRunStopped = false;
        }
        RunningScriptFiles.push_back(std::move(key));
    }
    ~TRunningScript() {
        RunningScriptFiles.pop_back();
        if (RunningScriptFiles.empty()) ScriptRunStopped = false;
    }
    TRunningScript(const TRunningScript&) = delete;
    TRunningScript& operator=(const TRunningScript&) = delete;
};

// False once the run has stopped; the line past the run's limit stops it, reported as the
// line that was not run. A tick whose scripts spent their budget stops the run as well.
bool TakeRunLine(const std::string& line) {
    if (TickScriptStopped) ScriptRunStopped = true;
    if (ScriptRunStopped) return false;
    if (ScriptRunLinesLeft <= 0) {
        ScriptRunStopped = true;
        ShowMessageBox("Script error!", kQuote + line + kQuote);
        return false;
    }
    --ScriptRunLinesLeft;
    return true;
}

// 0 without the program's own window, as in the tests of single units.
std::uint8_t CurrentScreen() {
    const auto* form = dynamic_cast<const TMainForm*>(MainForm);
    return form ? form->CurrentScreen : 0;
}

} // namespace

void RunScriptCommand(const std::string& prefix, const std::string& line, int index) {
    // Every ";" or "(" past the first command offers a prefix longer than any name.
    if (prefix.size() > kLongestCommandName) return;
    for (const TCommand& command : kCommands) {
        if (command.Name != prefix) continue;
        if (!TakeTickCost(line, command.Cost)) return;
        try {
            command.Run(TArgs{line, ArgumentText(line, index)});
        } catch (const std::exception&) {
            ShowMessageBox("Script error!", kQuote + line + kQuote);
        }
        return;
    }
}

// The prefix is lowered as it grows, one character at a time, and handed over as it stands:
// a line of any length costs one pass, however many ";" and "(" it holds.
void RunScriptLine(const std::string& line, TScriptCommandRunner runner) {
    if (!TakeTickCost(line, kScriptLineCost)) return;
    std::string prefix;
    prefix.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        prefix += plat::LowerChar(line[i]);
        if (line[i] == ';' || line[i] == '(') runner(prefix, line, static_cast<int>(i + 1));
    }
}

void RunScriptFile(const std::string& name) {
    const std::string relative = ScriptPath(name);
    const std::string path = IsPlainScriptName(name) ? GamePath + relative : std::string();
    if (path.empty() || !plat::FileExists(path)) {
        ShowMessageBox("Script file not found!", relative);
        return;
    }
    const std::vector<std::string> lines = plat::LoadTextLines(path);
    const TRunningScript running(RunningKey(path));
    const TScriptMark mark = ScriptMark();
    for (const std::string& line : lines) {
        // A script ends at its first empty line, unreported; with the level it was started
        // on it ends too, and is reported under the map that took over.
        if (line.empty() || !TakeRunLine(line)) return;
        if (LevelChangedSince(mark)) break;
        RunScriptLine(line);
    }
    if (ScriptRunStopped || TickScriptStopped) return;
    AddConsoleLine("Script " + kQuote + ScriptPath(name) + kQuote + " loaded succesfully.");
}

void StartScriptTick() {
    TickScriptCostLeft = kMaxTickScriptCost;
    TickScriptStopped = false;
}

bool ScriptTickSpent() {
    return TickScriptStopped || TickScriptCostLeft < kScriptLineCost;
}

TScriptMark ScriptMark() {
    return {ScriptLevelChanges, CurrentScreen()};
}

bool LevelChangedSince(const TScriptMark& mark) {
    return ScriptLevelChanges != mark.LevelChanges || CurrentScreen() != mark.Screen;
}

bool IsPlainScriptName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:\0", 4)) == std::string::npos;
}

void ResetScript() {
    ScriptLevelChanges = 0;
    ScriptDepth = 0;
    RunningScriptFiles.clear();
    ScriptRunLinesLeft = kMaxScriptRunLines;
    ScriptRunStopped = false;
    StartScriptTick();
}
