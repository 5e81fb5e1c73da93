/*
 * Turns the YAML text of one map into a TCompiledMap. ParseMapSource loads the text and hands the
 * root node to a reader, which walks the sections in a fixed order and fills one shared map as it
 * goes. Images come before objects, because an object may name an image by its place in that list.
 * Lists of records go through one slot-numbering routine that calls back into a reader for each
 * kind of record. A problem found on the way throws, so the caller gets a whole map or none.
 */
#include "tools/mkdata/MapSource.h"

#include "tools/mkdata/MapBitmaps.h"
#include "tools/mkdata/MapSounds.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <climits>

namespace mkdata {

namespace {

// One reader serves one source: Read moves the collected map out at its end, so a second call
// would start from a moved-from map.
class TSourceReader {
public:
    // The name is set before anything is read, because Fail puts it into each error.
    explicit TSourceReader(const std::string& name) { map_.Name = name; }

    // Checks the root's keys, then fills the map section by section. The sections share map_, and
    // ReadObject depends on what ReadImages has left there.
    TCompiledMap Read(const YAML::Node& root) {
        if (!root.IsMap()) Fail("source", "the source is not a mapping of keys");
        CheckKeys(root, "source",
                  {"author", "name", "background", "header", "images", "bitmaps", "sounds", "objects",
                   "triggers", "spawns", "walls"});
        ReadHeader(root);
        // Must run before the objects are read: ObjectImage looks names up in ImageList and would
        // find none.
        ReadImages(root);
        ReadSounds(root);
        // The limit passed here is also the highest slot a record may take, so it must stay within
        // the array that the callback indexes.
        ReadRecords(root["objects"], kMaxMapObjectDefs, "object",
                    [&](const YAML::Node& n, const std::string& r, int slot) { ReadObject(n, r, slot); });
        ReadRecords(root["triggers"], kMaxTriggers, "trigger",
                    [&](const YAML::Node& n, const std::string& r, int slot) { ReadTrigger(n, r, slot); });
        ReadRecords(root["spawns"], kMaxSpawnPoints, "spawn",
                    [&](const YAML::Node& n, const std::string& r, int slot) { ReadSpawn(n, r, slot); });
        ReadRecords(root["walls"], kMaxWalls, "wall",
                    [&](const YAML::Node& n, const std::string& r, int slot) { ReadWall(n, r, slot); });
        return std::move(map_);
    }

private:
    using TRecordReader = std::function<void(const YAML::Node&, const std::string&, int)>;

    // Being noreturn, it lets Value and the lookups end in a failure without a dummy return value.
    // Callers that break a more specific rule than the format pass that rule instead.
    [[noreturn]] void Fail(const std::string& record, const std::string& detail,
                           TMapRule rule = TMapRule::Format) {
        throw EMapError(map_.Name, record, rule, detail);
    }

    // Refuses keys outside the allowed list, so a misspelt optional key is reported instead of
    // being taken as absent. Missing keys are left to the code that reads each value.
    void CheckKeys(const YAML::Node& node, const std::string& record,
                   std::initializer_list<const char*> allowed) {
        if (!node.IsMap()) Fail(record, "not a mapping of keys");
        for (const auto& entry : node) {
            const auto key = entry.first.as<std::string>();
            const bool known =
                std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; });
            if (!known) Fail(record, "unknown key \"" + key + "\"");
        }
    }

    // Converts a node and replaces the YAML library's exception with a map error that names the
    // record and the value, which the library does not know.
    template <typename T>
    T Value(const YAML::Node& node, const std::string& record, const std::string& what) {
        try {
            return node.as<T>();
        } catch (const YAML::Exception&) {
            Fail(record, what + " has the wrong type");
        }
    }

    // Passing nullopt as the fallback makes the key required; a number makes it optional. A key
    // that is present but of the wrong type fails in both cases.
    int Int(const YAML::Node& parent, const char* key, const std::string& record,
            std::optional<int> fallback) {
        // Looking up an absent key on a const node gives a node that tests false and adds nothing
        // to the parent.
        const YAML::Node node = parent[key];
        if (!node) {
            if (!fallback) Fail(record, std::string("\"") + key + "\" is missing");
            return *fallback;
        }
        return Value<int>(node, record, std::string("\"") + key + "\"");
    }

