// The map compiler and the maps, map bitmaps and map sounds of the built game folder.
#include "platform/system/Bitmap.h"
#include "platform/system/Records.h"
#include "tests/support/ScratchFolder.h"
#include "tools/mkdata/MapCompiler.h"
#include "tools/mkdata/MapSource.h"
#include "tools/mkdata/MkData.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <queue>
#include <set>

namespace mkdata {
// Failures name the rule by its number, as the compiler's messages do.
void PrintTo(TMapRule rule, std::ostream* out) {
    *out << "rule " << static_cast<int>(rule);
}
} // namespace mkdata

namespace {

namespace fs = std::filesystem;
using mkdata::TMapRule;

const fs::path kMaps = fs::path(ZEN_GAME_DIR) / "Maps";

// The parts of a map file follow one another without gaps: after a 628-byte head, 1000 objects of
// 24 bytes end at 24628, 50 triggers of 584 at 53828, 1000 spawns of 16 at 69828 and 150 walls of
// 20 at 72828. The last sum is the file size the tests expect, so changing a record size or count
// moves each later offset and the total.
constexpr std::size_t kObjectsAt = 628, kTriggersAt = 24628, kSpawnsAt = 53828, kWallsAt = 69828;
// The sizes include padding. A trigger has 20 bytes of flag and box, then 11 script lines of 51
// bytes, which makes 581, rounded up to 584 so that the 32-bit fields of the next record stay on a
// multiple of four.
constexpr std::size_t kObjectSize = 24, kTriggerSize = 584, kSpawnSize = 16, kWallSize = 20;

// Fields read straight from the bytes, at the offsets the game reads them from.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Four bytes are copied out and decoded by the record reader type that ReadMapFile also takes,
    // so no byte order is assumed here. Nothing checks the range: callers first assert the file
    // size.
    plat::TRecordReader reader(
        plat::TBytes(bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + 4)));
    return reader.ReadInt32();
}

std::string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Text is stored as a length byte followed by the characters, so "Test" at offset 4 is the
    // byte 4 and then four letters. Whatever fills the rest of the field is ignored, and a length
    // of 0 gives an empty string.
    return {bytes.begin() + std::ptrdiff_t(offset + 1),
            bytes.begin() + std::ptrdiff_t(offset + 1 + bytes[offset])};
}

std::size_t ObjectAt(int slot) {
    // Slots count from 1, as the slot key of the map source does, so slot 1 sits right at the
    // start of the part and slot 5 at 628 + 24 × 4 = 724. Slot 0 would point into the part before
    // it. The three helpers below count the same way.
    return kObjectsAt + kObjectSize * std::size_t(slot - 1);
}
std::size_t SpawnAt(int slot) {
    return kSpawnsAt + kSpawnSize * std::size_t(slot - 1);
}
std::size_t WallAt(int slot) {
    return kWallsAt + kWallSize * std::size_t(slot - 1);
}
std::size_t TriggerAt(int slot) {
    return kTriggersAt + kTriggerSize * std::size_t(slot - 1);
}

std::set<int> SpawnTypes(const std::vector<std::uint8_t>& map) {
    std::set<int> types;
    // Byte 0 of a spawn record is its active flag and byte 12 its type. Skipping inactive slots
    // matters because 0 is a real type: an empty slot would otherwise count as a spawn of type 0.
    for (int slot = 1; slot <= 1000; ++slot) {
        if (map[SpawnAt(slot)] == 1) types.insert(map[SpawnAt(slot) + 12]);
    }
    return types;
}

// Art as a small fixed catalogue: 64-pixel objects, a 2 × 2 grid at 32, 128-pixel floors.
mkdata::TMapArt TestArt() {
    // A size comes back for any object index, even 79 or 82, so when the compiler refuses those
    // numbers the refusal comes from its own rule and not from missing art.
    return {[](int index) -> std::optional<mkdata::TImageSize> {
                if (index == 32) return mkdata::TImageSize{128, 128, 4};
                return mkdata::TImageSize{64, 64, 1};
            },
            [](int background) -> std::optional<mkdata::TImageSize> {
                // Floors end at 7, which is what makes the case with background 9 fail.
                if (background > 7) return std::nullopt;
                return mkdata::TImageSize{128, 128, 1};
            }};
}

std::vector<std::string> Dialog(const std::string& face, const std::string& title = "") {
    std::vector<std::string> lines(18);
    lines[0] = "Hello.";
    lines[12] = title;
    lines[17] = face;
    return lines;
}

// The files the base map needs to compile. It has a barney spawn, so his first quest dialog must
// exist, and each quest stage needs its wait dialog beside it. The face "Barney" with a capital
// also shows that faces are matched without regard to case.
mkdata::TMapAssets TestAssets() {
    mkdata::TMapAssets assets;
    assets.Dialogs["barneyquest1"] = Dialog("barney", "A quest");
    assets.Dialogs["barneyquestwait1"] = Dialog("Barney");
    assets.Dialogs["radio"] = Dialog("soldier");
    return assets;
}

// A small valid map; each case adds lines to one of its lists.
std::string TestSource(const std::string& header = "", const std::string& objects = "",
                       const std::string& triggers = "", const std::string& spawns = "",
                       const std::string& walls = "") {
    // The slots used here fix the record numbers the cases below expect. Objects take slots 1, 5
    // and 6, since an entry without a slot follows the one before it, so an added object becomes
    // 7. In the same way an added trigger is 2, an added spawn 3 and an added wall 6. The image
    // "gone" has no bitmap, which is allowed as long as no object uses it. Adding a record here
    // means renumbering the cases.
    return std::string("author: Test\nname: Base\nbackground: 0\n"
                       "header:\n  - enemylevel(0);\n") +
           header +
           "images: [pic, gone]\n"
           "bitmaps:\n  pic: {picture: sign, width: 64, height: 48}\n"
           "sounds:\n  beep.wav: radio\n"
           "objects:\n"
           "  - {image: 3, x: 600, y: 100, solid: true, shadow: true}\n"
           "  - {slot: 5, image: pic, x: 100, y: 100}\n"
           "  - {image: 2, x: 380, y: 280}\n" + // not solid, so it may lie on the start
           objects +
           "triggers:\n"
           "  - {x: 340, y: 240, width: 120, height: 120,\n"
           "     script: [playsound(beep.wav);, \"qitem_put(1,key);\", qitem_take(key);]}\n" +
           triggers + "spawns:\n  - {type: barney, x: 600, y: 400}\n  - {type: 13, x: 1000, y: 1000}\n" +
           spawns + "walls:\n  - {slot: 5, x: 1000, y: 0, width: 40, height: 400}\n" + walls;
}

