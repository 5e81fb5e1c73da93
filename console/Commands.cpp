#include "console/Commands.h"

#include "character/Experience.h"
#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "character/SaveFile.h"
#include "character/SaveGame.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/Weather.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "shell/Boxes.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "world/GroundItems.h"
#include "world/Player.h"
#include "world/World.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The order "cmdlist" shows them in. The cheats are not listed, so neither Tab nor "cmdlist"
// gives them away.
constexpr const char* kListedNames[] = {
    "con_alpha",   "con_fastopen", "con_save",      "dev_collisions", "dev_info", "dev_mapinfo",
    "dev_loadmap", "dev_quest",    "dev_savegame",  "dev_loadgame",   "gm_scale", "gm_autoscale",
    "gm_minscale", "gm_maxscale",  "gm_scalespeed", "gm_fog",         "gm_rain",  "alpha",
    "detaillevel", "clear",        "cmdlist",       "quit",           "exit",     "version",
    "sensitivity", "gamma"};

const std::string kQ = "\"";

std::string Argument(const std::string& line) {
    return GetWord(line, 1);
}

std::string Command(const std::string& line) {
    return GetWord(line, 0);
}

// The answers repeat the argument as typed, even where the value stored differs from it.
std::string ChangedLine(const std::string& name, const std::string& argument) {
    return kQ + name + kQ + " has been changed to " + argument + ".";
}

std::string SetLine(const std::string& name, const std::string& argument) {
    return kQ + name + kQ + " has been set to " + argument + ".";
}

std::string InvalidLine(const std::string& argument) {
    return kQ + argument + kQ + " is invalid value";
}

// The tail starts with the closing quote of the value.
std::string ValueLine(const std::string& name, const std::string& value, const std::string& tail) {
    return kQ + name + kQ + " is " + kQ + value + tail;
}

// The help texts write their decimals with a comma, whatever the player's own separator.
std::string RangeTail(const std::string& defaultValue, const std::string& range) {
    return kQ + ". Default " + kQ + defaultValue + kQ + ". Possible range is " + range + ".";
}

std::string SystemValueTail(const std::string& range) {
    return kQ + ". System value. Possible range is " + range + ".";
}

// The console shows the command's usual line even when a value was clamped or refused; the log
// says what was really done.
void LogOutcome(const std::string& command, const std::string& what) {
    WriteLog("Console command " + command + ": " + what, true);
}

// A number argument is read under a guard: a text that is no number changes nothing.
bool ReadInteger(TConsole& console, const std::string& argument, int& value) {
    try {
        value = plat::StrToInt(argument);
        return true;
    } catch (const plat::EConvertError&) {
        console.Lines.Add(InvalidLine(argument));
        return false;
    }
}

// ---- Commands without a setting ----

void Quit(TConsole&, const std::string&) {
    if (MainForm) MainForm->Close();
}

void Exit(TConsole&, const std::string&) {
    ReturnToMenu();
}

void Skills(TConsole& console, const std::string&) {
    AllSkills = true;
    console.Lines.Add("All skills are active now!");
}

void ResetShop(TConsole& console, const std::string&) {
    RestockShop();
    console.Lines.Add("New items are avaliable!");
}

void Points(TConsole& console, const std::string&) {
    FreePoints = plat::AddWrap(FreePoints, 100);
    console.Lines.Add("+100 points for you!");
}

// A loot roll near the player, which drops something only with the loot chance; the drop
// itself says whether it put an item down (on a full ground, in the oldest item's place).
void DropItemCommand(TConsole& console, const std::string&) {
    const int x = 350 + plat::Random(100); // the column is drawn first
    const int y = 250 + plat::Random(100);
    const int slot = DropItem(x, y, PlayerLevel / 2, "", -1);
    console.Lines.Add("Just take it!");
    if (slot == 0) LogOutcome("dropitem", "the loot roll dropped nothing.");
}

void EnergyCommand(TConsole& console, const std::string&) {
    Energy = MaxEnergy();
    console.Lines.Add("Energy restored!");
}

void HealthCommand(TConsole& console, const std::string&) {
    Player.Life = MaxHealth();
    console.Lines.Add("Health restored!");
}

// The experience of a whole level, and one kill of the weakest enemy to take it.
void ExpCommand(TConsole& console, const std::string&) {
    Experience = NextLevelExp;
    AwardKill("bug", 1);
    console.Lines.Add("New level for free!");
}