    // An absent key means false, so a source needs to mention just the flags that are on.
    bool Flag(const YAML::Node& parent, const char* key, const std::string& record) {
        const YAML::Node node = parent[key];
        return node ? Value<bool>(node, record, std::string("\"") + key + "\"") : false;
    }

    // An absent key gives an empty string. The limit is inclusive and counts bytes, so a non-ASCII
    // character in UTF-8 uses up more than one.
    std::string Text(const YAML::Node& parent, const char* key, const std::string& record,
                     std::size_t limit) {
        const YAML::Node node = parent[key];
        const std::string text = node ? Value<std::string>(node, record, std::string("\"") + key + "\"") : "";
        if (text.size() > limit)
            Fail(record, std::string("\"") + key + "\" is longer than " + std::to_string(limit));
        return text;
    }

    // Header lines run one by one and skip empty ones; a trigger stops at its first empty
    // line, so a gap there silently drops every command after it.
    TMapScript Script(const YAML::Node& node, const std::string& record, bool stopsAtEmpty) {
        TMapScript lines;
        // No script is allowed, and gives the script with its lines untouched.
        if (!node) return lines;
        if (!node.IsSequence()) Fail(record, "the script is not a list of lines");
        // Has to come before the loop, which uses the list position as an index into the fixed set
        // of script lines.
        if (node.size() > static_cast<std::size_t>(kMapScriptLines)) {
            Fail(record, std::to_string(node.size()) + " script lines, at most 11", TMapRule::ScriptLines);
        }
        for (std::size_t i = 0; i < node.size(); ++i) {
            // A list item with nothing after its dash is null in YAML; it counts as an empty line,
            // not as a wrong type.
            std::string line = node[i].IsNull() ? "" : Value<std::string>(node[i], record, "a script line");
            if (line.size() > kMapScriptLineLength) {
                Fail(record,
                     "line " + std::to_string(i + 1) + " has " + std::to_string(line.size()) +
                         " characters, at most 50: " + line,
                     TMapRule::ScriptLines);
            }
            if (stopsAtEmpty && line.empty() && i + 1 < node.size()) {
                Fail(record, "line " + std::to_string(i + 1) + " is empty and would end the script",
                     TMapRule::ScriptLines);
            }
            lines[i + 1] = std::move(line); // line 1 is slot 1
        }
        return lines;
    }

    // The background has no default and must be given, while author, name and script may be left
    // out.
    void ReadHeader(const YAML::Node& root) {
        TMapHeader& header = map_.File.Header;
        header.Author = Text(root, "author", "header", kMapTextLength);
        header.Name = Text(root, "name", "header", kMapTextLength);
        header.Background = Int(root, "background", "header", std::nullopt);
        header.Script = Script(root["header"], "header", false);
    }

    // The game joins these names to the map's folder, and so does the builder when it
    // writes them: a name must stay a plain file name.
    void RequirePlainName(const std::string& name, const std::string& record) {
        // The length 4 is needed to include the zero character in the forbidden set; without it
        // the string would end before that character and hold three.
        const bool plain = !name.empty() && name != "." && name != ".." &&
                           name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
        if (!plain) Fail(record, "\"" + name + "\" is not a plain file name");
    }

    void ReadImages(const YAML::Node& root) {
        if (const YAML::Node images = root["images"]) {
            if (!images.IsSequence()) Fail("images", "not a list of bitmap names");
            if (images.size() > static_cast<std::size_t>(kMaxMapImages))
                Fail("images", "more than 50 images");
            // The order of the list is kept, since an image's position decides the index that
            // objects store.
            for (const auto& image : images)
                map_.ImageList.push_back(Value<std::string>(image, "images", "a name"));
        }
        if (const YAML::Node bitmaps = root["bitmaps"]) {
            for (const auto& entry : bitmaps) ReadBitmap(entry.first.as<std::string>(), entry.second);
        }
    }