// The base map with a second trigger of one line.
std::string TriggerWith(const std::string& line) {
    // The line goes between single quotes in a YAML list, so commas, braces and backslashes reach
    // the compiler unchanged. A case can also close the quote itself to add a second script line,
    // as "questdone;', 'ifquest(1){" does.
    return TestSource("", "", "  - {x: 0, y: 0, width: 9, height: 9, script: ['" + line + "']}\n");
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Changes the first match and leaves the text alone if there is none. A search text that no
    // longer fits the base source then shows up as a case that compiles when it should be refused.
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The default name is part of the expected messages: the refusal cases look for "map Test\base" at
// the start of the place that is blamed.
mkdata::TCompiledMap Compile(const std::string& source, const mkdata::TMapAssets& assets = TestAssets(),
                             const std::string& name = "Test\\base") {
    return mkdata::CompileMap(name, source, assets, TestArt());
}

TEST(MapCompiler, WritesEveryRecordWhereTheGameReadsIt) {
    const mkdata::TCompiledMap map = Compile(TestSource());
    const auto& bytes = map.Bytes;
    // The exact size comes first and stops the test on failure, because the offsets read below
    // would otherwise run past the end of a short file.
    ASSERT_EQ(bytes.size(), 72828u);
    EXPECT_EQ(Int32At(bytes, 0), 0);
    EXPECT_EQ(TextAt(bytes, 4), "Test");
    EXPECT_EQ(TextAt(bytes, 35), "Base");
    EXPECT_EQ(TextAt(bytes, 66), "enemylevel(0);");
    // Header lines start at 66 and are 51 bytes apart, so this is the length byte of the second
    // line.
    EXPECT_EQ(bytes[66 + 51], 0) << "an unused header line is empty";
    // Objects 1, 5 and 6 are used; 2..4 stay empty slots.
    EXPECT_EQ(bytes[ObjectAt(1)], 1);
    EXPECT_EQ(bytes[ObjectAt(1) + 1], 1);
    EXPECT_EQ(Int32At(bytes, ObjectAt(1) + 4), 600);
    EXPECT_EQ(Int32At(bytes, ObjectAt(1) + 12), 1);
    EXPECT_EQ(bytes[ObjectAt(1) + 20], 3);
    EXPECT_EQ(bytes[ObjectAt(2)], 0);
    EXPECT_EQ(bytes[ObjectAt(5)], 1);
    // Images named in the source's list are numbered from 80 in list order, so "pic" becomes 80
    // and "gone" 81.
    EXPECT_EQ(bytes[ObjectAt(5) + 20], 80) << "the first List.txt slot";
    EXPECT_EQ(bytes[ObjectAt(6) + 1], 0);
    // A trigger keeps X, Y, width and height at 4, 8, 12 and 16, and its script lines from 20 on
    // in steps of 51. The third line is therefore found two steps further, at 20 + 102.
    EXPECT_EQ(Int32At(bytes, TriggerAt(1) + 12), 120);
    EXPECT_EQ(TextAt(bytes, TriggerAt(1) + 20), "playsound(beep.wav);");
    EXPECT_EQ(TextAt(bytes, TriggerAt(1) + 20 + 2 * 51), "qitem_take(key);");
    EXPECT_EQ(bytes[SpawnAt(1) + 12], 5);
    EXPECT_EQ(bytes[SpawnAt(2) + 12], 13);
    EXPECT_EQ(bytes[WallAt(4)], 0);
    EXPECT_EQ(bytes[WallAt(5)], 1);
    // A wall keeps its box at the same offsets as a trigger, so 16 is the height, given as 400 in
    // the source.
    EXPECT_EQ(Int32At(bytes, WallAt(5) + 16), 400);
    EXPECT_EQ(map.ImageList, (std::vector<std::string>{"pic", "gone"}));
}

TEST(MapCompiler, RefusesAMapThatBreaksARule) {
    // Each case breaks one thing in an otherwise valid map, either in the source or, through
    // ChangeAssets, in the files beside it. Rule and Record state which rule must refuse it and
    // which record must be blamed, so a map refused for another reason still fails the test.
    struct Case {
        const char* Name;
        std::string Source;
        // A plain function pointer, so the lambdas in the table cannot capture anything; what they
        // change has to come in through the assets.
        void (*ChangeAssets)(mkdata::TMapAssets&);
        TMapRule Rule;
        const char* Record;
    };
    const auto none = [](mkdata::TMapAssets&) {};
    // Several cases sit just past a limit. The long header line is 10 characters of "message(a,",
    // 39 letters and 2 closing characters, 51 in all, where the field has room for 50. The object
    // at x 3560 is 64 wide and so ends at 3624. The grid object is 2 × 128 wide from x 180 and
    // ends at 436, inside the start area that begins at 370.
    const Case cases[] = {
        {"unknown key", TestSource("", "  - {image: 1, x: 600, y: 600, colour: red}\n"), none,
         TMapRule::Format, "object 7"},
        {"spawn type past 13", TestSource("", "", "", "  - {type: 14, x: 900, y: 900}\n"), none,
         TMapRule::Format, "spawn 3"},
        {"bitmap name leaving its folder", Replace(TestSource(), "  pic: {", "  ../pic: {"), none,
         TMapRule::Format, "bitmap ../pic"},
        {"sound name with a folder", Replace(TestSource(), "  beep.wav:", "  sub/beep.wav:"), none,
         TMapRule::Format, "sound sub/beep.wav"},
        {"image 79 is never found", TestSource("", "  - {image: 79, x: 600, y: 600}\n"), none,
         TMapRule::ObjectImage, "object 7"},
        {"List.txt slot without bitmap", TestSource("", "  - {image: gone, x: 600, y: 600}\n"), none,
         TMapRule::ObjectImage, "object 7"},
        {"image past the list", TestSource("", "  - {image: 82, x: 600, y: 600}\n"), none,
         TMapRule::ObjectImage, "object 7"},
        {"header line of 51 characters", TestSource("  - message(a," + std::string(39, 'a') + ");\n"), none,
         TMapRule::ScriptLines, "header"},
        {"twelve trigger lines",
         TestSource("", "",
                    "  - {x: 0, y: 0, width: 9, height: 9, script: [a;,a;,a;,a;,a;,a;,a;,a;,a;,a;,a;,a;]}\n"),
         none, TMapRule::ScriptLines, "trigger 2"},
        {"gap inside a trigger",
         TestSource("", "", "  - {x: 0, y: 0, width: 9, height: 9, script: [a;, '', b;]}\n"), none,
         TMapRule::ScriptLines, "trigger 2"},
        {"short dialog", TestSource(), [](mkdata::TMapAssets& a) { a.Dialogs["radio"].resize(17); },
         TMapRule::DialogFiles, "dialog radio"},
        {"unknown face", TestSource(), [](mkdata::TMapAssets& a) { a.Dialogs["radio"][17] = "robot"; },
         TMapRule::DialogFiles, "dialog radio"},
        {"barney without his first quest", TestSource(),
         [](mkdata::TMapAssets& a) { a.Dialogs.erase("barneyquest1"); }, TMapRule::BarneyDialogs, "dialogs"},
        {"stage without its wait dialog", TestSource(),
         [](mkdata::TMapAssets& a) { a.Dialogs["barneyquest2"] = Dialog("barney"); }, TMapRule::BarneyDialogs,
         "dialogs"},
        {"trading without raider dialogs", TestSource("  - trading;\n"), none, TMapRule::RaiderDialogs,
         "dialogs"},
        {"missing map sound",
         TestSource("", "", "  - {x: 0, y: 0, width: 9, height: 9, script: [playsound(no.wav);]}\n"), none,
         TMapRule::MapSounds, "trigger 2"},
        {"missing map sound inside a timer", TestSource("  - ontimer(5,playsound(Late.wav));\n"), none,
         TMapRule::MapSounds, "header"},
        {"quest item kept without picture",
         TestSource("", "", "  - {x: 0, y: 0, width: 9, height: 9, script: [\"qitem_put(1,badge);\"]}\n"),
         none, TMapRule::QuestItemBitmap, "trigger 2"},
        {"solid object on the start", TestSource("", "  - {image: 1, x: 350, y: 250, solid: true}\n"), none,
         TMapRule::StartArea, "object 7"},
        {"grid object reaching the start",
         TestSource("", "  - {image: 32, x: 180, y: 80, columns: 2, solid: true}\n"), none,
         TMapRule::StartArea, "object 7"},
        {"wall on the start", TestSource("", "", "", "", "  - {x: 430, y: 0, width: 10, height: 600}\n"),
         none, TMapRule::StartArea, "wall 6"},
        {"NPC on the start", TestSource("", "", "", "  - {type: drone, x: 340, y: 240}\n"), none,
         TMapRule::StartArea, "spawn 3"},
        {"object past the floor", TestSource("", "  - {image: 1, x: 3560, y: 0}\n"), none, TMapRule::OnFloor,
         "object 7"},
        {"spawn past the floor", TestSource("", "", "", "  - {type: bug, x: -2801, y: 0}\n"), none,
         TMapRule::OnFloor, "spawn 3"},
        {"missing floor image", "author: a\nname: b\nbackground: 9\n", none, TMapRule::OnFloor, "header"},
        {"six NPCs",
         TestSource("", "", "",
                    "  - {type: drone, x: 900, y: 0}\n  - {type: drone, x: 900, y: 90}\n"
                    "  - {type: raider, x: 900, y: 180}\n  - {type: drone, x: 900, y: 270}\n"
                    "  - {type: drone, x: 900, y: 360}\n"),
         none, TMapRule::FriendLimits, "spawn 7"},
        {"six allies",
         TestSource("", "", "",
                    "  - {type: swat, x: 900, y: 0}\n  - {type: turrel, x: 900, y: 90}\n"
                    "  - {type: swat, x: 900, y: 180}\n  - {type: swat, x: 900, y: 270}\n"
                    "  - {type: swat, x: 900, y: 360}\n  - {type: swat, x: 900, y: 450}\n"),
         none, TMapRule::FriendLimits, "spawn 8"},
        {"unknown command", TriggerWith("teleport(3);"), none, TMapRule::ScriptCommands, "trigger 2"},
        {"second command on a line", TriggerWith("questdone;trading;"), none, TMapRule::ScriptCommands,
         "trigger 2"},
        {"argument that is no number", TriggerWith("gold(x);"), none, TMapRule::ScriptCommands, "trigger 2"},
        {"trailing blank after a number", TriggerWith("gold(5 );"), none, TMapRule::ScriptCommands,
         "trigger 2"},
        {"no closing bracket", TriggerWith("gold(5)"), none, TMapRule::ScriptCommands, "trigger 2"},
        {"two arguments without a comma", TriggerWith("message(hello);"), none, TMapRule::ScriptCommands,
         "trigger 2"},
        {"wall past 150", TriggerWith("remove_wall(151);"), none, TMapRule::ScriptCommands, "trigger 2"},
        {"missing dialog", TriggerWith("loaddialog(nobody);"), none, TMapRule::ScriptCommands, "trigger 2"},
        {"missing script", TriggerWith("loadscript(intro);"), none, TMapRule::ScriptCommands, "trigger 2"},
        {"dialog name leaving its folder", TriggerWith("loaddialog(../radio);"), none,
         TMapRule::ScriptCommands, "trigger 2"},
        {"map name leaving the maps folder", TriggerWith("loadmap(../../x);"), none, TMapRule::ScriptCommands,
         "trigger 2"},
        {"condition past the first line", TriggerWith("questdone;', 'ifquest(1){"), none,
         TMapRule::ScriptCommands, "trigger 2"},
        {"condition that is no number", TriggerWith("ifquest(one){"), none, TMapRule::ScriptCommands,
         "trigger 2"},
        {"switch spelt with a capital", TriggerWith("lightcontrol(True,2,100);"), none,
         TMapRule::ScriptCommands, "trigger 2"},
        {"broken command inside a timer", TriggerWith("ontimer(5,gold(x));"), none, TMapRule::ScriptCommands,
         "trigger 2"},
        {"next map loaded from a header", TestSource("  - loadmap(test\\next);\n"), none,
         TMapRule::ScriptCommands, "header"},
        {"world moved from a header", TestSource("  - movecenter(10,10);\n"), none, TMapRule::ScriptCommands,
         "header"},
        {"script line after its end", TestSource(),
         [](mkdata::TMapAssets& a) {
             // An empty line ends a script, so a command after it would never run and is refused.
             a.Scripts["intro"] = {"questdone;", "", "gold(5);"};
         },
         TMapRule::ScriptCommands, "script intro"},
        {"script with a broken line", TestSource(),
         [](mkdata::TMapAssets& a) {
             // No trigger loads this script. It is refused all the same, because the scripts among
             // the assets are checked whether or not something calls them.
             a.Scripts["intro"] = {"questdone;", "setquest(two);"};
         },
         TMapRule::ScriptCommands, "script intro"},
        {"dialog follow-up script missing", TestSource(),
         [](mkdata::TMapAssets& a) { a.Dialogs["radio"][15] = "$nothing"; }, TMapRule::ScriptCommands,
         "dialog radio"},
        {"next dialog missing", TestSource(),
         [](mkdata::TMapAssets& a) { a.Dialogs["radio"][15] = "GameEnd"; }, TMapRule::ScriptCommands,
         "dialog radio"},
        {"quest picture past quest_7", TriggerWith("qitem_put(8,key);"), none, TMapRule::ScriptCommands,
         "trigger 2"},
        {"quest title past 50 characters", TestSource(),
         [](mkdata::TMapAssets& a) { a.Dialogs["barneyquest1"][12] = std::string(51, 't'); },
         TMapRule::TextLengths, "dialog barneyquest1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a new set of assets, so a change made for one cannot leak into the
        // next.
        mkdata::TMapAssets assets = TestAssets();
        c.ChangeAssets(assets);
        try {
            Compile(c.Source, assets);
            // Reached when Compile returns normally. It records the failure without throwing, so
            // the catch below does not swallow it and the loop goes on to the next case.
            ADD_FAILURE() << "compiled";
        } catch (const mkdata::EMapError& error) {
            EXPECT_EQ(error.Rule(), c.Rule) << error.what();
            const std::string message = error.what();
            // The search text runs from the map's name to ": rule ", so it pins the whole record
            // label: "object 7" cannot be satisfied by "object 70".
            EXPECT_NE(message.find("map Test\\base, " + std::string(c.Record) + ": rule "), std::string::npos)
                << message;
        }
    }
}

TEST(MapCompiler, AcceptsEveryCommandInTheFormTheGameRuns) {
    mkdata::TMapAssets assets = TestAssets();
    assets.Scripts["intro"] = {"questdone;"};
    // No trigger needs to load this script for its lines to be checked. The forms mark the edges
    // of what is accepted: a blank before a number passes, though one after it is refused above;
    // $A and 0x10 count as numbers; message splits at its first comma, so its text may hold more;
    // and loaddialog(Radio) finds "radio" in spite of the capital.
    assets.Scripts["all"] = {"exitgame;",
                             "surviving;",
                             "trading;",
                             "stopmusic;",
                             "stopsound;",
                             "questdone;",
                             "secondfloor;",
                             "pausemusic;",
                             "playmusic;",
                             "getskills;",
                             "generateshop;",
                             "nocamera;",
                             "enemiesrespawn;",
                             "movecenter(10, -20);",
                             "message(Title,Text, with a comma);",
                             "qitem_put(2,black box);",
                             "qitem_take(black box);",
                             "remove_wall(150);",
                             "setquest($A);",
                             "gold(-5);",
                             "points(0x10);",
                             "ontimer(3,message(Late,again));",
                             "survive(20,2);",
                             "loadmap(Test\\next);",
                             "loadscript(intro);",
                             "onzeroenemies(questdone);",
                             "loaddialog(Radio);",
                             "playsound(beep.wav);",
                             "fog(254);",
                             "enemylevel(3);",
                             "playerxpincrease(20);",
                             "rain(21);",
                             "lightcontrol(false,2,100);"};
    // The trading command in the script needs raider0 to raider3; without raider dialogs the
    // compiler refuses it under RaiderDialogs.
    for (int r = 0; r < 4; ++r) assets.Dialogs["raider" + std::to_string(r)] = Dialog("raider");
    assets.Dialogs["radio"][15] = "$intro";
    assets.Dialogs["barneyquest1"][15] = "radio";
    assets.Dialogs["barneyquestwait1"][15] = "gameend";
    // ifquest must stand on the first line of a trigger, which is why it is tested here and not in
    // the long script. The quotes keep YAML from reading its braces as the start and end of a map.
    EXPECT_NO_THROW(Compile(TestSource("", "",
                                       "  - {x: 0, y: 0, width: 9, height: 9, script: ['ifquest(2){', "
                                       "setquest(3);, '}']}\n"),
                            assets));
}

TEST(MapCompiler, HandMadeBitmapFillsItsListSlot) {
    mkdata::TMapAssets assets = TestAssets();
    // The same object is refused among the cases above when no bitmap stands behind the name. This
    // entry alone makes it valid, and the object gets 81, the second place in the list counted
    // from 80.
    assets.ImageBitmaps["gone"] = {32, 32, 1};
    const auto map = Compile(TestSource("", "  - {image: gone, x: 600, y: 600, solid: true}\n"), assets);
    EXPECT_EQ(map.Bytes[ObjectAt(7) + 20], 81);
}

TEST(MapCompiler, RefusesAMapNameTheSaveCannotHold) {
    // "Campaign\" is 9 characters long, so 42 more make 51, one too many. The last line of the
    // test uses 41 and lands on exactly 50, which must still pass.
    const std::string name = "Campaign\\" + std::string(42, 'n');
    try {
        Compile(TestSource(), TestAssets(), name);
        ADD_FAILURE() << "compiled";
    } catch (const mkdata::EMapError& error) {
        EXPECT_EQ(error.Rule(), TMapRule::TextLengths);
    }
    EXPECT_NO_THROW(Compile(TestSource(), TestAssets(), "Campaign\\" + std::string(41, 'n')));
}

TEST(MapCompiler, ChecksTheMapsThatFollowEachOther) {
    struct Case {
        const char* Name;
        const char* FirstHeader;
        const char* NextHeader;
        const char* Exit;
        // Empty means that the set of maps must be accepted.
        std::optional<TMapRule> Rule;
        const char* Blamed;
    };
    const Case cases[] = {
        {"fog carried into a map that sets none", "  - fog(60);\n", "", "loadmap(Test\\next);",
         TMapRule::FogReset, "map Test\\next, header"},
        {"fog switched off at the next map", "  - fog(60);\n", "  - fog(0);\n", "loadmap(Test\\next);",
         std::nullopt, ""},
        {"no fog to carry", "  - fog(0);\n", "", "loadmap(Test\\NEXT);", std::nullopt, ""},
        {"exit to a map that is not built", "", "", "loadmap(Test\\nowhere);", TMapRule::NextMap,
         "map Test\\first, trigger 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // This trigger comes after the one of the base map, so a message that blames the exit
        // names trigger 2.
        const std::string exit =
            std::string("  - {x: 0, y: 0, width: 9, height: 9, script: ['") + c.Exit + "']}\n";
        // Both maps must compile by themselves. The faults tested here lie between maps, so they
        // appear only when CheckMapSet sees the set together. The exit spelt Test\NEXT shows that
        // map names are matched without regard to case.
        const std::vector<mkdata::TCompiledMap> maps = {
            Compile(TestSource(c.FirstHeader, "", exit), TestAssets(), "Test\\first"),
            Compile(TestSource(c.NextHeader), TestAssets(), "Test\\next")};
        if (!c.Rule) {
            EXPECT_NO_THROW(mkdata::CheckMapSet(maps));
            continue;
        }
        try {
            mkdata::CheckMapSet(maps);
            ADD_FAILURE() << "accepted";
        } catch (const mkdata::EMapError& error) {
            EXPECT_EQ(error.Rule(), *c.Rule);
            EXPECT_NE(std::string(error.what()).find(c.Blamed), std::string::npos) << error.what();
        }
    }
}

TEST(MapCompiler, AQuestItemTakenOnALaterMapMustBeGivenOnSomeMap) {
    mkdata::TMapAssets assets = TestAssets();
    // An item that stays with the player needs a picture. Without this entry the map that gives
    // the badge would be refused by itself under QuestItemBitmap, before the set is ever checked.
    assets.ItemBitmaps.insert("badge");
    const auto take = Compile(TriggerWith("qitem_take(badge);"), assets, "Test\\next");
    const auto give = Compile(TriggerWith("qitem_put(3,badge);"), assets, "Test\\first");
    EXPECT_NO_THROW(mkdata::CheckMapSet({give, take}));
    try {
        // The map that takes the badge has already compiled alone, so a missing giver is found
        // here and not in Compile. The error still names the map and the trigger of the command.
        mkdata::CheckMapSet({take});
        ADD_FAILURE() << "accepted";
    } catch (const mkdata::EMapError& error) {
        EXPECT_EQ(error.Rule(), TMapRule::ScriptCommands);
        EXPECT_NE(std::string(error.what()).find("map Test\\next, trigger 2"), std::string::npos)
            << error.what();
    }
}

// The maps of the game folder, as the build wrote them.
TEST(BuiltMaps, EachMapIsAWholeFileWithItsContent) {
    struct Case {
        const char* File;
        int Background;
        std::set<int> Spawns; // every one of these types has a spawn point
    };
    // The numbers are spawn type bytes, which run from 0 to 13; the compiler refuses 14.
    const std::set<int> allTypes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const Case cases[] = {{"Campaign/aircrash.map", 0, allTypes},
                          {"Campaign/outpost.map", 1, allTypes},
                          {"Campaign/reactor.map", 2, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}},
                          {"CustomScenarious/demo.map", 6, {0, 1, 6}},
                          {"Survive/arena.map", 3, {0, 2, 3, 4, 8, 9, 13}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const auto bytes = zentest::ReadAll(kMaps / c.File);
        ASSERT_EQ(bytes.size(), 72828u);
        EXPECT_EQ(Int32At(bytes, 0), c.Background);
        EXPECT_FALSE(TextAt(bytes, 35).empty()) << "the map has a name";
        const std::set<int> types = SpawnTypes(bytes);
        // std::includes needs both ranges sorted, which std::set guarantees. It asks whether the
        // listed types are all present, so a map may have further types without failing.
        EXPECT_TRUE(std::includes(types.begin(), types.end(), c.Spawns.begin(), c.Spawns.end()));
        EXPECT_EQ(bytes[WallAt(1)], 1) << "the edge of the world";
    }
}

TEST(BuiltMaps, CrashSiteUsesEveryKindOfScenery) {
    const auto bytes = zentest::ReadAll(kMaps / "Campaign/aircrash.map");
    ASSERT_EQ(bytes.size(), 72828u);
    // One flag for each variant. They are gathered over the whole map and checked together at the
    // end, so the order and slots of the objects do not matter.
    bool shadow = false, noShadow = false, grid = false, bitmap = false, solid = false, open = false;
    for (int slot = 1; slot <= 1000; ++slot) {
        const std::size_t at = ObjectAt(slot);
        if (bytes[at] != 1) continue;
        (Int32At(bytes, at + 12) ? shadow : noShadow) = true;
        (bytes[at + 1] ? solid : open) = true;
        // The column count at offset 16 is 0 for a single picture, so anything above 0 marks a
        // grid.
        grid = grid || Int32At(bytes, at + 16) > 0;
        // Numbers from 80 on are the map's own bitmaps from List.txt; lower ones come from the
        // shared archive.
        bitmap = bitmap || bytes[at + 20] >= 80;
    }
    EXPECT_TRUE(shadow && noShadow && grid && bitmap && solid && open);
    EXPECT_EQ(bytes[WallAt(5)], 1) << "the east gate that a script opens";
    EXPECT_EQ(bytes[TriggerAt(1)], 1);
}

// Where the player can walk from the start of a map as it loads, every wall standing: a flood
// over the player's centre in steps of kStep pixels, a step taken where the player's box
// (370..432 x 270..330 about the centre 400, 300) overlaps no wall and no solid object. The box
// is taken kSlack pixels smaller on every side, so whatever the player can reach in the game
// the flood reaches too; the friendly characters, who also stop him, are left out for the same
// reason. The game's steps are a few pixels long, shorter than any wall or object is thick.
class TReachFromStart {
public:
    // The whole answer is worked out here: obstacles are marked first, then the flood fills
    // reached_. Neither the map nor the art is kept, so changing the map afterwards has no effect
    // and another state of the walls needs another object.
    TReachFromStart(const TMapFile& map, const mkdata::TMapArt& art) : reached_(kCells * kCells, false) {
        std::vector<bool> blocked(kCells * kCells, false);
        for (const TBox& box : Obstacles(map, art)) Block(box, blocked);
        Flood(blocked);
    }

    // Whether the player's box can come to touch a box of this size at a spawn point.
    bool Touches(int x, int y, int width, int height) const {
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                if (!reached_[Index(i, j)]) continue;
                // Each reached cell is turned back into the player's centre, and his full box,
                // without the slack, is tested against the target. For a 64 × 64 box at (600, 400)
                // the centre must lie between x 568 and 694 and between y 370 and 494. Edges that
                // merely meet do not count.
                const int px = kLeft + i * kStep, py = kTop + j * kStep;
                if (px - kBoxLeft < x + width && px + kBoxRight > x && py - kBoxTop < y + height &&
                    py + kBoxBottom > y)
                    return true;
            }
        return false;
    }

private:
    struct TBox {
        int Left, Top, Right, Bottom;
    };
    static constexpr int kStep = 4, kSlack = 2;
    // The cells run from -3000 in steps of 4, so 1700 of them end just short of 3800. The flood
    // stops at this border, so a map that reaches further needs a larger grid.
    static constexpr int kLeft = -3000, kTop = -3000, kCells = 1700; // map -3000..3800
    static constexpr int kBoxLeft = 30, kBoxRight = 32, kBoxTop = 30, kBoxBottom = 30;

    static std::size_t Index(int i, int j) { return std::size_t(i) + std::size_t(j) * kCells; }

    // Every wall, and every solid object with the box the game gives it: a grid object is
    // (pattern count - columns) patterns high.
    static std::vector<TBox> Obstacles(const TMapFile& map, const mkdata::TMapArt& art) {
        std::vector<TBox> boxes;
        for (const TWallRec& wall : map.Walls)
            if (wall.Active != 0)
                boxes.push_back({wall.X, wall.Y, wall.X + wall.Width, wall.Y + wall.Height});
        for (const TMapObjectRec& object : map.MapObjectDefs) {
            // Objects that are not solid do not stop the player and are left out, as are unused
            // slots.
            if (object.Active != 1 || object.Solid == 0) continue;
            const std::optional<mkdata::TImageSize> size = art.ObjectImage(object.ImageIndex);
            if (!size) continue; // a map bitmap: the hull, whose box the check leaves open
            // For a grid, width and height follow different rules. Six patterns in 2 columns give
            // a box 2 patterns wide and 6 - 2 = 4 high, though they fill 3 rows; four patterns in
            // 2 columns give 2 high, the same as their rows.
            const int width = object.Columns == 0 ? size->Width : object.Columns * size->Width;
            const int height =
                object.Columns == 0 ? size->Height : (size->Patterns - object.Columns) * size->Height;
            boxes.push_back({object.X, object.Y, object.X + width, object.Y + height});
        }
        return boxes;
    }

    static void Block(const TBox& box, std::vector<bool>& blocked) {
        // Instead of moving the player's box about, the obstacle is grown by that box and then
        // tested against his centre alone. A wall from x 1000 to 1040 gives left = 1000 - 32 + 2 =
        // 970 and right = 1040 + 30 - 2 = 1068. The right extent goes on the left side and the
        // other way round, because it is his right edge that meets the wall's left one. Even a
        // very thin wall blocks a band 58 pixels wide, so a step of 4 cannot jump it.
        const int left = box.Left - kBoxRight + kSlack, right = box.Right + kBoxLeft - kSlack;
        const int top = box.Top - kBoxBottom + kSlack, bottom = box.Bottom + kBoxTop - kSlack;
        // Starting from the obstacle's own first cell saves a walk over the whole grid. The index
        // is held at 0 or more for obstacles that begin outside the grid, and the loop conditions
        // stop at its far end.
        for (int j = std::max(0, (top - kTop) / kStep); j < kCells && kTop + j * kStep < bottom; ++j)
            for (int i = std::max(0, (left - kLeft) / kStep); i < kCells && kLeft + i * kStep < right; ++i) {
                const int x = kLeft + i * kStep, y = kTop + j * kStep;
                // The division above rounds down, so the first cell can lie on or before the edge:
                // 970 gives cell 992, which is x 968. This test drops it, and x 972 is the first
                // cell blocked.
                if (x > left && y > top) blocked[Index(i, j)] = true;
            }
    }

    void Flood(const std::vector<bool>& blocked) {
        std::queue<std::pair<int, int>> open;
        // The start (400, 300) falls exactly on cell (850, 825). A different kStep or kLeft should
        // keep it on a cell, or the flood starts beside the true point.
        const int si = (400 - kLeft) / kStep, sj = (300 - kTop) / kStep;
        reached_[Index(si, sj)] = true;
        open.push({si, sj});
        while (!open.empty()) {
            const auto [i, j] = open.front();
            open.pop();
            // Steps go to the four straight neighbours only, so the flood cannot slip diagonally
            // between two obstacles that meet at a corner.
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= kCells || nj >= kCells) continue;
                const std::size_t n = Index(ni, nj);
                if (blocked[n] || reached_[n]) continue;
                // A cell is marked when it is queued and not when it is taken out, so it enters
                // the queue once and the loop ends.
                reached_[n] = true;
                open.push({ni, nj});
            }
        }
    }

    std::vector<bool> reached_;
};

