/*
 * Drives a TConsole tick by tick with made-up key states, then checks its public fields, and
 * separately draws its panel and reads back pixels. The key tests go through Hold, which sets the
 * keys and runs the ticks. A key acts on its second tick, so the helpers hold for two ticks and
 * then release. The drawing tests skip the keys: they set the fields directly, render one scene on
 * white and find texts by their black pixels. The command list, the handler table and the global
 * Console outlive a single test, so tests that change them restore them or rely on repeated
 * registration being harmless.
 */
#include "console/Console.h"

#include "console/Commands.h"
#include "platform/input/PowerInput.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/ScanCodes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zentest::scancodes;

// The fixture for key tests. One console lives through a whole test, so its height, input line and
// key count carry over from one Hold to the next. The expected numbers depend on the exact ticks
// run before them.
class ConsoleKeys : public ::testing::Test {
protected:
    // Holds exactly these keys for `ticks` ticks, one console tick each.
    void Hold(std::initializer_list<int> codes, int ticks) {
        // Starting from no keys makes each call replace the held set instead of adding to it.
        // Without this, a key from an earlier Hold would stay down and could win over the new one.
        input.Keys = {};
        for (int code : codes) input.Keys[static_cast<std::size_t>(code)] = true;
        for (int i = 0; i < ticks; ++i) console.ProcessInput(input, "`");
    }
    // Ticks still run with no key down, so the key count ends but a slide in progress goes on. One
    // release after opening therefore also moves the panel by a step.
    void Release(int ticks = 1) { Hold({}, ticks); }
    // A press of the toggle key and its release.
    void Toggle() {
        // Two ticks are the shortest hold that acts. The release after them ends the count, so the
        // next press starts from its first tick again.
        Hold({kScanGrave}, 2);
        Release();
    }
    // Keys given together go down and up on the same ticks, which is how a shift key is combined
    // with another key.
    void Press(std::initializer_list<int> codes) {
        Hold(codes, 2);
        Release();
    }

    plat::TPowerInput input;
    // No font is given because the tests on this fixture never draw.
    TConsole console{nullptr};
};

TEST_F(ConsoleKeys, StartsClosedWithTheBannerLine) {
    EXPECT_FALSE(console.Opened);
    EXPECT_FALSE(console.Visible);
    EXPECT_EQ(console.Height, 0);
    EXPECT_EQ(console.Alpha, 200);
    EXPECT_EQ(console.RepeatDelay, 20);
    ASSERT_EQ(console.Lines.Count(), 1);
    EXPECT_EQ(console.Lines[0], "Tolv SPRITE ENGINE V 1.0");
}

// The first character comes on tick 2 and the next after RepeatDelay + 1 = 21 more ticks, on 23
// and then 44. Each pair of cases brackets such a step: 22 ticks still give "a", 23 give "aa".
TEST_F(ConsoleKeys, AHeldKeyTypesOnItsSecondTickThenEveryTwentyOneTicks) {
    Toggle();
    const struct {
        int ticksHeld;
        std::string typed;
    } cases[] = {{1, ""}, {2, "a"}, {22, "a"}, {23, "aa"}, {43, "aa"}, {44, "aaa"}};
    for (const auto& c : cases) {
        console.Input.clear();
        Release();
        Hold({kScanA}, c.ticksHeld);
        EXPECT_EQ(console.Input, c.typed) << c.ticksHeld << " ticks";
    }
    // The count does not survive a release. One tick of A followed by five empty ticks never
    // reaches the second tick that types.
    console.Input.clear();
    Hold({kScanA}, 1);
    Release(5);
    EXPECT_EQ(console.Input, "") << "a key released after one tick types nothing";
}

TEST_F(ConsoleKeys, TheToggleKeyActsOncePerPressAndNeverTypes) {
    Hold({kScanGrave}, 1);
    EXPECT_FALSE(console.Opened) << "a key acts on its second tick";
    // Together with the tick before, the key is held for 67 ticks. If it repeated as a letter
    // does, it would act on ticks 2, 23, 44 and 65. Four toggles would leave the console closed,
    // so an open one shows that it acted once.
    Hold({kScanGrave}, 66);
    EXPECT_TRUE(console.Opened);
    EXPECT_EQ(console.Input, "");
    Release();
    Hold({kScanGrave}, 2);
    EXPECT_FALSE(console.Opened);
}