    // Checks one bitmap recipe; the drawing itself is done later, when the map's folder is
    // written. The stem is checked first because it becomes part of a path.
    void ReadBitmap(const std::string& stem, const YAML::Node& node) {
        const std::string record = "bitmap " + stem;
        RequirePlainName(stem, record);
        CheckKeys(node, record, {"picture", "width", "height"});
        TBitmapRecipe recipe{Text(node, "picture", record, 64), Int(node, "width", record, std::nullopt),
                             Int(node, "height", record, std::nullopt)};
        if (!IsMapPicture(recipe.Picture)) Fail(record, "no picture named \"" + recipe.Picture + "\"");
        if (recipe.Width < 1 || recipe.Height < 1 || recipe.Width > 256 || recipe.Height > 256) {
            Fail(record, "a map bitmap is 1 to 256 pixels each way");
        }
        map_.Bitmaps[stem] = recipe;
    }

    // Here the key is the whole file name, unlike a bitmap's key, to which the extension is added
    // on writing.
    void ReadSounds(const YAML::Node& root) {
        const YAML::Node sounds = root["sounds"];
        if (!sounds) return;
        for (const auto& entry : sounds) {
            const auto file = entry.first.as<std::string>();
            RequirePlainName(file, "sound " + file);
            const auto recipe = Value<std::string>(entry.second, "sound " + file, "the recipe");
            if (!IsMapSoundRecipe(recipe)) Fail("sound " + file, "no map sound named \"" + recipe + "\"");
            map_.Sounds[file] = recipe;
        }
    }

    // Records fill their slots in order; "slot" skips ahead, so that script numbers such as
    // remove_wall(5) can be fixed in the source.
    void ReadRecords(const YAML::Node& list, int slots, const std::string& kind, const TRecordReader& read) {
        if (!list) return;
        if (!list.IsSequence()) Fail(kind + "s", "not a list");
        // Slots count from 1, so slot 0 of the record arrays is not filled here.
        int next = 1;
        for (const auto& node : list) {
            const std::string first = kind + " " + std::to_string(next);
            // Without a slot key the record takes the next free one. Records with no slot, slot 5
            // and no slot land in 1, 5 and 6.
            const int slot = node["slot"] ? Int(node, "slot", first, std::nullopt) : next;
            // Refusing anything below next keeps two records out of one slot: after slot 6, asking
            // for slot 3 fails. The upper bound protects the array index used by the callback.
            if (slot < next || slot > slots) {
                Fail(first, "slot " + std::to_string(slot) + " is not between " + std::to_string(next) +
                                " and " + std::to_string(slots));
            }
            read(node, kind + " " + std::to_string(slot), slot);
            next = slot + 1;
        }
    }

    // Gives the image index for an object, which may be written as a number or as a name from the
    // images list.
    int ObjectImage(const YAML::Node& node, const std::string& record) {
        const YAML::Node image = node["image"];
        if (!image) Fail(record, "\"image\" is missing");
        int index = 0;
        // A number is tried first, so a list entry made of digits alone cannot be reached by its
        // name.
        if (YAML::convert<int>::decode(image, index)) return index;
        const auto name = Value<std::string>(image, record, "\"image\"");
        const auto found = std::find(map_.ImageList.begin(), map_.ImageList.end(), name);
        if (found == map_.ImageList.end())
            Fail(record, "\"" + name + "\" is not in images", TMapRule::ObjectImage);
        // The third name in the list becomes kFirstMapImageIndex + 2.
        return kFirstMapImageIndex + static_cast<int>(found - map_.ImageList.begin());
    }

    void ReadObject(const YAML::Node& node, const std::string& record, int slot) {
        CheckKeys(node, record, {"slot", "image", "x", "y", "solid", "shadow", "columns"});
        const int image = ObjectImage(node, record);
        // Checked as an int, before the cast below: 256 would otherwise wrap to 0 and show a
        // different image.
        if (image < 0 || image > UCHAR_MAX) Fail(record, "image " + std::to_string(image) + " is not a byte");
        TMapObjectRec& object = map_.File.MapObjectDefs[static_cast<std::size_t>(slot)];
        // The values are matched to the record's fields by position, so a change in the field
        // order must be repeated here.
        object = {1,
                  static_cast<std::uint8_t>(Flag(node, "solid", record)),
                  Int(node, "x", record, std::nullopt),
                  Int(node, "y", record, std::nullopt),
                  Flag(node, "shadow", record) ? 1 : 0,
                  Int(node, "columns", record, 0),
                  static_cast<std::uint8_t>(image)};
        // Checking after the store does no harm, as the exception abandons the whole map.
        if (object.Columns < 0) Fail(record, "negative columns");
    }