// The heavy kinds wait behind walls that the story opens: with every wall of the first map
// standing, as at its load, the player cannot walk from the start to any of their spawns.
TEST(BuiltMaps, TheHeavyKindsOfTheFirstMapAreWalledOffFromTheStart) {
    const auto bytes = zentest::ReadAll(kMaps / "Campaign/aircrash.map");
    ASSERT_EQ(bytes.size(), 72828u);
    // Here the map is read with ReadMapFile and not by offsets, because the reach check needs all
    // walls and objects as records.
    plat::TRecordReader reader(plat::TBytes(bytes.begin(), bytes.end()));
    TMapFile map;
    ReadMapFile(reader, map);
    const mkdata::TMapArt art = mkdata::ArchiveArt(ZEN_GAME_DIR);
    const TReachFromStart reach(map, art);
    TMapFile opened = map;
    // Only the copy changes, so reach still describes the map with all its walls standing.
    opened.Walls[5].Active = 0; // Barney's gate script: remove_wall(5);
    const TReachFromStart reachOpened(opened, art);
    const std::set<std::string> heavy = {"brut", "slith", "skardg", "bull", "lyagush"};
    int walledOff = 0, pastTheGate = 0;
    for (const TSpawnRec& spawn : map.SpawnPoints) {
        if (spawn.Active != 1) continue;
        // The type byte of the spawn picks its name from the compiler's table of kinds, so the set
        // above can be written in names.
        const std::string& kind = mkdata::SpawnKinds()[spawn.SpawnType];
        if (heavy.count(kind) == 0) continue;
        EXPECT_FALSE(reach.Touches(spawn.X, spawn.Y, 64, 64))
            << "a " << kind << " at " << spawn.X << "," << spawn.Y << " is in reach of the start";
        ++walledOff;
        // The bool adds 0 or 1, which counts the heavy spawns that come into reach once the gate
        // is gone.
        pastTheGate += reachOpened.Touches(spawn.X, spawn.Y, 64, 64);
    }
    // Without a least number, a map with no heavy spawns would pass the loop without a single
    // check.
    EXPECT_GE(walledOff, 5) << "every heavy kind waits on the map";
    EXPECT_GT(pastTheGate, 0) << "the open gate leads to them";
    // A check on the flood itself: if it were stuck at the start, nothing would be in reach and
    // the loop above would pass for the wrong reason.
    EXPECT_TRUE(reach.Touches(800, -500, 600, 500))
        << "the wreck, where the story sends the player first, is in reach";
}

