/*
 * Drives the name-entry box, the controls prompt and the error box, and checks what they leave in
 * the program's globals, on the back buffer and in the recorded audio calls. The name box is run
 * through whole ticks, with scan codes set in the backend, while the prompt and the error box are
 * called directly with a cursor position and a click. Both fixtures share the UIClickDelay count:
 * a key or button that acts sets it back to 0, and the box then adds its own 1. Expected ticks and
 * clicks therefore depend on the count a case starts with, so cases set it before they press
 * anything. Two plain tests at the middle check which characters a save name may hold and how its
 * file stem is cut.
 */
#include "shell/Boxes.h"
#include "character/Inventory.h"
#include "character/SaveFile.h"
#include "character/SaveGame.h"
#include "game/Dialogs.h"

#include "engine/Input.h"
#include "engine/Settings.h"
#include "tests/shell/MenusFixture.h"
#include "tests/support/ScanCodes.h"
#include "tests/support/Typing.h"

#include <cctype>
#include <functional>

namespace zen::test {
namespace {

// The name box as the new-game screen hosts it, outside a campaign so that no game starts.
class NameBox : public MenusRun {
protected:
    void SetUp() override {
        MenusRun::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // lines below would still run.
        if (IsSkipped()) return;
        SetScreen(kScreenNewGame);
        NameEntryOpen = true;
        // Far above the counts that Enter (2) and Backspace (4) wait for, so the first key a test
        // presses acts in its first tick.
        UIClickDelay = 100;
    }

    // Holds the key down for exactly `ticks` ticks. The release at the end is not followed by a
    // tick, so the box sees the key up only if the caller ticks once more.
    void Hold(int scanCode, int ticks, bool shift = false) {
        backend.SetKey(kScanLeftShift, shift);
        backend.SetKey(scanCode, true);
        Tick(ticks);
        backend.SetKey(scanCode, false);
        backend.SetKey(kScanLeftShift, false);
    }