// Thirty ticks cover both the first action on tick 2 and a repeat on tick 23, and neither types
// while the console is closed.
TEST_F(ConsoleKeys, ClosedConsoleTypesNothing) {
    Hold({kScanA}, 30);
    EXPECT_EQ(console.Input, "");
}

// The slide starts on the very tick the toggle acts, so two ticks of holding give 10 pixels, not
// 20. Full height takes 30 sliding ticks, which is 31 ticks of holding, and after that the height
// stays at 300.
TEST_F(ConsoleKeys, ThePanelSlidesTenPixelsATickOrAtOnceWithFastOpen) {
    Hold({kScanGrave}, 2);
    EXPECT_EQ(console.Height, 10);
    EXPECT_TRUE(console.Visible);
    Hold({kScanGrave}, 28);
    EXPECT_EQ(console.Height, 290);
    Hold({kScanGrave}, 1);
    EXPECT_EQ(console.Height, 300) << "30 ticks to open fully";
    Hold({kScanGrave}, 5);
    EXPECT_EQ(console.Height, 300);
    Release();
    // The first tick only starts the count and leaves the height at 300. The second reverses the
    // direction and already moves the panel to 290.
    Hold({kScanGrave}, 2);
    EXPECT_EQ(console.Height, 290) << "the toggle reverses the slide";
    Release(28);
    EXPECT_EQ(console.Height, 10);
    // Visible stays true while the panel slides shut and turns false when the height reaches 0, so
    // the closing movement can still be drawn.
    Release();
    EXPECT_EQ(console.Height, 0);
    EXPECT_FALSE(console.Visible);

    // Set while the panel is fully closed. The toggle then takes a step of 300, the whole height,
    // so opening and closing each finish on the tick that acts.
    console.FastOpen = true;
    Hold({kScanGrave}, 2);
    EXPECT_EQ(console.Height, 300);
    EXPECT_EQ(console.SlideStep, 300);
    Release();
    Hold({kScanGrave}, 2);
    EXPECT_EQ(console.Height, 0) << "and closes at once";
    EXPECT_FALSE(console.Visible);
}

// A change of the counted key starts its count again, without a release between.
TEST_F(ConsoleKeys, AnotherKeyStartsItsOwnCount) {
    Toggle();
    Hold({kScanA}, 2);
    EXPECT_EQ(console.Input, "a");
    Hold({kScanB}, 1);
    EXPECT_EQ(console.Input, "a") << "the first tick of B";
    Hold({kScanB}, 1);
    EXPECT_EQ(console.Input, "ab");
    // With both down, B remains the counted key because its code is higher. These are its third
    // and fourth ticks, too early for a repeat, and A gets no count of its own.
    Hold({kScanA, kScanB}, 2);
    EXPECT_EQ(console.Input, "ab") << "A under B, the higher code, changes nothing";
}

// Toggling leaves the height at 10 and the release brings it to 20. From there each tick adds 10,
// except the one where Backspace acts. The input line is empty here, so the key ends the tick even
// with nothing to remove.
TEST_F(ConsoleKeys, AnEditingKeyPausesTheSlideForOneTick) {
    Hold({kScanGrave}, 2);
    Release();
    EXPECT_EQ(console.Height, 20);
    Hold({kScanBackspace}, 1);
    EXPECT_EQ(console.Height, 30);
    Hold({kScanBackspace}, 1);
    EXPECT_EQ(console.Height, 30) << "Backspace acted: the tick ended before the slide";
    Hold({kScanA}, 1);
    EXPECT_EQ(console.Height, 40);
    Hold({kScanA}, 1);
    EXPECT_EQ(console.Height, 50) << "a typed letter lets the slide go on";
}

