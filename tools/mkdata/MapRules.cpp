/*
 * Checks compiled maps against the authoring rules and throws EMapError at the first breach, so a
 * caller hears of one fault at a time. CollectCommands flattens the header, trigger and file
 * scripts into one command list; the checks read that list from the map's Commands, so it must be
 * filled before CheckMapRules or CheckMapSet runs. CheckMapRules judges one map with its assets
 * and art through TRuleChecker. CheckMapSet needs all the maps together, because quest items and
 * fog carry over from one map to the next.
 */
#include "tools/mkdata/MapRules.h"

#include "tools/mkdata/ScriptRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace mkdata {

namespace {

constexpr int kLastObjectImage = 78; // the map-objects list holds "0".."78"; "79" is never found
constexpr std::size_t kTextLimit = 50;
constexpr int kDialogLines = 18;
// The game has five slots for NPCs and five for allies; the rest are dropped.
constexpr int kMaxFriends = 5;

// The right and bottom edges, Left + Width and Top + Height, lie just outside the box; Overlaps
// and Inside both count on that.
struct TBox {
    int Left, Top, Width, Height;
};

// The player's box at load: the centre of the view, where no obstacle may stand.
constexpr TBox kStartArea{370, 270, 63, 61};
// NPCs and allies take their boxes from their pictures; this is the least an NPC covers.
constexpr int kFriendFootprint = 64;
// Tile size in pixels for a map whose Background is negative, which has no floor image to measure.
constexpr int kDefaultTile = 128;
constexpr int kFloorTiles = 50;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Boxes that only touch do not overlap. The start area ends at 370 + 63 = 433, so a wall with Left
// 433 passes, while one with Left 432 overlaps if their heights meet too.
bool Overlaps(const TBox& a, const TBox& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

// Shared edges are allowed, so an object may lie flush with the edge of the floor.
bool Inside(const TBox& inner, const TBox& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top &&
           inner.Left + inner.Width <= outer.Left + outer.Width &&
           inner.Top + inner.Height <= outer.Top + outer.Height;
}

// Accepts a text only if the whole of it is a number: "12" gives 12, while "", "12a", " 12", "+12"
// and a value too large for int give nullopt.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The interpreter's reading of a line: the name up to "(", the arguments up to the closing
// ");". Timer and zero-enemies commands carry another command inside, stored with ";".
void AddCommand(const std::string& line, const std::string& record, std::vector<TScriptCommand>& out) {
    if (line.empty()) return;
    const std::size_t open = line.find('(');
    if (open == std::string::npos) {
        // A command without "(" has no arguments; its name ends at the ";", or at the end of the
        // line if there is none.
        out.push_back({Lower(line.substr(0, line.find(';'))), "", record});
        return;
    }
    // Cuts the last two characters, taken to be ");", without looking at them. For "fog(20);" open
    // is 3 and the size 8, so two characters from position 4 give "20". The size test keeps the
    // unsigned subtraction from wrapping round on a line such as "fog(".
    const std::string args = line.size() >= open + 3 ? line.substr(open + 1, line.size() - open - 3) : "";
    const TScriptCommand command{Lower(line.substr(0, open)), args, record};
    out.push_back(command);
    // "ontimer(500,fog(20));" has the arguments "500,fog(20)"; what follows the first comma, with
    // ";" put back, is read as "fog(20);". Later commas belong to the inner command. Both commands
    // land in the list under the same record, and the recursion also unpacks a timer inside a
    // timer.
    if (command.Name == "ontimer") {
        const std::size_t comma = args.find(',');
        if (comma != std::string::npos) AddCommand(args.substr(comma + 1) + ";", record, out);
    } else if (command.Name == "onzeroenemies") {
        AddCommand(args + ";", record, out);
    }
}

// Holds only references, so the map, the assets and the art must outlive the checker;
// CheckMapRules builds one for a single call.
class TRuleChecker {
public:
    TRuleChecker(const TCompiledMap& map, const TMapAssets& assets, const TMapArt& art)
        : map_(map), assets_(assets), art_(art) {}

    void Check() {
        CheckName();
        CheckFloorAndObjects();
        CheckSpawns();
        CheckWalls();
        CheckDialogs();
        CheckScripts();
        CheckCommands();
    }

private:
    // Being noreturn, it lets callers go on after a failed test as if it had passed, such as
    // reading an optional right after the check that it holds a value.
    [[noreturn]] void Fail(const std::string& record, TMapRule rule, const std::string& detail) const {
        throw EMapError(map_.Name, record, rule, detail);
    }

    static std::string Slot(const char* kind, std::size_t slot) {
        std::string record = kind;
        record += ' ';
        record += std::to_string(slot);
        return record;
    }

    void CheckName() const {
        if (map_.Name.size() > kTextLimit) {
            Fail("name", TMapRule::TextLengths, "the map name is saved in 50 characters");
        }
    }

    // With the default tile the floor is 50 * 128 = 6400 pixels each way. Its left edge is (800 -
    // 6400) / 2 = -2800 and its top (600 - 6400) / 2 = -2900, so it reaches to 3600 and 3500.
    // Negative object coordinates are therefore normal.
    TBox Floor() const {
        const int background = map_.File.Header.Background;
        TImageSize tile{kDefaultTile, kDefaultTile, 1};
        if (background >= 0) {
            const auto found = art_.FloorTile(background);
            if (!found)
                Fail("header", TMapRule::OnFloor,
                     "the floor image Bg" + std::to_string(background) + " is missing");
            tile = *found;
        }
        // Centred on the view at load, as the game lays it.
        const int width = kFloorTiles * tile.Width;
        const int height = kFloorTiles * tile.Height;
        return {(800 - width) / 2, (600 - height) / 2, width, height};
    }

    // The index picks one of two ranges: up to 78 the size comes from the art, from
    // kFirstMapImageIndex on it comes from the map's own ImageList. An index between them, or past
    // the end of the list, fails, since nothing could be measured.
    TImageSize ObjectSize(const TMapObjectRec& object, const std::string& record) const {
        const int index = object.ImageIndex;
        if (index <= kLastObjectImage) {
            const auto size = art_.ObjectImage(index);
            if (!size)
                Fail(record, TMapRule::ObjectImage,
                     "the map-objects list has no image " + std::to_string(index));
            return *size;
        }
        // For an index below kFirstMapImageIndex this wraps to a huge number; the next test
        // rejects such an index before the slot is used.
        const std::size_t slot = static_cast<std::size_t>(index - kFirstMapImageIndex);
        if (index < kFirstMapImageIndex || slot >= map_.ImageList.size()) {
            Fail(record, TMapRule::ObjectImage,
                 "image " + std::to_string(index) + " is neither 0..78 nor a List.txt slot");
        }
        const std::string& stem = map_.ImageList[slot];
        // A bitmap compiled with the map wins over a hand-made one of the same stem. It is found
        // by the stem as written, the hand-made one by its lower-case form, and it counts as a
        // single pattern.
        if (const auto drawn = map_.Bitmaps.find(stem); drawn != map_.Bitmaps.end()) {
            return {drawn->second.Width, drawn->second.Height, 1};
        }
        const auto handMade = assets_.ImageBitmaps.find(Lower(stem));
        if (handMade == assets_.ImageBitmaps.end()) {
            Fail(record, TMapRule::ObjectImage, "List.txt slot " + std::to_string(slot) + " has no bitmap");
        }
        return handMade->second;
    }

    // A grid object's box is its columns wide and (patterns − columns) rows high, as the
    // game measures it.
    static TBox ObjectBox(const TMapObjectRec& object, const TImageSize& size) {
        // Zero columns means a plain picture, boxed at its own size. With 2 columns and 6 patterns
        // of 32 by 32 the box is 64 wide and (6 - 2) * 32 = 128 high; fewer patterns than columns
        // give height 0, not a negative one.
        if (object.Columns == 0) return {object.X, object.Y, size.Width, size.Height};
        return {object.X, object.Y, object.Columns * size.Width,
                std::max(0, size.Patterns - object.Columns) * size.Height};
    }

    void CheckFloorAndObjects() const {
        const TBox floor = Floor();
        const auto& objects = map_.File.MapObjectDefs;
        for (std::size_t i = 1; i < objects.size(); ++i) {
            // Objects, spawns and triggers count only when Active is exactly 1, whereas CheckWalls
            // takes any value but 0. An inactive slot may hold anything, even an image index that
            // does not exist.
            if (objects[i].Active != 1) continue;
            const std::string record = Slot("object", i);
            const TBox box = ObjectBox(objects[i], ObjectSize(objects[i], record));
            if (!Inside(box, floor)) Fail(record, TMapRule::OnFloor, "the object reaches past the floor");
            if (objects[i].Solid && Overlaps(box, kStartArea)) {
                Fail(record, TMapRule::StartArea, "a solid object covers the player's start");
            }
        }
    }

    static bool IsNpc(int type) { return type == 1 || type == 5 || type == 6; }
    static bool IsAlly(int type) { return type == 7 || type == 8; }

    // Each active spawn must have its point on the floor. The friend limits and the start area
    // concern only the NPC and ally types; other types leave the loop early and may stand on the
    // player's start.
    void CheckSpawns() const {
        const TBox floor = Floor();
        const auto& spawns = map_.File.SpawnPoints;
        int npcs = 0;
        int allies = 0;
        for (std::size_t i = 1; i < spawns.size(); ++i) {
            if (spawns[i].Active != 1) continue;
            const std::string record = Slot("spawn", i);
            const int type = spawns[i].SpawnType;
            if (!Inside({spawns[i].X, spawns[i].Y, 1, 1}, floor))
                Fail(record, TMapRule::OnFloor, "off the floor");
            if (!IsNpc(type) && !IsAlly(type)) continue;
            npcs += IsNpc(type);
            allies += IsAlly(type);
            // The counts already include this spawn, so the sixth NPC or the sixth ally, in slot
            // order, is the one reported. Five of each together are allowed.
            if (npcs > kMaxFriends || allies > kMaxFriends) {
                Fail(record, TMapRule::FriendLimits,
                     "more than 5 NPCs or 5 allies: the extra ones never appear");
            }
            // The spawn point is the top left corner of the footprint: at X 306 it ends at 370 and
            // just touches the start area, at 307 it overlaps if the heights meet.
            if (Overlaps({spawns[i].X, spawns[i].Y, kFriendFootprint, kFriendFootprint}, kStartArea)) {
                Fail(record, TMapRule::StartArea, "a friendly character stands on the player's start");
            }
        }
    }

    void CheckWalls() const {
        const auto& walls = map_.File.Walls;
        for (std::size_t i = 1; i < walls.size(); ++i) {
            if (walls[i].Active == 0) continue;
            if (Overlaps({walls[i].X, walls[i].Y, walls[i].Width, walls[i].Height}, kStartArea)) {
                Fail(Slot("wall", i), TMapRule::StartArea, "a wall covers the player's start");
            }
        }
    }

    // The stem is lower-cased before the lookup, so the keys of Dialogs must be lower-case for a
    // dialog to be found.
    bool HasDialog(const std::string& stem) const { return assets_.Dialogs.contains(Lower(stem)); }

    void CheckDialogs() const {
        static const std::set<std::string> kFaces = {"barney", "raider", "soldier", "player"};
        for (const auto& [stem, lines] : assets_.Dialogs) {
            const std::string record = "dialog " + stem;
            // Comes before the indexed reads below and in CheckScripts, which need all 18 lines.
            // Longer dialogs pass, and the extra lines are not looked at.
            if (lines.size() < kDialogLines) {
                Fail(record, TMapRule::DialogFiles, std::to_string(lines.size()) + " lines, at least 18");
            }
            if (!kFaces.contains(Lower(lines[kDialogLines - 1]))) {
                Fail(record, TMapRule::DialogFiles, "line 18 is no face: " + lines[kDialogLines - 1]);
            }
            if (lines[12].size() > kTextLimit || lines[13].size() > kTextLimit) {
                Fail(record, TMapRule::TextLengths, "the quest title and text are saved in 50 characters");
            }
        }
        CheckBarneyDialogs();
    }

    // The first talk after a load always opens BarneyQuest1; every later stage that has a
    // quest dialog also needs the dialog shown while the player is still at it.
    void CheckBarneyDialogs() const {
        const auto& spawns = map_.File.SpawnPoints;
        // Skipping slot 0 relies on the vector having at least that one element, as TMapFile sets
        // it up.
        const bool hasBarney = std::any_of(spawns.begin() + 1, spawns.end(), [](const TSpawnRec& s) {
            return s.Active == 1 && s.SpawnType == 5;
        });
        if (!hasBarney) return;
        if (!HasDialog("BarneyQuest1")) Fail("dialogs", TMapRule::BarneyDialogs, "BarneyQuest1 is missing");
        const std::string prefix = "barneyquest";
        for (const auto& entry : assets_.Dialogs) {
            const std::string& stem = entry.first;
            // The number test keeps the wait dialogs themselves out: "barneyquestwait2" leaves
            // "wait2", which is no number. "barneyquest2" leaves "2" and so asks for
            // BarneyQuestWait2. Stage 1 passes the test too and needs its own wait dialog.
            if (!stem.starts_with(prefix) || !ParseInt(stem.substr(prefix.size()))) continue;
            const std::string wait = "BarneyQuestWait" + stem.substr(prefix.size());
            if (!HasDialog(wait)) Fail("dialogs", TMapRule::BarneyDialogs, wait + " is missing");
        }
    }

    void CheckLine(const std::string& record, std::size_t number, const std::string& line,
                   TScriptPlace place) const {
        // ScriptLineFault answers with the fault as text, and an empty answer means the line is
        // accepted. The place is passed on because the same line is judged by where it stands.
        const std::string fault = ScriptLineFault(line, place, assets_);
        if (!fault.empty()) {
            Fail(record, TMapRule::ScriptCommands,
                 "line " + std::to_string(number) + " \"" + line + "\": " + fault);
        }
    }

    // Every line as the game will run it: the header lower-cased and past its gaps, a
    // trigger and a script file up to their first empty line.
    void CheckScripts() const {
        const TMapScript& header = map_.File.Header.Script;
        for (std::size_t i = 1; i < header.size(); ++i) {
            if (!header[i].empty()) CheckLine("header", i, Lower(header[i]), TScriptPlace::Header);
        }
        const auto& triggers = map_.File.Triggers;
        for (std::size_t t = 1; t < triggers.size(); ++t) {
            if (triggers[t].Active != 1) continue;
            const TMapScript& lines = triggers[t].Script;
            // Only the first line of a trigger is checked as TriggerFirst; the loop starts at 1,
            // so entry 0 is not checked here.
            for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i)
                CheckLine(Slot("trigger", t), i, lines[i],
                          i == 1 ? TScriptPlace::TriggerFirst : TScriptPlace::Trigger);
        }
        for (const auto& [stem, lines] : assets_.Scripts) CheckScriptFile(stem, lines);
        for (const auto& [stem, lines] : assets_.Dialogs) {
            const std::string fault = DialogNextFault(lines[kDialogLines - 3], assets_);
            if (!fault.empty()) Fail("dialog " + stem, TMapRule::ScriptCommands, "line 16: " + fault);
        }
    }

    // Empty lines at the end are harmless, but a command after an empty one would never run, so it
    // is an error rather than being dropped in silence. The first line must hold a command.
    // Messages count lines from 1.
    void CheckScriptFile(const std::string& stem, const std::vector<std::string>& lines) const {
        const std::string record = "script " + stem;
        if (lines.empty() || lines[0].empty())
            Fail(record, TMapRule::ScriptCommands, "the script runs nothing");
        bool ended = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) {
                ended = true;
            } else if (ended) {
                Fail(record, TMapRule::ScriptCommands,
                     "line " + std::to_string(i + 1) + " follows an empty line, which ends the script");
            } else {
                CheckLine(record, i + 1, lines[i], TScriptPlace::File);
            }
        }
    }

    // Compares exactly, so the name must be given in lower case, the form in which AddCommand
    // stores it.
    bool Uses(const std::string& name) const {
        return std::any_of(map_.Commands.begin(), map_.Commands.end(),
                           [&](const TScriptCommand& c) { return c.Name == name; });
    }

    // The caller passes the item in lower case, as CheckQuestItem does; only the stored arguments
    // are lowered here.
    bool TakesItem(const std::string& item) const {
        return std::any_of(map_.Commands.begin(), map_.Commands.end(), [&](const TScriptCommand& c) {
            return c.Name == "qitem_take" && Lower(c.Args) == item;
        });
    }

    void CheckCommands() const {
        // A single trading command anywhere, even inside a timer, calls for all four dialogs,
        // Raider0 to Raider3.
        if (Uses("trading")) {
            for (int i = 0; i < 4; ++i) {
                const std::string stem = "Raider" + std::to_string(i);
                if (!HasDialog(stem)) Fail("dialogs", TMapRule::RaiderDialogs, stem + " is missing");
            }
        }
        for (const TScriptCommand& command : map_.Commands) {
            if (command.Name == "playsound" && !assets_.Sounds.contains(Lower(command.Args))) {
                Fail(command.Record, TMapRule::MapSounds, "sounds/" + command.Args + " does not exist");
            }
            if (command.Name == "qitem_put") CheckQuestItem(command);
        }
    }

    // An item given and taken within the map never reaches a save; one that stays in the
    // backpack is reloaded from its picture file, so that file must exist.
    void CheckQuestItem(const TScriptCommand& command) const {
        // The item is what follows the first comma: "3,key" names "key". Without a comma there is
        // no item to look up, and the command is passed over.
        const std::size_t comma = command.Args.find(',');
        if (comma == std::string::npos) return;
        const std::string item = Lower(command.Args.substr(comma + 1));
        if (!TakesItem(item) && !assets_.ItemBitmaps.contains(item)) {
            Fail(command.Record, TMapRule::QuestItemBitmap, "Items/" + item + ".bmp is missing");
        }
    }

    const TCompiledMap& map_;
    const TMapAssets& assets_;
    const TMapArt& art_;
};