    // The number of the tick, from 1, in which a held key first acts.
    int FirstTickTaken(int scanCode, const std::function<bool()>& taken) {
        // The key stays down over all the ticks tried, so the result shows when the count lets it
        // through. 0 means that it did nothing in 20 ticks, well past the latest tick expected
        // here, the sixth.
        backend.SetKey(scanCode, true);
        for (int tick = 1; tick <= 20; ++tick) {
            Tick();
            if (taken()) {
                backend.SetKey(scanCode, false);
                return tick;
            }
        }
        backend.SetKey(scanCode, false);
        return 0;
    }
};

TEST_F(NameBox, EnterNamesTheCharacter) {
    struct Case {
        const char* Name;
        const char* Typed;
        const char* Expected;
    };
    const Case cases[] = {
        {"an empty field", "", "Player"},
        {"only blanks", "   ", "Player"},
        {"a name, blanks kept", " Sam Fox ", " Sam Fox "},
    };
    for (const Case& c : cases) {
        NameEntryOpen = true;
        TypedText = std::string(c.Typed);
        // The first two cases both expect "Player", so a name left from the case before would hide
        // an Enter that set nothing.
        PlayerName.clear();
        UIClickDelay = 100;
        plat::AudioRecord.Calls.clear();
        backend.SetKey(kScanEnter, true);
        Tick();
        backend.SetKey(kScanEnter, false);
        EXPECT_EQ(PlayerName, c.Expected) << c.Name;
        EXPECT_FALSE(NameEntryOpen) << c.Name;
        EXPECT_EQ(Clicks(), 1) << c.Name;
        EXPECT_EQ(UIClickDelay, 1) << c.Name << ": cleared, then the box's own count";
    }
}

TEST_F(NameBox, TheBoxIsCopiedAndItsFieldAddedOverIt) {
    Tick();
    // The mask drops the top byte, so only the three colour channels are compared.
    const auto pixel = [this](int x, int y) { return form->PowerDraw.BackBuffer().At(x, y) & 0x00FFFFFFu; };
    EXPECT_EQ(pixel(185, 195), 0x8D776Bu) << "the box replaces what lay under it";
    // Channel by channel, 8D + 8D is 11A and stops at FF, 77 + 77 is EE, and 6B + 6B is D6.
    EXPECT_EQ(pixel(205, 345), 0xFFEED6u) << "the field adds the same colour once more, each channel capped";
    EXPECT_NE(pixel(185, 411), 0x8D776Bu) << "the box ends above y 411";
}

TEST_F(NameBox, AHeldKeyTypesEveryFifthTickAndEachCharacterClicksTwice) {
    // The count starts at 100, so the first tick types and sets it back. The key then repeats once
    // the count is above 4, in ticks 6, 11 and 16; the next would be tick 21. Four characters at
    // two clicks each make the eight.
    Hold(kScanA, 20);
    EXPECT_EQ(TypedText, "aaaa");
    EXPECT_EQ(Clicks(), 8);
    EXPECT_TRUE(NameEntryOpen);
}

// Typed at an ordinary pace, every key goes down inside the repeat count of the one before.
TEST_F(NameBox, AKeyThatGoesDownIsTypedAtOnceAndAHeldOneStillRepeats) {
    TypedText.clear();
    // From 0 the repeat count cannot let the first letter through, so it is typed only because its
    // key goes down.
    UIClickDelay = 0;
    zentest::TypeAtPace(
        "Kestrel", 3, 2, [this](int code, bool down) { backend.SetKey(code, down); }, [this] { Tick(); });
    EXPECT_EQ(TypedText, "Kestrel");
    EXPECT_EQ(Clicks(), 14) << "each character clicks twice";
    // Eleven ticks are the fewest that show two repeats: the letter comes in ticks 1, 6 and 11.
    Hold(kScanA, 11);
    EXPECT_EQ(TypedText, "Kestrelaaa") << "at once, then in the sixth and the eleventh tick";
}

TEST_F(NameBox, OnlyWhatAFileNameTakesIsTyped) {
    struct Case {
        const char* Name;
        int Scan;
        bool Shift;
        const char* Typed;
    };
    // The digit's scan code is one above its value, as the top row starts with 1 at code 2. The
    // last two keys give characters a save name may not hold, so the text stays empty.
    const Case cases[] = {
        {"a letter", kScanB, false, "b"},
        {"a capital with shift", kScanB, true, "B"},
        {"a digit", 4, false, "3"},
        {"a minus", kScanMinus, false, "-"},
        {"a blank", kScanSpace, false, " "},
        {"an equals sign", kScanEquals, false, ""},
        {"a semicolon", kScanSemicolon, false, ""},
    };
    for (const Case& c : cases) {
        TypedText.clear();
        UIClickDelay = 100;
        Hold(c.Scan, 1, c.Shift);
        // Passes a tick with the key up, so that the same key pressed with shift in the next case
        // is a new press.
        Tick();
        EXPECT_EQ(TypedText, c.Typed) << c.Name;
    }
}

TEST_F(NameBox, FifteenCharactersAtMostAndBackspaceStillWorks) {
    struct Case {
        const char* Before;
        const char* After;
        int Clicks; // the second read, which takes the character, clicks too
    };
    // Fourteen characters leave room for one more, which clicks on both reads. At fifteen the
    // first read still clicks, but the character is not taken and the second click is missing.
    const Case cases[] = {{"abcdefghijklmn", "abcdefghijklmna", 2},
                          {"abcdefghijklmno", "abcdefghijklmno", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        TypedText = std::string(c.Before);
        UIClickDelay = 100;
        plat::AudioRecord.Calls.clear();
        Hold(kScanA, 1);
        EXPECT_EQ(TypedText, c.After);
        EXPECT_EQ(Clicks(), c.Clicks);
    }
    // The text is still the full fifteen characters of the last case. The count is raised again
    // because Backspace acts only above 4.
    UIClickDelay = 100;
    Hold(kScanBackspace, 1);
    EXPECT_EQ(TypedText, "abcdefghijklmn");
}

TEST_F(NameBox, BackspaceOnAnEmptyTextOnlyClicks) {
    TypedText.clear();
    Hold(kScanBackspace, 1);
    EXPECT_EQ(TypedText, "");
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(NameEntryOpen);
}

TEST_F(NameBox, EachKeyWaitsForItsOwnCount) {
    struct Case {
        const char* Name;
        int Scan;
        int FirstTick; // counted from UIClickDelay 0
    };
    // A tick tests the count before adding to it, so the nth tick from 0 sees n - 1. Enter needs 3
    // and acts in tick 4, Backspace needs 5 and acts in tick 6. A letter going down does not wait.
    const Case cases[] = {{"Enter above 2", kScanEnter, 4},
                          {"Backspace above 4", kScanBackspace, 6},
                          {"typing at once", kScanA, 1}};
    for (const Case& c : cases) {
        NameEntryOpen = true;
        TypedText = std::string("x");
        UIClickDelay = 0;
        plat::AudioRecord.Calls.clear();
        // One test covers the three keys: Enter closes the box, Backspace empties the "x" and a
        // letter lengthens it.
        const int first = FirstTickTaken(c.Scan, [] { return !NameEntryOpen || TypedText != "x"; });
        EXPECT_EQ(first, c.FirstTick) << c.Name;
        // FirstTickTaken releases the key without a tick after it, so this one passes with the key
        // up before the next case.
        Tick();
    }
}

// A key typed at once is typed only into an open box: the letter that goes down in the tick
// Enter closes the box is not added to the name, and the field takes its fifteenth character
// and no sixteenth.
TEST_F(NameBox, AKeyGoingDownIsTypedOnlyIntoTheOpenBoxAndUpToItsLength) {
    struct Case {
        const char* Name;
        std::string Before;
        std::vector<int> Keys;
        std::string After;
        bool Open;
        int Clicks; // each read of a character clicks, a blank's silently
    };
    // In the Enter case the single click is Enter's own, so the letter was not even read. The case
    // with fifteen characters also clicks once, but there it is the read of a letter that is then
    // refused.
    const Case cases[] = {
        {"a letter alone", "x", {kScanA}, "xa", true, 2},
        {"a blank alone", "x", {kScanSpace}, "x ", true, 0},
        {"a letter in the tick Enter closes the box", "x", {kScanA, kScanEnter}, "x", false, 1},
        {"the fifteenth character", std::string(14, 'x'), {kScanA}, std::string(14, 'x') + "a", true, 2},
        {"no sixteenth", std::string(15, 'x'), {kScanA}, std::string(15, 'x'), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NameEntryOpen = true;
        TypedText = c.Before;
        PlayerName.clear();
        Tick();           // the open box sees every key up
        UIClickDelay = 3; // Enter acts, a held key would not repeat yet
        plat::AudioRecord.Calls.clear();
        // All the keys go down before the one tick, so the box meets the letter and Enter
        // together.
        for (int key : c.Keys) backend.SetKey(key, true);
        Tick();
        EXPECT_EQ(Clicks(), c.Clicks);
        for (int key : c.Keys) backend.SetKey(key, false);
        Tick();
        EXPECT_EQ(TypedText, c.After);
        EXPECT_EQ(NameEntryOpen, c.Open);
        if (!c.Open) {
            EXPECT_EQ(PlayerName, c.Before);
        }
    }
}

// Blanks inside the name stay, and a name of blanks alone gives an empty stem.
TEST(NameFileStem, DropsOnlyTheOuterBlanks) {
    struct Case {
        const char* Name;
        const char* Given;
        const char* Stem;
    };
    const Case cases[] = {
        {"no blanks", "Hero", "Hero"}, {"outer blanks", "  Sam Fox ", "Sam Fox"}, {"all blank", "   ", ""}};
    for (const Case& c : cases) EXPECT_EQ(NameFileStem(c.Given), c.Stem) << c.Name;
}

TEST(NameChars, LettersDigitsBlankMinusAndUnderscore) {
    // Covers all byte values. `isalnum` is given the int, since a char above 127 may be negative
    // and is then no valid argument; `i < 128` keeps the expected set to ASCII whatever the locale
    // says of the upper half.
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        const bool expected = std::isalnum(i) != 0 || c == ' ' || c == '-' || c == '_';
        EXPECT_EQ(IsSaveNameChar(c), expected && i < 128) << i;
    }
}

// The prompt and the error box, drawn by hand as their host screens draw them each tick.
class MessageBoxes : public MenusRun {
protected:
    // Each of the eight differs from its default, so a binding that Yes failed to restore would
    // show in the joined string.
    void SetCustomBindings() {
        KeyLeft = std::string("Left");
        KeyRight = std::string("Right");
        KeyForward = std::string("Up");
        KeyBackward = std::string("Down");
        KeyRun = std::string("Right Shift");
        KeyGameMenu = std::string("Tab");
        KeyChangeSkill = std::string("e");
        KeyReload = std::string("f");
    }

    // Joins the keys in the order in which the expected strings list them.
    std::string Bindings() const {
        return KeyLeft + "," + KeyRight + "," + KeyForward + "," + KeyBackward + "," + KeyRun + "," +
               KeyGameMenu + "," + KeyChangeSkill + "," + KeyReload;
    }

    // Calls the box without a tick, so nothing but the box itself changes the counts or the
    // cursor. The click is taken back afterwards and cannot reach a later call.
    void ClickAt(void (*box)(), int x, int y) {
        MousePos = {x, y};
        Clicked = true;
        box();
        Clicked = false;
    }
};

TEST_F(MessageBoxes, ThePromptsButtonsAndTheirEdges) {
    const std::string custom = "Left,Right,Up,Down,Right Shift,Tab,e,f";
    const std::string defaults = "a,d,w,s,Left Shift,space,q,r";
    struct Case {
        const char* Name;
        int X;
        int Y;
        bool Closes;
        const char* Bindings;
    };
    // The edges belong to the buttons: x 369 still hits Yes and 370 misses, y 308 hits and 307
    // misses. Yes puts the default keys back, while No closes the prompt and leaves the player's
    // own.
    const Case cases[] = {
        {"Yes, left edge", 316, 308, true, defaults.c_str()},
        {"Yes, right edge", 369, 333, true, defaults.c_str()},
        {"just right of Yes", 370, 320, false, custom.c_str()},
        {"just above Yes", 340, 307, false, custom.c_str()},
        {"No, left edge", 428, 320, true, custom.c_str()},
        {"No, bottom right", 481, 333, true, custom.c_str()},
        {"just right of No", 482, 320, false, custom.c_str()},
    };
    for (const Case& c : cases) {
        SetCustomBindings();
        MessageBoxOpen = true;
        // Any value but 0 would do: a hit must clear it and a miss must leave it at 7.
        ClickDelay = 7;
        UIClickDelay = 0;
        plat::AudioRecord.Calls.clear();
        ClickAt(DrawControlsPrompt, c.X, c.Y);
        EXPECT_EQ(!MessageBoxOpen, c.Closes) << c.Name;
        EXPECT_EQ(Bindings(), c.Bindings) << c.Name;
        EXPECT_EQ(ClickDelay, c.Closes ? 0 : 7) << c.Name;
        EXPECT_EQ(Clicks(), c.Closes ? 1 : 0) << c.Name;
        EXPECT_EQ(UIClickDelay, c.Closes ? 1 : 0) << c.Name << ": counted over a button";
    }
}

TEST_F(MessageBoxes, AClosedPromptOrBoxOnlyMovesTheCursor) {
    MessageBoxOpen = false;
    for (void (*box)() : {DrawControlsPrompt, DrawErrorBox}) {
        MousePos = {100, 100};
        backend.MoveMouse(30, 0);
        Tick();
        const plat::TPoint before = MousePos;
        // The cursor is put back where it already was, so the shift checked below can come only
        // from the box's own reading of the mouse.
        ClickAt(box, before.X, before.Y);
        EXPECT_EQ(MousePos.X, before.X + 20) << "the tick's motion of 30 at 1.5 added once more";
        EXPECT_FALSE(MessageBoxOpen);
    }
}

TEST_F(MessageBoxes, TheErrorBoxStaysUntilOk) {
    MessageBoxOpen = true;
    MessageTitle = std::string("Map not found!");
    MessageText = "\"first\"";
    // These two points lie just left and right of OK, at a height inside it, so only x can make
    // them miss.
    ClickAt(DrawErrorBox, 371, 320);
    ClickAt(DrawErrorBox, 426, 320);
    EXPECT_TRUE(MessageBoxOpen) << "beside OK";
    MessageText = "\"second\"";
    ClickDelay = 30;
    ClickAt(DrawErrorBox, 372, 308);
    EXPECT_FALSE(MessageBoxOpen) << "one OK closes the box, whatever replaced its lines";
    EXPECT_EQ(ClickDelay, 0);
    // Counts all three clicks of the test, so the two beside OK made no sound.
    EXPECT_EQ(Clicks(), 1);
}

} // namespace
} // namespace zen::test