// Of several keys held, the highest code that is not ignored is typed. Shift with 1 shows why
// ignored keys must drop out first: Left Shift has code 42 and 1 has code 2, so Shift would
// otherwise win and nothing would be typed. A key with a long name types that name, in lower case
// without Shift and as named with it.
TEST_F(ConsoleKeys, TypedCharactersFollowShiftAndTheKeypad) {
    const struct {
        const char* name;
        std::initializer_list<int> keys;
        std::string typed;
    } cases[] = {
        {"Z", {kScanZ}, "z"},
        {"Left Shift Z", {kScanLeftShift, kScanZ}, "Z"},
        {"1", {kScan1}, "1"},
        {"Left Shift 1", {kScanLeftShift, kScan1}, "!"},
        {"Right Shift /", {kScanRightShift, kScanSlash}, "?"},
        {"Left Shift -", {kScanLeftShift, kScanMinus}, "_"},
        {"num5", {kScanNum5}, "5"},
        {"Left Shift num5", {kScanLeftShift, kScanNum5}, "5"},
        {"Num /, a long name", {kScanNumSlash}, "num /"},
        {"Left Shift Num /", {kScanLeftShift, kScanNumSlash}, "Num /"},
        {"Space", {kScanSpace}, " "},
        {"A and Z, the highest scan code wins", {kScanA, kScanZ}, "z"},
        {"Escape is ignored, A types", {kScanEscape, kScanA}, "a"},
        {"F5 is ignored", {kScanF5}, ""},
        {"Left Shift alone", {kScanLeftShift}, ""},
    };
    // The console must be open first, since a closed one types nothing. It stays open for the
    // whole table.
    Toggle();
    for (const auto& c : cases) {
        console.Input.clear();
        Press(c.keys);
        EXPECT_EQ(console.Input, c.typed) << c.name;
    }
}

// Modifiers, movement and system keys type nothing, not even their names; any other key
// with a long name types it, in lower case.
TEST_F(ConsoleKeys, IgnoredKeysTypeNothingAndOtherLongNamesTypeThemselves) {
    struct Case {
        const char* Name;
        int Key;
        const char* Typed;
    };
    // Each key is pressed alone, so nothing else can supply a character. Neighbouring codes mark
    // the edges of the ignored set: 184 is silent but 185 types its name, and 220 is silent but
    // 221 types.
    const Case cases[] = {
        {"Escape", 1, ""},
        {"Left Ctrl", 29, ""},
        {"Left Shift", 42, ""},
        {"Right Shift", 54, ""},
        {"Left Alt", 56, ""},
        {"Caps Lock", 58, ""},
        {"F1", 59, ""},
        {"F2", 60, ""},
        {"F3", 61, ""},
        {"F4", 62, ""},
        {"F6", 64, ""},
        {"F7", 65, ""},
        {"F8", 66, ""},
        {"F9", 67, ""},
        {"F10", 68, ""},
        {"Num Lock", 69, ""},
        {"Scroll Lock", 70, ""},
        {"F11", 87, ""},
        {"F12", 88, ""},
        {"num Enter, named in another case", 156, ""},
        {"Right Ctrl", 157, ""},
        {"Print Screen", 183, ""},
        {"#184, the right Alt", 184, ""},
        {"Pause", 197, ""},
        {"Home", 199, ""},
        {"Arrow Left", 203, ""},
        {"Arrow Right", 205, ""},
        {"Arrow Down", 208, ""},
        {"Insert", 210, ""},
        {"Delete", 211, ""},
        {"Left Windows key", 219, ""},
        {"Right Windows key", 220, ""},
        {"AppMenu key types its name", 221, "appmenu key"},
        {"#84 types its name", 84, "#84"},
        {"#185, beside the right Alt", 185, "#185"},
        {"Q types itself", kScanQ, "q"},
    };
    Toggle();
    for (const Case& c : cases) {
        console.Input.clear();
        Press({c.Key});
        EXPECT_EQ(console.Input, c.Typed) << c.Name;
    }
}

// With a shift key down the signs and digits give their shifted characters; the keypad
// types the same with or without it; the key of code 40 and the toggle key have no shifted form.
TEST_F(ConsoleKeys, EveryKeyOfTheShiftTableAndTheKeypad) {
    struct Case {
        int Key;
        bool Shift;
        const char* Typed;
    };
    // The expected "\xB4" is a single byte. Written as a UTF-8 character it would be two bytes and
    // would not equal what the console types. Code 40 gives it with and without Shift, and keypad
    // codes such as 83 also appear in both states with one result.
    const Case cases[] = {
        {2, true, "!"},   {3, true, "@"},   {4, true, "#"},      {5, true, "$"},   {6, true, "%"},
        {7, true, "^"},   {8, true, "&"},   {9, true, "*"},      {10, true, "("},  {11, true, ")"},
        {12, true, "_"},  {13, true, "+"},  {43, true, "|"},     {26, true, "{"},  {27, true, "}"},
        {39, true, ":"},  {51, true, "<"},  {52, true, ">"},     {53, true, "?"},  {40, true, "\xB4"},
        {10, false, "9"}, {13, false, "="}, {43, false, "\\"},   {26, false, "["}, {39, false, ";"},
        {51, false, ","}, {52, false, "."}, {40, false, "\xB4"}, {55, true, "*"},  {74, false, "-"},
        {74, true, "-"},  {78, false, "+"}, {78, true, "+"},     {83, false, ","}, {83, true, ","},
        {82, false, "0"}, {82, true, "0"},  {79, false, "1"},    {79, true, "1"},  {73, false, "9"},
        {73, true, "9"},  {71, true, "7"},
    };
    Toggle();
    for (const Case& c : cases) {
        console.Input.clear();
        // Shift is held for both ticks of the key, because the character is chosen on the tick
        // that acts.
        if (c.Shift)
            Press({kScanLeftShift, c.Key});
        else
            Press({c.Key});
        EXPECT_EQ(console.Input, c.Typed) << "code " << c.Key << (c.Shift ? " with shift" : "");
    }
}