// Only densities from 1 to 254 count: "20" does, while "0", "255" and anything that is not a whole
// number do not.
bool SwitchesFogOn(const TScriptCommand& command) {
    if (command.Name != "fog") return false;
    const auto density = ParseInt(command.Args);
    return density && *density >= 1 && *density <= 254;
}

} // namespace

// Each command carries a record label such as "header" or "trigger 3", which error messages show.
// CheckMapSet also compares the label with "header" to find fog set at load, so that text must
// stay the same in both places. Empty header and trigger lines add nothing and do not stop the
// reading.
std::vector<TScriptCommand> CollectCommands(const TCompiledMap& map, const TMapAssets& assets) {
    std::vector<TScriptCommand> commands;
    // The header is lower-cased whole before it runs.
    for (const std::string& line : map.File.Header.Script) AddCommand(Lower(line), "header", commands);
    const auto& triggers = map.File.Triggers;
    for (std::size_t i = 1; i < triggers.size(); ++i) {
        if (triggers[i].Active != 1) continue;
        for (const std::string& line : triggers[i].Script)
            AddCommand(line, "trigger " + std::to_string(i), commands);
    }
    for (const auto& [stem, lines] : assets.Scripts) {
        for (const std::string& line : lines) {
            if (line.empty()) break; // an empty line ends a script file
            AddCommand(line, "script " + stem, commands);
        }
    }
    return commands;
}

