/*
 * Turns the input component's key, button and motion state into key names, typed characters and
 * cursor positions. Without PowerInput no key is down, nothing is typed and the cursor stays put.
 * ReadPressedChar reports fresh presses by comparing with TypingKeysSeen, and ReadNameChar takes
 * its result, falling back on ReadTypedChar for held keys.
 */
#include "engine/Input.h"

#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/input/PowerInput.h"
#include "platform/system/Rtl.h"

#include <array>
#include <cstdint>

plat::TPoint MousePos{};

namespace {

// The keys down at the last ReadPressedChar, by scan code.
std::array<bool, 256> TypingKeysSeen{};

// Adds modulo 2^32 in unsigned arithmetic, since signed overflow is undefined: 2147483647 plus 1
// gives -2147483648.
std::int32_t AddWrapped(std::int32_t a, std::int64_t b) {
    const std::uint64_t sum = static_cast<std::uint64_t>(std::int64_t{a}) + static_cast<std::uint64_t>(b);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

bool ShiftHeld() {
    return IsKeyDown("Left Shift") || IsKeyDown("Right Shift");
}

// What a key types: a one-character key name or the space bar; a shifted digit keeps its
// digit, since the name boxes take no symbols.
std::string CharOfKey(int code) {
    const std::string name = plat::TPowerInput::KeyName(code);
    if (name == "Space") return " ";
    // Longer names type nothing, so a held Left Shift is passed over and the search goes on to the
    // next key.
    if (name.size() != 1) return "";
    return ShiftHeld() ? name : LowerAscii(name);
}

} // namespace

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    return LowerAscii(a) == LowerAscii(b);
}

bool IsKeyDown(std::string_view keyName) {
    if (!PowerInput) return false;
    const std::string wanted = LowerAscii(keyName);
    for (int code = 0; code < 256; ++code) {
        if (PowerInput->Keys[static_cast<std::size_t>(code)] &&
            LowerAscii(plat::TPowerInput::KeyName(code)) == wanted)
            return true;
    }
    return false;
}

bool MouseButtonDown(int button) {
    if (!PowerInput || button < 0 || button > 7) return false;
    return PowerInput->MouseButtons[static_cast<std::size_t>(button)] >= 1;
}

// MousePos is not touched; the caller stores the result. A motion of 5 with MouseSens 2 is 2.5 and
// moves the cursor by 2.
plat::TPoint MoveCursor(plat::TPoint p) {
    if (!PowerInput) return p;
    const plat::TPoint delta = PowerInput->MouseDelta;
    return {AddWrapped(p.X, plat::Round(delta.X / MouseSens)),
            AddWrapped(p.Y, plat::Round(delta.Y / MouseSens))};
}

// The lowest scan code that types wins.
std::string ReadTypedChar() {
    if (!PowerInput) return "";
    for (int code = 0; code < 256; ++code) {
        // Tests the held state, so a key kept down gives its character again on every call.
        if (!PowerInput->Keys[static_cast<std::size_t>(code)]) continue;
        const std::string typed = CharOfKey(code);
        if (typed.empty()) continue;
        if (typed != " ") PlaySound("click");
        return typed;
    }
    return "";
}

std::string ReadPressedChar() {
    if (!PowerInput) return "";
    std::string typed;
    // Runs through all codes even after a character is found, because each state must be stored
    // for the next call. When two typing keys go down together, the higher code is marked as seen
    // and its character is dropped.
    for (std::size_t code = 0; code < TypingKeysSeen.size(); ++code) {
        const bool down = PowerInput->Keys[code];
        if (down && !TypingKeysSeen[code] && typed.empty()) typed = CharOfKey(static_cast<int>(code));
        TypingKeysSeen[code] = down;
    }
    return typed;
}

std::string ReadNameChar(const std::string& pressed) {
    if (pressed.empty()) return ReadTypedChar();
    if (pressed != " ") PlaySound("click");
    return pressed;
}

void ResetInput() {
    MousePos = {};
    // A key still held after this counts as newly pressed at the next ReadPressedChar.
    TypingKeysSeen = {};
}