void Gosu(TConsole& console, const std::string&) {
    Immortal = !Immortal;
    console.Lines.Add(Immortal ? "You are IMMORTAL now!" : "You are mortal again!");
}

void MapInfo(TConsole& console, const std::string&) {
    console.Lines.Add("--Map information--");
    console.Lines.Add("Name: " + MapName);
    console.Lines.Add("Author: " + MapAuthor);
    console.Lines.Add(std::string(24, '-'));
}

void Version(TConsole& console, const std::string&) {
    console.Lines.Add("Version: 1.0 Release: 7 Build: 20:10,20.09.2005");
}

// Written beside the old file and renamed over it, so a failed write never leaves a half log.
bool WriteConsoleLog(const std::string& path, const std::vector<std::string>& lines) {
    const std::string temporary = path + ".tmp";
    try {
        plat::SaveTextLines(temporary, lines);
    } catch (const plat::EInOutError&) {
        return false;
    }
    const std::optional<std::string> from = plat::ResolvePath(temporary);
    const std::optional<std::string> to = plat::ResolvePath(path);
    std::error_code error;
    if (from && to) std::filesystem::rename(*from, *to, error);
    if (!from || !to || error) {
        if (from) std::filesystem::remove(*from, error);
        return false;
    }
    return true;
}

void ConSave(TConsole& console, const std::string&) {
    const std::string path = GamePath + "ConsoleLog.txt";
    if (WriteConsoleLog(path, console.Lines.Lines()))
        console.Lines.Add("Console logfile has been saved to " + kQ + path + kQ + ".");
    else
        console.Lines.Add("Error while saving console logfile.");
}

void Clear(TConsole& console, const std::string&) {
    console.Lines.Clear();
}

// Maps are loaded and saved only while the game screen is shown: a load under a menu would
// take over the state the menus keep (the continue screen's mode, the chosen file) and leave
// them broken until the program starts again.
bool GameShown() {
    const auto* form = dynamic_cast<const TMainForm*>(MainForm);
    return form && form->CurrentScreen == kScreenGame;
}

// The game mode stays as it is. The old map's message box and dialog close with it, so the new
// map shows only its own.
void LoadMapCommand(TConsole& console, const std::string& line) {
    const std::string map = Argument(line);
    if (map.empty()) {
        console.Lines.Add("Value may be such as: " + kQ + "CustomScenarious\\scen\\mapintro" + kQ + ".");
        return;
    }
    if (!GameShown()) {
        console.Lines.Add("Now map can not be loaded!");
        return;
    }
    MessageBoxOpen = false;
    DialogOpen = false;
    DialogNext.clear();
    LoadMapOrReturnToMenu(map);
}

void Quest(TConsole& console, const std::string& line) {
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add("Current quest is " + plat::IntToStr(QuestStage) + ".");
        return;
    }
    int stage = 0;
    if (!ReadInteger(console, argument, stage)) return;
    QuestStage = stage;
    console.Lines.Add(ChangedLine("dev_quest", argument));
}

// The name box of a new campaign sets its mode before the game screen is shown.
bool GameCanBeSaved() {
    return GameShown() && (CampaignMode || CustomMode);
}

void SaveGameCommand(TConsole& console, const std::string&) {
    if (GameCanBeSaved())
        SaveGame();
    else
        console.Lines.Add("Now game can not be saved!");
}

void CmdList(TConsole& console, const std::string&) {
    console.Lines.Add("-- console commands list --");
    for (const std::string& name : ConsoleCommands) console.Lines.Add(name);
    console.Lines.Add(std::string(32, '-'));
}

// The name a save file is known by takes what the name box takes: 1 to 15 letters, digits,
// '-', '_' and inner blanks, so a typed name never reaches another folder or a device.
// The name arrives in lower case; the file system finds the save whatever its case.
void LoadGameCommand(TConsole& console, const std::string& line) {
    const std::string name = Argument(line);
    if (name.empty()) {
        console.Lines.Add(kQ + "Loadgame" + kQ + " parametr is character name.");
    } else if (!GameCanBeSaved()) {
        console.Lines.Add("Now game can not be loaded!");
    } else if (!IsSaveName(name)) {
        console.Lines.Add(InvalidLine(name));
        LogOutcome("dev_loadgame", kQ + name + kQ + " is no character name, nothing was loaded.");
    } else {
        LoadGame(name);
    }
}