void CheckMapRules(const TCompiledMap& map, const TMapAssets& assets, const TMapArt& art) {
    TRuleChecker(map, assets, art).Check();
}

namespace {

// The backpack goes from map to map, so an item may be taken on a later map than the one that
// gave it; one that no map gives can never be taken.
void CheckQuestItemsGiven(const std::vector<TCompiledMap>& maps) {
    // The givers of all maps are gathered before the first taker is checked, so the order of the
    // maps in the vector has no effect.
    std::set<std::string> given;
    for (const TCompiledMap& map : maps) {
        for (const TScriptCommand& command : map.Commands) {
            const std::size_t comma = command.Args.find(',');
            if (command.Name == "qitem_put" && comma != std::string::npos)
                given.insert(command.Args.substr(comma + 1));
        }
    }
    for (const TCompiledMap& map : maps) {
        for (const TScriptCommand& command : map.Commands) {
            if (command.Name == "qitem_take" && !given.contains(command.Args)) {
                throw EMapError(map.Name, command.Record, TMapRule::ScriptCommands,
                                "no map gives the quest item \"" + command.Args + "\"");
            }
        }
    }
}

} // namespace

// Fog, its density, the rain and the darkening survive a map load, so a map entered from a
// foggy one must set its own fog in its header.
void CheckMapSet(const std::vector<TCompiledMap>& maps) {
    std::map<std::string, const TCompiledMap*> byName;
    // The pointers lead into the caller's vector, which stays unchanged during the call. If two
    // names differ only in case, the later map takes the entry.
    for (const TCompiledMap& map : maps) byName[Lower(map.Name)] = &map;
    CheckQuestItemsGiven(maps);
    for (const TCompiledMap& map : maps) {
        // Fog counts wherever the map may switch it on, in a trigger or a timer as much as in the
        // header, because the player could leave while it is on.
        const bool foggy = std::any_of(map.Commands.begin(), map.Commands.end(), SwitchesFogOn);
        for (const TScriptCommand& command : map.Commands) {
            if (command.Name != "loadmap") continue;
            const auto next = byName.find(Lower(command.Args));
            if (next == byName.end()) {
                throw EMapError(map.Name, command.Record, TMapRule::NextMap, "no map " + command.Args);
            }
            const auto& nextCommands = next->second->Commands;
            // Any fog command recorded under the header will do, whatever its density: fog(0)
            // clears what the last map left behind. Fog set by a trigger is not enough, as the
            // trigger may not have run yet.
            const bool setsFog =
                std::any_of(nextCommands.begin(), nextCommands.end(),
                            [](const TScriptCommand& c) { return c.Name == "fog" && c.Record == "header"; });
            if (foggy && !setsFog) {
                // The error names the map being entered, since its header is where the missing
                // line belongs; the foggy map appears only in the detail.
                throw EMapError(next->second->Name, "header", TMapRule::FogReset,
                                "entered from the foggy " + map.Name + " but sets no fog(");
            }
        }
    }
}

} // namespace mkdata