// Enter on an empty line leaves everything alone, so the count of 1 is still the banner. On a
// non-empty line it remembers the text, runs or echoes it, empties the input and returns the
// scroll to 0.
TEST_F(ConsoleKeys, EnterEchoesAnUnknownLineAndArrowUpBringsItBack) {
    Toggle();
    Press({kScanEnter});
    EXPECT_EQ(console.Lines.Count(), 1) << "Enter on an empty input does nothing";
    EXPECT_EQ(console.LastCommand, "");

    // The line is assigned directly, which spares a press per letter. The editing keys work on the
    // field whatever filled it.
    console.Input = "hello world";
    console.Scroll = -45;
    Press({kScanEnter});
    EXPECT_EQ(console.Lines.Count(), 2);
    EXPECT_EQ(console.Lines[1], "hello world");
    EXPECT_EQ(console.Input, "");
    EXPECT_EQ(console.LastCommand, "hello world");
    EXPECT_EQ(console.Scroll, 0);

    Press({kScanArrowUp});
    EXPECT_EQ(console.Input, "hello world");
}

TEST_F(ConsoleKeys, BackspaceRemovesTheLastCharacter) {
    Toggle();
    console.Input = "ab";
    Press({kScanBackspace});
    EXPECT_EQ(console.Input, "a");
    // On an empty line Backspace must leave the line empty rather than try to remove a character.
    console.Input.clear();
    Press({kScanBackspace});
    EXPECT_EQ(console.Input, "");
}

// Each press changes the scroll by 15, one text row. Page Up subtracts: 0, then -15, then -30, and
// a negative scroll draws the lines lower.
TEST_F(ConsoleKeys, PageUpMovesTheLinesDownAndEndPutsThemBack) {
    Toggle();
    Press({kScanPageUp});
    Press({kScanPageUp});
    EXPECT_EQ(console.Scroll, -30);
    Press({kScanEnd});
    EXPECT_EQ(console.Scroll, 0);
}

// The editing keys change only the scroll or the input line, with no limits on the scroll.
TEST_F(ConsoleKeys, EachEditingKeyChangesTheScrollOrTheInputLine) {
    struct Case {
        const char* Name;
        int Key;
        int Scroll;
        const char* Input;
        const char* Last;
        int ScrollAfter;
        const char* InputAfter;
    };
    // Page Up goes from -300 to -315 although the console holds just the banner, so nothing clamps
    // the value. Arrow Up overwrites the line even with an empty last command, which turns "ab"
    // into "". Enter on an empty line keeps -30, unlike Enter on a filled one.
    const Case cases[] = {
        {"Page Down from 0", kScanPageDown, 0, "ab", "x", 15, "ab"},
        {"Page Down from -30", kScanPageDown, -30, "ab", "x", -15, "ab"},
        {"Page Up far down", kScanPageUp, -300, "ab", "x", -315, "ab"},
        {"End from above", kScanEnd, 45, "ab", "x", 0, "ab"},
        {"Space", kScanSpace, 15, "ab", "x", 15, "ab "},
        {"Arrow Up without a last command", kScanArrowUp, 15, "ab", "", 15, ""},
        {"Arrow Up", kScanArrowUp, 15, "ab", "gm_fog", 15, "gm_fog"},
        {"Backspace on one character", kScanBackspace, 15, "a", "x", 15, ""},
        {"Tab on an empty line", kScanTab, 15, "", "x", 15, ""},
        {"Enter on an empty line keeps the scroll", kScanEnter, -30, "", "x", -30, ""},
    };
    Toggle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        console.Scroll = c.Scroll;
        console.Input = c.Input;
        console.LastCommand = c.Last;
        // Counted before the press, so the comparison afterwards shows that the key added no
        // message line, whatever the console held already.
        const int lines = console.Lines.Count();
        Press({c.Key});
        EXPECT_EQ(console.Scroll, c.ScrollAfter);
        EXPECT_EQ(console.Input, c.InputAfter);
        EXPECT_EQ(console.LastCommand, c.Last);
        EXPECT_EQ(console.Lines.Count(), lines);
    }
}