// of the game's 33 commands between them.
TEST(BuiltMaps, TheCampaignUsesEveryCommand) {
    std::set<std::string> used;
    // Records the command of one script line together with the character that ends its name, ";"
    // or "(". For "ontimer(5,gold(5));" it records "ontimer(", cuts the line down to "gold(5));"
    // and goes round again to record "gold(". The line is taken by value because it is shortened
    // on the way.
    const auto take = [&](std::string line) {
        for (;;) {
            const std::size_t end = line.find_first_of(";(");
            // Empty lines and a lone "}" contain neither character and are dropped here.
            if (end == std::string::npos) return;
            std::string name = line.substr(0, end + 1);
            // Commands may be written in either case, so names are lowered before they are
            // compared. The parameter is unsigned char because std::tolower is undefined for
            // negative values, which a plain char can hold.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            used.insert(name);
            if (name != "ontimer(" && name != "onzeroenemies(") return;
            // The kept command follows the seconds, or is the whole argument.
            line = line.substr(end + 1);
            // Cuts away the seconds up to the first comma. If there were no comma, npos + 1 would
            // wrap to 0 and leave the line whole.
            if (name == "ontimer(") line = line.substr(line.find(',') + 1);
        }
    };
    for (const char* map : {"aircrash", "outpost", "reactor"}) {
        SCOPED_TRACE(map);
        const auto bytes = zentest::ReadAll(kMaps / "Campaign" / (std::string(map) + ".map"));
        ASSERT_EQ(bytes.size(), 72828u);
        // The 11 header lines are read first. Unused ones have length 0 and come back as empty
        // text, which take ignores.
        for (int line = 0; line < 11; ++line) take(TextAt(bytes, 66 + 51 * std::size_t(line)));
        for (int trigger = 1; trigger <= 50; ++trigger) {
            if (bytes[TriggerAt(trigger)] != 1) continue;
            for (int line = 0; line < 11; ++line)
                take(TextAt(bytes, TriggerAt(trigger) + 20 + 51 * std::size_t(line)));
        }
        const fs::path scripts = kMaps / "Campaign" / map / "Scripts";
        // A map without scripts of its own has no such folder, and iterating over a missing one
        // would throw.
        if (!fs::is_directory(scripts)) continue;
        for (const auto& file : fs::directory_iterator(scripts)) {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);) take(line);
        }
    }
    // The names keep their ending, which separates commands with arguments from those without.
    // Names found beyond this list, such as "ifquest(", do no harm, since the loop only asks
    // whether each listed one was seen.
    for (const char* command :
         {"exitgame;",         "surviving;",   "trading;",        "stopmusic;",  "stopsound;",
          "questdone;",        "secondfloor;", "pausemusic;",     "playmusic;",  "getskills;",
          "generateshop;",     "nocamera;",    "enemiesrespawn;", "movecenter(", "message(",
          "qitem_put(",        "qitem_take(",  "remove_wall(",    "setquest(",   "gold(",
          "points(",           "ontimer(",     "survive(",        "loadmap(",    "loadscript(",
          "onzeroenemies(",    "loaddialog(",  "playsound(",      "fog(",        "enemylevel(",
          "playerxpincrease(", "rain(",        "lightcontrol("})
        EXPECT_TRUE(used.contains(command)) << command;
}