// ---- Settings by number ----

// At the floor or below it the value becomes FloorTo, at the ceiling or above CeilingTo.
struct TRealSetting {
    const char* Name;
    long double* Value;
    long double Floor, FloorTo, Ceiling, CeilingTo;
    const char* Default;
    const char* Range;
};
const TRealSetting kRealSettings[] = {
    {"gm_scale", &Zoom, 0.0L, 0.1L, 2.0L, 1.9L, "1", "0,1-1,9"},
    {"gm_maxscale", &ZoomMax, 0.0L, 0.1L, 2.0L, 1.9L, "1", "0,1-1,9"},
    {"gm_minscale", &ZoomMin, 0.0L, 0.1L, 2.0L, 1.9L, "0,82", "0,1-1,9"},
    {"gm_scalespeed", &ZoomSpeed, 0.0001L, 0.0001L, 0.1L, 0.1L, "0,002", "0,0001-0,1"},
    {"sensitivity", &MouseSens, 0.2L, 0.2L, 4.0L, 4.0L, "1,5", "0,2-4"},
};

void RealSettingCommand(TConsole& console, const std::string& line) {
    const std::string name = Command(line);
    const auto setting = std::find_if(std::begin(kRealSettings), std::end(kRealSettings),
                                      [&](const TRealSetting& s) { return name == s.Name; });
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add(
            ValueLine(name, plat::FloatToStr(*setting->Value), RangeTail(setting->Default, setting->Range)));
        return;
    }
    long double value = 0;
    try {
        value = plat::StrToFloat(argument);
    } catch (const plat::EConvertError&) {
        console.Lines.Add(InvalidLine(argument));
        return;
    }
    const long double typed = value;
    if (value <= setting->Floor) value = setting->FloorTo;
    if (value >= setting->Ceiling) value = setting->CeilingTo;
    *setting->Value = value;
    console.Lines.Add(ChangedLine(name, argument));
    if (value != typed)
        LogOutcome(name, argument + " is out of range, " + plat::FloatToStr(value) + " was set.");
}

void ConAlpha(TConsole& console, const std::string& line) {
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add(ValueLine("con_alpha", plat::IntToStr(console.Alpha), RangeTail("200", "0-255")));
        return;
    }
    int alpha = 0;
    if (!ReadInteger(console, argument, alpha)) return;
    console.Alpha = std::clamp(alpha, 0, 255);
    console.Lines.Add(ChangedLine("con_alpha", argument));
    if (console.Alpha != alpha)
        LogOutcome("con_alpha",
                   argument + " is out of range, " + plat::IntToStr(console.Alpha) + " was set.");
}

// Brightness for the gamma ramp, with contrast 1; neither limited nor kept.
void Gamma(TConsole& console, const std::string& line) {
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add(kQ + "gamma" + kQ + " Default " + kQ + "0" + kQ + ". Possible range is -100-100.");
        return;
    }
    int brightness = 0;
    if (!ReadInteger(console, argument, brightness)) return;
    if (PowerDraw) PowerDraw->SetGamma(brightness, 1);
    console.Lines.Add(ChangedLine("gamma", argument));
}

void DetailLevel(TConsole& console, const std::string& line) {
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add(ValueLine("detaillevel", plat::IntToStr(EffectsAmount), RangeTail("1", "1-4")));
        return;
    }
    int level = 0;
    if (!ReadInteger(console, argument, level)) return;
    const bool accepted = level >= 1 && level <= 4;
    if (accepted) EffectsAmount = level;
    console.Lines.Add(ChangedLine("detaillevel", argument));
    if (!accepted)
        LogOutcome("detaillevel", argument + " is out of range, the detail level stays " +
                                      plat::IntToStr(EffectsAmount) + ".");
}

void Fog(TConsole& console, const std::string& line) {
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add(ValueLine("gm_fog", plat::IntToStr(FogDensity), SystemValueTail("0-254")));
        return;
    }
    int density = 0;
    if (!ReadInteger(console, argument, density)) return;
    SetFog(density);
    console.Lines.Add(ChangedLine("gm_fog", argument));
    if (!FogOn) LogOutcome("gm_fog", argument + " is no fog density, the fog is off.");
}

void LogStoppedRain(const std::string& argument) {
    LogOutcome("gm_rain", argument + " is no rain intensity, the rain has stopped.");
}