// Matching is by prefix and by exact case: "gm_s" finds gm_scale and gm_scalespeed but not
// gm_autoscale, and "GM_S" finds nothing. A single match replaces the input and adds a blank,
// ready for an argument. Several matches are listed in registration order and leave the input as
// typed.
TEST_F(ConsoleKeys, TabListsEveryMatchAndCompletesASingleOne) {
    const struct {
        std::string typed;
        std::vector<std::string> listed;
        std::string input;
    } cases[] = {
        {"gm_s", {">  gm_scale", ">  gm_scalespeed"}, "gm_s"},
        {"gm_f", {">  gm_fog"}, "gm_fog "},
        {"gamma", {">  gamma"}, "gamma "},
        {"skills", {}, "skills"},
        {"GM_S", {}, "GM_S"},
    };
    RegisterConsoleCommands();
    Toggle();
    for (const auto& c : cases) {
        // Emptied for each case so that the comparison sees only the lines this Tab added.
        console.Lines.Clear();
        console.Input = c.typed;
        Press({kScanTab});
        EXPECT_EQ(console.Lines.Lines(), c.listed) << c.typed;
        EXPECT_EQ(console.Input, c.input) << c.typed;
    }
    console.Lines.Clear();
    console.Input.clear();
    Press({kScanTab});
    EXPECT_EQ(console.Lines.Count(), 0) << "Tab on an empty input lists nothing";
}

// The order matters beyond this test, because Tab lists its matches in it. Registering again must
// leave the list equal, since it is shared by the whole program and other tests may have filled it
// already.
TEST(ConsoleCommandNames, TheTwentySixNamesInTheirOrder) {
    const std::vector<std::string> expected{
        "con_alpha",   "con_fastopen", "con_save",      "dev_collisions", "dev_info", "dev_mapinfo",
        "dev_loadmap", "dev_quest",    "dev_savegame",  "dev_loadgame",   "gm_scale", "gm_autoscale",
        "gm_minscale", "gm_maxscale",  "gm_scalespeed", "gm_fog",         "gm_rain",  "alpha",
        "detaillevel", "clear",        "cmdlist",       "quit",           "exit",     "version",
        "sensitivity", "gamma"};
    RegisterConsoleCommands();
    EXPECT_EQ(ConsoleCommands.Lines(), expected);
    RegisterConsoleCommands();
    EXPECT_EQ(ConsoleCommands.Lines(), expected) << "a second form's start-up lists nothing twice";

    RegisterConsoleCommand("");
    EXPECT_EQ(ConsoleCommands.Count(), 26) << "an empty name is ignored";
    // Names are stored in lower case and compared that way, so both spellings give one entry,
    // "my_cmd", at index 26 behind the 26 built-in names.
    RegisterConsoleCommand("My_Cmd");
    RegisterConsoleCommand("MY_CMD");
    ASSERT_EQ(ConsoleCommands.Count(), 27);
    EXPECT_EQ(ConsoleCommands[26], "my_cmd");
    // Takes the extra name out of the shared list again. If it stayed, a repeated run in the same
    // process would find 27 names and fail.
    ConsoleCommands.Delete(26);
}

// Execute finds a command by the line's first word in the table of handlers; the table lives
// as long as the program, so each test leaves it as it found it.
class ConsoleDispatch : public ConsoleKeys {
protected:
    // Copies the handler table before the test adds rows to it. The record of handled lines is
    // static, so it also has to be emptied here or it would still hold the previous test's lines.
    void SetUp() override {
        ConsoleKeys::SetUp();
        saved = ConsoleTable;
        handled.clear();
    }
    void TearDown() override {
        ConsoleTable = saved;
        ConsoleKeys::TearDown();
    }

    // Leaves two traces: the line the handler was given, and a message on the console it was
    // given. The tests can thus tell a handled line from an echoed one.
    static void Record(TConsole& console, const std::string& line) {
        handled.push_back(line);
        console.Lines.Add("handled");
    }
    // Marks its entries with "other: ", which shows which of two handlers for the same name ran.
    // It adds no message line.
    static void Other(TConsole&, const std::string& line) { handled.push_back("other: " + line); }