TEST(BuiltMaps, ListedBitmapsAre24BitWithBlackForTransparent) {
    const fs::path images = kMaps / "Campaign" / "aircrash" / "Images";
    std::ifstream list(images / "List.txt");
    int count = 0;
    // If the list cannot be opened the loop never runs; the count checked at the end turns that
    // into a failure.
    for (std::string line; std::getline(list, line); ++count) {
        // std::getline leaves the carriage return of a Windows line ending in place, and it would
        // become part of the file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        SCOPED_TRACE(line);
        const auto bytes = zentest::ReadAll(images / (line + ".bmp"));
        // 54 bytes are the 14-byte file header and the 40-byte info header of a bitmap. A file no
        // longer than that has no pixels, and the depth at offset 28 could not be relied on.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[28], 24) << "bits per pixel";
        plat::TBitmap bitmap;
        ASSERT_TRUE(plat::DecodeBitmap(bytes, bitmap));
        EXPECT_LE(bitmap.Width, 256);
        EXPECT_LE(bitmap.Height, 256);
        // The mask drops the top byte, so black is recognised whatever alpha the decoder sets.
        // There must be some black for the see-through border, but not so much that the picture is
        // all black.
        const auto black = std::count_if(bitmap.Pixels.begin(), bitmap.Pixels.end(),
                                         [](plat::TColor c) { return (c & 0xFFFFFF) == 0; });
        EXPECT_GT(black, 0) << "no transparent border";
        EXPECT_LT(black, std::ptrdiff_t(bitmap.Pixels.size())) << "nothing drawn";
    }
    EXPECT_GE(count, 2);
}