// A sound list without the rain's sound fails the command as a bad argument would.
void Rain(TConsole& console, const std::string& line) {
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add(ValueLine("gm_rain", plat::IntToStr(RainIntensity), SystemValueTail("0-20")));
        return;
    }
    int intensity = 0;
    if (!ReadInteger(console, argument, intensity)) return;
    try {
        SetRain(intensity);
    } catch (const EWeatherSoundMissing&) {
        // The screen shows the failure, yet the rain was switched all the same: the log says how.
        console.Lines.Add(InvalidLine(argument));
        if (RainOn)
            LogOutcome("gm_rain", argument +
                                      " was not taken: the sound \"Rain\" is missing, the rain is on at " +
                                      plat::IntToStr(RainIntensity) + ".");
        else
            LogStoppedRain(argument);
        return;
    }
    console.Lines.Add(ChangedLine("gm_rain", argument));
    if (!RainOn) LogStoppedRain(argument);
}

// ---- Switches ----

// Only the program's own form has the frame counter.
void SwitchFrameCounter(bool on) {
    if (auto* form = dynamic_cast<TMainForm*>(MainForm)) form->FPSTimer.Enabled = on;
}

struct TSwitch {
    const char* Name;
    bool& (*Flag)(TConsole& console);
    const char* Default;
    void (*Then)(bool on);
};
const TSwitch kSwitches[] = {
    {"con_fastopen", [](TConsole& console) -> bool& { return console.FastOpen; }, "off", nullptr},
    {"gm_autoscale", [](TConsole&) -> bool& { return DynamicCamera; }, "on", nullptr},
    {"dev_info", [](TConsole&) -> bool& { return DevInfo; }, "off", SwitchFrameCounter},
    {"dev_collisions", [](TConsole&) -> bool& { return DevCollisions; }, "off", nullptr},
    {"alpha", [](TConsole&) -> bool& { return AlphaEffects; }, "on", nullptr},
};

void SwitchCommand(TConsole& console, const std::string& line) {
    const std::string name = Command(line);
    const auto row = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                  [&](const TSwitch& s) { return name == s.Name; });
    bool& flag = row->Flag(console);
    const std::string argument = Argument(line);
    if (argument.empty()) {
        console.Lines.Add(kQ + name + kQ + " is " + kQ + (flag ? "on" : "off") + kQ + ". Default " + kQ +
                          row->Default + kQ + ". Value on/off");
        return;
    }
    if (argument != "on" && argument != "off") {
        console.Lines.Add(InvalidLine(argument));
        return;
    }
    flag = argument == "on";
    if (row->Then) row->Then(flag);
    console.Lines.Add(SetLine(name, argument));
}

struct TCommandRow {
    const char* Name;
    TConsoleHandler Handler;
};
// All 34, in the order a line's first word is compared with them.
const TCommandRow kCommands[] = {
    {"quit", Quit},
    {"exit", Exit},
    {"skills", Skills},
    {"resetshop", ResetShop},
    {"points", Points},
    {"dropitem", DropItemCommand},
    {"energy", EnergyCommand},
    {"health", HealthCommand},
    {"exp", ExpCommand},
    {"gosu", Gosu},
    {"dev_mapinfo", MapInfo},
    {"version", Version},
    {"con_save", ConSave},
    {"clear", Clear},
    {"dev_loadmap", LoadMapCommand},
    {"dev_quest", Quest},
    {"dev_savegame", SaveGameCommand},
    {"cmdlist", CmdList},
    {"con_alpha", ConAlpha},
    {"gm_scale", RealSettingCommand},
    {"gm_maxscale", RealSettingCommand},
    {"gm_minscale", RealSettingCommand},
    {"gm_scalespeed", RealSettingCommand},
    {"sensitivity", RealSettingCommand},
    {"dev_loadgame", LoadGameCommand},
    {"gamma", Gamma},
    {"detaillevel", DetailLevel},
    {"gm_fog", Fog},
    {"gm_rain", Rain},
    {"con_fastopen", SwitchCommand},
    {"gm_autoscale", SwitchCommand},
    {"dev_info", SwitchCommand},
    {"dev_collisions", SwitchCommand},
    {"alpha", SwitchCommand},
};

} // namespace

void RegisterConsoleCommands() {
    for (const char* name : kListedNames) RegisterConsoleCommand(name);
    for (const TCommandRow& row : kCommands) AddConsoleHandler(row.Name, row.Handler);
}