    void ReadTrigger(const YAML::Node& node, const std::string& record, int slot) {
        CheckKeys(node, record, {"slot", "x", "y", "width", "height", "script"});
        TTriggerRec& trigger = map_.File.Triggers[static_cast<std::size_t>(slot)];
        // The script is read with the stop-at-empty rule, so a gap between two commands is an
        // error here but not in the header.
        trigger = {1,
                   Int(node, "x", record, std::nullopt),
                   Int(node, "y", record, std::nullopt),
                   Int(node, "width", record, std::nullopt),
                   Int(node, "height", record, std::nullopt),
                   Script(node["script"], record, true)};
        // A size of zero is accepted for a trigger, while a wall must be larger than zero.
        if (trigger.Width < 0 || trigger.Height < 0) Fail(record, "negative size");
    }

    // Accepts a number or a kind name. Both end up in the same range check, so "raider" and 6 give
    // the same type, and 14 is refused.
    int SpawnType(const YAML::Node& node, const std::string& record) {
        const YAML::Node type = node["type"];
        if (!type) Fail(record, "\"type\" is missing");
        int number = 0;
        if (!YAML::convert<int>::decode(type, number)) {
            const auto kind = Value<std::string>(type, record, "\"type\"");
            const auto& kinds = SpawnKinds();
            const auto found = std::find(kinds.begin(), kinds.end(), kind);
            if (found == kinds.end()) Fail(record, "no spawn kind \"" + kind + "\"");
            number = static_cast<int>(found - kinds.begin());
        }
        // The limit follows the length of SpawnKinds, so a kind added there is accepted here too.
        // It also keeps the number within the byte that ReadSpawn stores.
        if (number < 0 || number >= static_cast<int>(SpawnKinds().size())) {
            Fail(record, "spawn type " + std::to_string(number) + " creates nothing");
        }
        return number;
    }

    void ReadSpawn(const YAML::Node& node, const std::string& record, int slot) {
        CheckKeys(node, record, {"slot", "type", "x", "y"});
        map_.File.SpawnPoints[static_cast<std::size_t>(slot)] = {
            1, Int(node, "x", record, std::nullopt), Int(node, "y", record, std::nullopt),
            static_cast<std::uint8_t>(SpawnType(node, record))};
    }

    void ReadWall(const YAML::Node& node, const std::string& record, int slot) {
        CheckKeys(node, record, {"slot", "x", "y", "width", "height"});
        TWallRec& wall = map_.File.Walls[static_cast<std::size_t>(slot)];
        wall = {1, Int(node, "x", record, std::nullopt), Int(node, "y", record, std::nullopt),
                Int(node, "width", record, std::nullopt), Int(node, "height", record, std::nullopt)};
        if (wall.Width <= 0 || wall.Height <= 0) Fail(record, "a wall needs a positive size");
    }

    // Filled step by step by the Read methods and handed over by Read.
    TCompiledMap map_;
};

} // namespace

// A name's position is its type number in the map file, so new kinds belong at the end; inserting
// one earlier would renumber those after it. The list is built once, and the returned reference
// stays valid.
const std::vector<std::string>& SpawnKinds() {
    static const std::vector<std::string> kinds = {"bug",     "drone",  "krall", "fly",    "nightfly",
                                                   "barney",  "raider", "swat",  "turrel", "bull",
                                                   "lyagush", "brut",   "slith", "skardg"};
    return kinds;
}

// Syntax errors are caught here, before a reader exists. An empty source loads as a null node and
// is refused by Read as not being a mapping.
TCompiledMap ParseMapSource(const std::string& name, const std::string& source) {
    YAML::Node root;
    try {
        root = YAML::Load(source);
    } catch (const YAML::Exception& error) {
        throw EMapError(name, "source line " + std::to_string(error.mark.line + 1), TMapRule::Format,
                        error.msg);
    }
    return TSourceReader(name).Read(root);
}

} // namespace mkdata