TEST(BuiltMaps, MapSoundsOpenAsStreams) {
    const fs::path sound = kMaps / "Campaign" / "aircrash" / "sounds" / "radio.wav";
    SF_INFO info{};
    SNDFILE* file = sf_open(sound.c_str(), SFM_READ, &info);
    // With a null handle sf_strerror reports why the last open failed. The test ends here in that
    // case, so there is no handle left to close.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_GT(info.frames, info.samplerate) << "longer than a second";
    // One short for each frame is enough because the sound must be mono.
    std::vector<short> samples(std::size_t(info.frames));
    EXPECT_EQ(sf_read_short(file, samples.data(), info.frames), info.frames);
    sf_close(file);
    // The peak must pass 8000 of a possible 32767, about a quarter of full scale, so a silent or
    // very faint file fails.
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 8000);
}

TEST(BuiltMaps, FoldersTheGameWritesIntoExist) {
    for (const char* folder : {"Save", "Maps/Survive/Records", "Maps/CustomScenarious"}) {
        EXPECT_TRUE(fs::is_directory(fs::path(ZEN_GAME_DIR) / folder)) << folder;
    }
    // Start-up only checks that the support file exists; it must never be a program.
    const auto dll = zentest::ReadAll(fs::path(ZEN_GAME_DIR) / "System" / "PDrawEx.dll");
    // The length is asserted before the two bytes are looked at. "MZ" is the signature at the
    // start of a Windows executable or library.
    ASSERT_GE(dll.size(), 2u);
    EXPECT_FALSE(dll[0] == 'M' && dll[1] == 'Z');
}

} // namespace