    std::vector<TConsoleCommand> saved;
    // Static because the handlers are static functions and have no fixture object to write to.
    static inline std::vector<std::string> handled;
};

// The name is matched without regard to case and against the whole first word, so "echo_mex" is no
// match. The handler gets the full line in lower case, while LastCommand keeps the typed spelling:
// "ECHO_me Some.Map" is handled as "echo_me some.map". A handled line is not echoed, so only the
// handler's own "handled" appears.
TEST_F(ConsoleDispatch, ARegisteredWordReachesItsHandlerAndAnyOtherLineIsEchoed) {
    AddConsoleHandler("Echo_Me", Record);
    const struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> handled; // what the handler was given
        std::vector<std::string> lines;   // the message lines after the banner
    } cases[] = {
        {"the word alone", "echo_me", {"echo_me"}, {"handled"}},
        {"with an argument, in lower case", "ECHO_me Some.Map", {"echo_me some.map"}, {"handled"}},
        {"only the first word counts", "say echo_me", {}, {"say echo_me"}},
        {"a word that merely starts with it", "echo_mex", {}, {"echo_mex"}},
    };
    Toggle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handled.clear();
        console.Lines.Clear();
        console.Input = c.typed;
        Press({kScanEnter});
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(console.Lines.Lines(), c.lines);
        EXPECT_EQ(console.Input, "");
        EXPECT_EQ(console.LastCommand, c.typed);
    }
}

// The second spelling finds the first row and replaces its handler, so four calls add one row.
// Execute returns true when a handler ran and false when there is none, which leaves the echo to
// the caller. The single line counted at the end is the banner.
TEST_F(ConsoleDispatch, ANameAddedTwiceKeepsOneRowWithTheLaterHandler) {
    const std::size_t before = ConsoleTable.size();
    AddConsoleHandler("twice", Record);
    AddConsoleHandler("TWICE", Other);
    AddConsoleHandler("", Record);
    AddConsoleHandler("nohandler", nullptr);
    EXPECT_EQ(ConsoleTable.size(), before + 1) << "empty names and missing handlers add no row";
    EXPECT_TRUE(console.Execute("twice 1"));
    EXPECT_EQ(handled, std::vector<std::string>{"other: twice 1"});
    EXPECT_FALSE(console.Execute("nohandler"));
    EXPECT_EQ(console.Lines.Count(), 1) << "Execute itself echoes nothing: the console does";
}

TEST(ConsoleObject, CreateOnceAndFreeEmptiesTheReference) {
    // The test needs to start without a global console. CreateConsole would keep an existing one,
    // and FreeConsole would then destroy it while its owner still counted on it.
    ASSERT_EQ(Console, nullptr);
    CreateConsole(nullptr);
    TConsole* first = Console;
    ASSERT_NE(first, nullptr);
    first->Lines.Add("kept");
    CreateConsole(nullptr);
    EXPECT_EQ(Console, first) << "an existing console is kept";
    FreeConsole();
    EXPECT_EQ(Console, nullptr);
    // Freeing twice is allowed: the first call set the reference to null, and the second finds
    // nothing to free.
    FreeConsole();
    EXPECT_EQ(Console, nullptr);
}

