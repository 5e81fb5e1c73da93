/*
 * Checks script lines and dialog links against the rules of the game's commands, answering with an
 * empty string when all is well and otherwise with the first fault found. ScriptLineFault cuts the
 * command name off a line, looks it up in a fixed table, splits the rest into as many arguments as
 * the table gives, and has ArgFault judge each. An argument that is itself a command goes back
 * through ScriptLineFault as a stored line. DialogNextFault follows a shorter path of its own but
 * shares the tests for plain names and existing files.
 */
#include "tools/mkdata/ScriptRules.h"

#include "game/MapFile.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace mkdata {

namespace {

// The kinds of argument the game's commands take.
enum class TArg {
    Int,     // the game's string-to-integer conversion
    Wall,    // a wall number 1..150
    Text,    // anything, commas included when it is the last argument
    Name,    // a plain file or item name of the map's folder
    Map,     // a map name, which may start with its set's folder
    Command, // a command stored with ";" added and kept in 50 characters
    Switch,  // "true" or "false", compared exactly
};

// Keeping the closing character in the name makes the lookup check the form as well: "gold;" is
// not found, because the table has "gold(".
struct TCommandForm {
    std::string_view Name; // with its ";" or "("
    std::vector<TArg> Args;
};

// The number of argument kinds also tells Split how many pieces to cut, and an empty list marks a
// command that must end at its ";".
const std::vector<TCommandForm>& Commands() {
    static const std::vector<TCommandForm> commands = {
        {"exitgame;", {}},
        {"surviving;", {}},
        {"trading;", {}},
        {"stopmusic;", {}},
        {"stopsound;", {}},
        {"questdone;", {}},
        {"secondfloor;", {}},
        {"pausemusic;", {}},
        {"playmusic;", {}},
        {"getskills;", {}},
        {"generateshop;", {}},
        {"nocamera;", {}},
        {"enemiesrespawn;", {}},
        {"movecenter(", {TArg::Int, TArg::Int}},
        {"message(", {TArg::Text, TArg::Text}},
        {"qitem_put(", {TArg::Int, TArg::Name}},
        {"qitem_take(", {TArg::Name}},
        {"remove_wall(", {TArg::Wall}},
        {"setquest(", {TArg::Int}},
        {"gold(", {TArg::Int}},
        {"points(", {TArg::Int}},
        {"ontimer(", {TArg::Int, TArg::Command}},
        {"survive(", {TArg::Int, TArg::Int}},
        {"loadmap(", {TArg::Map}},
        {"loadscript(", {TArg::Name}},
        {"onzeroenemies(", {TArg::Command}},
        {"loaddialog(", {TArg::Name}},
        {"playsound(", {TArg::Name}},
        {"fog(", {TArg::Int}},
        {"enemylevel(", {TArg::Int}},
        {"playerxpincrease(", {TArg::Int}},
        {"rain(", {TArg::Int}},
        {"lightcontrol(", {TArg::Switch, TArg::Int, TArg::Int}},
    };
    return commands;
}

constexpr std::size_t kStoredLength = 50;
// The main list holds the fallback pictures "quest_0" to "quest_7"; another number ends the game.
constexpr int kQuestPictures = 8;

std::string Lower(std::string text) {
    // Going through unsigned char matters: passing tolower a negative char is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// StrToInt reports bad text by throwing, so the call is made for that alone and its result
// dropped.
bool IsInt(const std::string& text) {
    try {
        plat::StrToInt(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsPlainName(const std::string& name) {
    // The explicit length of 4 brings the zero character into the set; without it the literal
    // would end there.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

// The game splits at the first commas only; the last argument keeps any further ones.
std::vector<std::string> Split(const std::string& text, std::size_t count) {
    // With a count of 2, "5,a,b" gives "5" and "a,b". An empty result means too few commas and
    // nothing else, since a count of 1 returns the whole text, even an empty one, as one part.
    // Blanks are not trimmed.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) return {};
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool HasStem(const std::map<std::string, std::vector<std::string>>& files, const std::string& stem) {
    // Only the stem is lowered, so the map's keys must already be in lower case to be found.
    return files.contains(Lower(stem));
}

std::string ArgFault(const std::string& name, TArg kind, const std::string& arg, TScriptPlace place,
                     const TMapAssets& assets) {
    switch (kind) {
    case TArg::Int:
        return IsInt(arg) ? "" : "\"" + arg + "\" is not a whole number";
    case TArg::Wall:
        if (!IsInt(arg)) return "\"" + arg + "\" is not a whole number";
        if (plat::StrToInt(arg) < 1 || plat::StrToInt(arg) > kMaxWalls) return "walls are numbered 1 to 150";
        return "";
    case TArg::Text:
        return "";
    case TArg::Switch:
        return arg == "true" || arg == "false" ? "" : "\"" + arg + "\" is neither true nor false";
    case TArg::Map:
        if (place == TScriptPlace::Header) return "a map header cannot load the next map";
        // IsPlainName would not do here: it refuses the slash between a set's folder and the map.
        return plat::IsSafeName(arg) && !arg.empty() ? "" : "\"" + arg + "\" leaves the maps folder";
    case TArg::Command: {
        const std::string stored = arg + ";";
        if (stored.size() > kStoredLength) return "the stored command is kept in 50 characters";
        // For "ontimer(5,message(a,b));" the argument is "message(a,b)" and the line checked is
        // "message(a,b);". The place becomes Stored, so the limits on a header do not reach a
        // command that a header merely stores. Each level is shorter than the last, so the
        // recursion ends.
        const std::string fault = ScriptLineFault(stored, TScriptPlace::Stored, assets);
        return fault.empty() ? "" : "the stored command: " + fault;
    }
    case TArg::Name:
        if (!IsPlainName(arg)) return "\"" + arg + "\" is not a plain name of the map's folder";
        // Only dialogs and scripts are looked up; for other commands the form of the name is all
        // that is checked.
        if (name == "loaddialog(" && !HasStem(assets.Dialogs, arg))
            return "Dialogs/" + arg + ".txt is missing";
        if (name == "loadscript(" && !HasStem(assets.Scripts, arg))
            return "Scripts/" + arg + ".txt is missing";
        return "";
    }
    return "";
}

// "ifquest(N){" with a whole number N: anything else on a first line is no condition.
std::string ConditionFault(const std::string& line) {
    const std::string lower = Lower(line);
    if (!lower.starts_with("ifquest(") || !lower.ends_with("){")) return "a condition reads ifquest(N){";
    // Drops the 8 characters of "ifquest(" and the 2 of "){": "ifquest(3){" has 11, leaving "3".
    // The two ends cannot overlap, so the subtraction never goes below zero.
    const std::string number = lower.substr(8, lower.size() - 10);
    return IsInt(number) ? "" : "the quest stage \"" + number + "\" is not a whole number";
}

} // namespace

std::string ScriptLineFault(const std::string& line, TScriptPlace place, const TMapAssets& assets) {
    const bool inTrigger = place == TScriptPlace::Trigger || place == TScriptPlace::TriggerFirst;
    if (inTrigger && line == "}") return "";
    const std::size_t end = line.find_first_of(";(");
    if (end == std::string::npos) return "no command: a command ends in \";\" or \"(\"";
    const std::string name = Lower(line.substr(0, end + 1));
    if (name == "ifquest(") {
        // The whole line is passed on, because a condition ends in "){" and would fail the test
        // for ");" below.
        if (place == TScriptPlace::TriggerFirst) return ConditionFault(line);
        return "a quest condition counts only on a trigger's first line";
    }
    const auto& commands = Commands();
    const auto form =
        std::find_if(commands.begin(), commands.end(), [&](const TCommandForm& c) { return c.Name == name; });
    if (form == commands.end()) return "\"" + name + "\" is no command";
    if (form->Args.empty()) {
        return line.size() == name.size() ? "" : "what follows \"" + name + "\" never runs";
    }
    if (name == "movecenter(" && place == TScriptPlace::Header) return "a map header cannot move the world";
    if (!line.ends_with(");")) return "a command with arguments ends in \");\"";
    // Takes what lies between the bracket and the closing ");": in "gold(50);" end is 4 and the
    // size 9, leaving 2 characters. The ending was tested just above, which keeps the length from
    // wrapping.
    const std::string text = line.substr(end + 1, line.size() - end - 3);
    const std::vector<std::string> args = Split(text, form->Args.size());
    if (args.empty()) return std::to_string(form->Args.size()) + " arguments separated by commas";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string fault = ArgFault(name, form->Args[i], args[i], place, assets);
        if (!fault.empty()) return fault;
    }
    if (name == "qitem_put(") {
        // Cannot throw here, as ArgFault has already accepted this argument as a whole number.
        const int picture = plat::StrToInt(args[0]);
        if (picture < 0 || picture >= kQuestPictures)
            return "the fallback picture quest_" + args[0] + " does not exist";
    }
    return "";
}

// An empty link and "gameend" need no file. A leading "$" selects a script, so "$door" needs
// Scripts/door.txt while "door" needs Dialogs/door.txt.
std::string DialogNextFault(const std::string& next, const TMapAssets& assets) {
    if (next.empty() || next == "gameend") return "";
    if (next[0] == '$') {
        const std::string script = next.substr(1);
        if (!IsPlainName(script)) return "\"" + script + "\" is not a plain name of the map's folder";
        return HasStem(assets.Scripts, script) ? "" : "Scripts/" + script + ".txt is missing";
    }
    if (!IsPlainName(next)) return "\"" + next + "\" is not a plain name of the map's folder";
    return HasStem(assets.Dialogs, next) ? "" : "Dialogs/" + next + ".txt is missing";
}

} // namespace mkdata