namespace {

// A content folder of its own beside a copy of the built archives, for builds in a test.
class MapsBuildTest : public ::testing::Test {
protected:
    // BuildMaps works on this folder instead of the real game folder. GraphMain.pak holds the Bg
    // floors and MapObjects.pak the numbered scenery. The Data folder is made first because
    // copy_file does not create missing folders.
    void SetUp() override {
        fs::create_directories(game_ / "Data");
        for (const char* archive : {"GraphMain.pak", "MapObjects.pak"}) {
            fs::copy_file(fs::path(ZEN_GAME_DIR) / "Data" / archive, game_ / "Data" / archive);
        }
    }

    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((content_ / relative).parent_path());
        // Binary mode keeps "\r\n" as written on every platform. The stream is a temporary that
        // closes at the end of the statement, so the file is complete before a build reads it.
        std::ofstream(content_ / relative, std::ios::binary) << text;
    }

    // Declared first because members are initialised in this order and the two paths below are
    // built from its folder.
    const zentest::TScratchFolder root_;
    const fs::path content_ = root_.Folder() / "content";
    const fs::path game_ = root_.Folder() / "game";
};

TEST_F(MapsBuildTest, SameSourcesGiveTheSameBytes) {
    // Builds from the real content into the scratch folder, so the comparison is between a fresh
    // build and the maps already in the game folder.
    mkdata::BuildMaps({game_, ZEN_CONTENT_DIR});
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kMaps)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), kMaps);
        EXPECT_EQ(zentest::ReadAll(game_ / "Maps" / relative), zentest::ReadAll(entry.path())) << relative;
        ++files;
    }
    // Guards against a loop that compared nothing, or next to nothing, and therefore found no
    // difference.
    EXPECT_GT(files, 5);
}