// Indexes start at 0 and each blank ends a word, so "a  b" splits into "a", "" and "b", and "b"
// has index 2. An index past the last word, or a negative one, gives an empty string instead of an
// error.
TEST(ConsoleWords, WordsAreCutAtEverySingleBlank) {
    const struct {
        std::string s;
        int index;
        std::string word;
    } cases[] = {
        {"gm_fog 100", 1, "100"},
        {"gm_fog 100 more", 1, "100"},
        {"a  b", 1, ""},
        {"a  b", 2, "b"},
        {"version", 1, ""},
        {"version", 0, "version"},
        {"a ", 1, ""},
        {"a ", 2, ""},
        {"", 0, ""},
        {"x y", -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetWord(c.s, c.index), c.word) << '"' << c.s << "\" " << c.index;
}

// The panel on the renderer, with a font of 3-pixel squares: every text leaves black squares
// at its top-left, so the rows where they start tell where each line was drawn.
class ConsoleDrawing : public zen::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadFonts(3, 6);
        // The fields are set as a finished opening would leave them, because no ticks run in these
        // tests and the panel would otherwise stay closed.
        console.Opened = true;
        console.Visible = true;
        console.Height = 300;
    }

    // White is cleared first so that an untouched pixel can be told from a drawn one, and so that
    // a case never sees what the previous case drew.
    void DrawPanel() {
        draw.BeginScene();
        draw.Clear(0xFFFFFF);
        console.Draw(draw);
        draw.EndScene();
    }

    // Rows where a text begins at column x.
    std::set<int> TextTops(int x) const {
        std::set<int> tops;
        // A text starts where a black pixel has no black pixel above it. Row 0 has nothing above,
        // so it is tested first, which also keeps y - 1 from becoming negative.
        for (int y = 0; y < 600; ++y)
            if (Pixel(x, y) == 0 && (y == 0 || Pixel(x, y - 1) != 0)) tops.insert(y);
        return tops;
    }

    // Where each text starts on the panel's rows and how far it reaches: the top row of every
    // text at column 0 mapped to the last black column left of the version tag. A text of n
    // square glyphs of 3 pixels, 4 apart, reaches column 4n - 2.
    std::map<int, int> TextReach(int height) const {
        std::map<int, int> reach;
        for (int y = 0; y < height; ++y) {
            // Skips rows where no text starts in column 0: those without black there, and the
            // lower rows of a glyph already counted.
            if (Pixel(0, y) != 0 || (y > 0 && Pixel(0, y - 1) == 0)) continue;
            int last = 0;
            // One row is enough because the glyphs are solid squares. The scan stops at column
            // 700, since the version tag from column 750 on would otherwise be taken as the end of
            // the prompt.
            for (int x = 0; x < 700; ++x)
                if (Pixel(x, y) == 0) last = x;
            reach[y] = last;
        }
        return reach;
    }

    // The font's address is taken before SetUp loads the fonts, so the console can use the glyphs
    // only once drawing starts.
    TConsole console{&fontSmall};
};

// The banner and 29 added lines make 30. Rows 0 to 270 in steps of 15 hold 19 of them, and the 11
// oldest would lie above the top and are left out. Columns 1 and 751 fall inside the first glyph
// of the lines and of the version tag.
TEST_F(ConsoleDrawing, ThirtyLinesShowTheNineteenNewestAboveThePrompt) {
    for (int i = 1; i < 30; ++i) console.Lines.Add("line");
    DrawPanel();
    std::set<int> expected;
    for (int y = 0; y <= 270; y += 15) expected.insert(y);
    expected.insert(285); // the prompt
    EXPECT_EQ(TextTops(1), expected);
    EXPECT_EQ(TextTops(751), std::set<int>{285}) << "the version tag";
    EXPECT_EQ(Pixel(0, 300), 0xC0C0C0u) << "the bottom edge";
    EXPECT_EQ(Pixel(400, 310), 0xFFFFFFu) << "nothing below the panel";
    EXPECT_NE(Pixel(400, 150), 0xFFFFFFu) << "the translucent background";
}

TEST_F(ConsoleDrawing, ScrollMovesTheLinesAndHidesThoseAtThePrompt) {
    console.Lines.Add("second");
    console.Lines.Add("third");
    DrawPanel();
    EXPECT_EQ(TextTops(1), (std::set<int>{240, 255, 270, 285}));
    // Moves the three lines from 240, 255 and 270 to 270, 285 and 300. Only the banner stays above
    // the prompt's row 285, so the two others are not drawn.
    console.Scroll = -30;
    DrawPanel();
    EXPECT_EQ(TextTops(1), (std::set<int>{270, 285})) << "the two newest lines would cover the prompt";
}