TEST_F(MapsBuildTest, HandMadeFilesCountAndAreCopied) {
    const std::string map =
        "author: a\nname: b\nbackground: 0\nsounds: {made.wav: alarm}\n"
        "triggers:\n  - {x: 0, y: 0, width: 9, height: 9, script: [playsound(Hand.wav);]}\n";
    // The script asks for Hand.wav while the file is hand.wav, so the compiler has to find
    // hand-made sounds without regard to case.
    Write("maps/Test/one.yaml", map);
    // Four bytes are enough, because the build counts this file by its name and copies it.
    Write("maps/Test/one/Sounds/hand.wav", "RIFF");
    Write("maps/CustomScenarious/demo.txt", "scen\\mapintro\r\n");
    mkdata::BuildMaps({game_, content_});
    EXPECT_EQ(fs::file_size(game_ / "Maps" / "Test" / "one.map"), 72828u);
    // The made sound joins the hand-made folder instead of a second one differing in case.
    EXPECT_TRUE(fs::exists(game_ / "Maps" / "Test" / "one" / "Sounds" / "hand.wav"));
    EXPECT_TRUE(fs::exists(game_ / "Maps" / "Test" / "one" / "Sounds" / "made.wav"));
    // Tells something only on a file system that separates upper and lower case, where "Sounds"
    // and "sounds" could both exist.
    EXPECT_FALSE(fs::exists(game_ / "Maps" / "Test" / "one" / "sounds"));
    // This text belongs to no map source, so it must be copied for itself.
    EXPECT_TRUE(fs::exists(game_ / "Maps" / "CustomScenarious" / "demo.txt"));
    EXPECT_FALSE(fs::exists(game_ / "Maps" / "README.md"));
}

TEST_F(MapsBuildTest, RefusesAContentFolderWithABrokenMap) {
    Write("maps/Test/one.yaml",
          "author: a\nname: b\nbackground: 0\n"
          "triggers:\n  - {x: 0, y: 0, width: 9, height: 9, script: [playsound(gone.wav);]}\n");
    try {
        mkdata::BuildMaps({game_, content_});
        ADD_FAILURE() << "built";
    } catch (const mkdata::EMapError& error) {
        EXPECT_EQ(error.Rule(), TMapRule::MapSounds);
        // The map's name comes from its place under maps, with the folder set off by a backslash.
        // The trigger is number 1 here because this source does not start from the base map of the
        // compiler tests.
        EXPECT_NE(std::string(error.what()).find("map Test\\one, trigger 1"), std::string::npos)
            << error.what();
    }
}

} // namespace