// Newest line lowest, each older one 15 rows higher, shown only from row 0 down to the row
// above the prompt; the scroll moves them all.
TEST_F(ConsoleDrawing, EachLineAtItsRowNewestLowestWithinTheVisibleRows) {
    console.Lines.Clear();
    // The lines have 4, 1, 2 and 3 glyphs and so reach columns 14, 2, 6 and 10. That identifies
    // which line was drawn at a row, not just that one was.
    for (const char* line : {"dddd", "a", "bb", "ccc"}) console.Lines.Add(line);
    struct Case {
        const char* Name;
        int Scroll;
        std::map<int, int> Reach; // top row of each text -> its last column; 285 is the prompt "]_"
    };
    // A line's row is 270 - 15 * age - Scroll, with age 0 for the newest. For "dddd", age 3, a
    // scroll of 225 gives row 0 and it is drawn. A scroll of 226 gives -1, and the line is dropped
    // whole instead of being cut at the top.
    const Case cases[] = {
        {"no scroll", 0, {{225, 14}, {240, 2}, {255, 6}, {270, 10}, {285, 6}}},
        {"one step up: the newest would lie on the prompt", -15, {{240, 14}, {255, 2}, {270, 6}, {285, 6}}},
        {"one step down", 15, {{210, 14}, {225, 2}, {240, 6}, {255, 10}, {285, 6}}},
        {"the oldest exactly at row 0", 225, {{0, 14}, {15, 2}, {30, 6}, {45, 10}, {285, 6}}},
        {"the oldest one row above the top", 226, {{14, 2}, {29, 6}, {44, 10}, {285, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        console.Scroll = c.Scroll;
        DrawPanel();
        EXPECT_EQ(TextReach(300), c.Reach);
    }
}

TEST_F(ConsoleDrawing, ThePromptShowsTheInputAndTheVersionTagStandsFiftyFromTheRight) {
    console.Lines.Clear();
    console.Input = "ab";
    DrawPanel();
    EXPECT_EQ(TextReach(300), (std::map<int, int>{{285, 14}})) << "\"]ab_\": four glyphs";
    // Seven glyphs from column 750 end at 750 + 4 * 7 - 2 = 776. The extent begins at 0 because
    // the prompt's first glyph is on the same row.
    EXPECT_EQ(Extent(286, 0), std::make_pair(0, 776)) << "\"v 1.0.6\": seven glyphs from column 750";
    EXPECT_NE(Pixel(749, 286), 0u);
    EXPECT_EQ(Pixel(750, 286), 0u);
}

// The panel blends its colour 8D776B with the given opacity over the whole width and down to
// its bottom edge, which runs from C0C0C0 at both ends to A98C70 in the middle, unblended.
TEST_F(ConsoleDrawing, TheBackgroundTakesTheOpacityAndTheEdgeItsTwoColours) {
    struct Case {
        const char* Name;
        int Alpha;
        plat::TColor Panel; // over white: 255 - (255 - c) * alpha / 255, rounded
    };
    // At opacity 200 the red part 8D, 141, becomes 255 - 114 * 200 / 255 = 165.6, rounded to 166
    // or A6. Opacity 0 leaves white, yet the edge below is still drawn in full colour.
    const Case cases[] = {
        {"transparent", 0, 0xFFFFFF},
        {"the default 200", 200, 0xA6948B},
        {"opaque", 255, 0x8D776B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        console.Alpha = c.Alpha;
        console.Lines.Clear();
        DrawPanel();
        EXPECT_EQ(Pixel(400, 150), c.Panel);
        EXPECT_EQ(Pixel(799, 299), c.Panel) << "the whole width";
        EXPECT_EQ(Pixel(0, 300), 0xC0C0C0u);
        EXPECT_EQ(Pixel(400, 300), 0xA98C70u);
        // Compares the three colour channels one at a time with a tolerance of 1, because the
        // gradient may round at its last column. The left end and the middle are compared exactly.
        for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>(Pixel(799, 300) >> shift & 0xFF), 0xC0, 1);
        EXPECT_EQ(Pixel(400, 301), 0xFFFFFFu) << "nothing below the edge";
    }
}

// Ten pixels open: the panel and its edge show, the prompt still lies above the top.
TEST_F(ConsoleDrawing, AnOpeningPanelIsDrawnToItsHeight) {
    // The prompt stands 15 rows above the panel's bottom, at 285 for a height of 300. Here that
    // gives -5, so no text fits and the map of texts is empty.
    console.Height = 10;
    console.Alpha = 255;
    DrawPanel();
    EXPECT_EQ(Pixel(400, 5), 0x8D776Bu);
    EXPECT_EQ(Pixel(0, 10), 0xC0C0C0u);
    EXPECT_EQ(Pixel(400, 11), 0xFFFFFFu);
    EXPECT_EQ(TextReach(10), (std::map<int, int>{}));
}

// Opened is still true and the height still 300, so Visible alone must keep the text, the
// background and the edge from being drawn.
TEST_F(ConsoleDrawing, TheClosedPanelDrawsNothing) {
    console.Visible = false;
    DrawPanel();
    EXPECT_EQ(Pixel(1, 286), 0xFFFFFFu);
    EXPECT_EQ(Pixel(0, 300), 0xFFFFFFu);
}

} // namespace
