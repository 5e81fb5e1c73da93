/*
 * Copies one backend input sample per Update into the public arrays the game reads, and turns scan
 * codes into key names. Update overwrites the whole state, so nothing carries over between
 * samples. KeyName needs no object, only a table built from runs of consecutive codes.
 */
#include "platform/input/PowerInput.h"

#include "platform/backend/Backend.h"

#include <cstddef>
#include <initializer_list>

namespace plat {
namespace {

using TNameTable = std::array<std::string, 256>;

// Built by appending: GCC 12 warns falsely on "#" + std::string.
std::string NumberName(int code) {
    std::string name = "#";
    name += std::to_string(code);
    return name;
}

// Each name takes the next code after the one before it, so adding or dropping one in the middle
// renames the keys behind it. The run must not go past code 255.
void NameRun(TNameTable& names, int first, std::initializer_list<const char*> run) {
    int code = first;
    for (const char* name : run) names[static_cast<std::size_t>(code++)] = name;
}

// Config.ini stores bindings by these names, so every spelling, capital and blank counts.
TNameTable BuildNames() {
    TNameTable names;
    // Every code gets its number first, so the codes the runs skip keep it: 84 stays "#84".
    for (int code = 0; code < 256; ++code) names[static_cast<std::size_t>(code)] = NumberName(code);
    NameRun(names, 1,
            {"Escape", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "Backspace", "Tab"});
    NameRun(names, 16, {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "Left Ctrl"});
    // Code 40 is the single byte 0xB4; saved as UTF-8 it would be two bytes and a different name.
    NameRun(names, 30, {"A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "\xB4", "`", "Left Shift", "\\"});
    NameRun(names, 44, {"Z", "X", "C", "V", "B", "N", "M", ",", ".", "/", "Right Shift", "*", "Left Alt"});
    NameRun(names, 57, {"Space", "Caps Lock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"});
    NameRun(names, 69, {"Num Lock", "Scroll Lock", "num7", "num8", "num9", "num -", "num4", "num5", "num6"});
    NameRun(names, 78, {"num +", "num1", "num2", "num3", "num 0", "num ,"});
    NameRun(names, 87, {"F11", "F12"});
    // 28 + 128 and 29 + 128, the E0-prefixed partners of Enter and Left Ctrl.
    NameRun(names, 156, {"num Enter", "Right Ctrl"});
    NameRun(names, 181, {"Num /"});
    NameRun(names, 183, {"Print Screen"});
    NameRun(names, 197, {"Pause"});
    NameRun(names, 199, {"Home", "Arrow Up", "Page Up"});
    NameRun(names, 203, {"Arrow Left"});
    NameRun(names, 205, {"Arrow Right"});
    NameRun(names, 207, {"End", "Arrow Down", "Page Down", "Insert", "Delete"});
    NameRun(names, 219, {"Left Windows key", "Right Windows key", "AppMenu key", "Power", "Sleep"});
    NameRun(names, 227, {"System Wake"});
    return names;
}

} // namespace

int TPowerInput::Initialize() {
    Keys = {};
    Presses = {};
    MouseButtons = {};
    MouseDelta = {};
    // Motion made before the game starts listening must not jerk the first cursor move.
    TInputSample discarded;
    Backend().SampleInput(discarded);
    initialized_ = true;
    return 0;
}

void TPowerInput::Finalize() {
    initialized_ = false;
}

void TPowerInput::Update() {
    TInputSample sample;
    Backend().SampleInput(sample);
    Keys = sample.Keys;
    Presses = sample.Presses;
    // With DoMouse false the sample is still taken, so the keys keep working while its buttons and
    // motion are dropped.
    for (std::size_t b = 0; b < MouseButtons.size(); ++b)
        MouseButtons[b] = DoMouse && sample.MouseButtons[b] ? 1 : 0;
    MouseDelta = DoMouse ? TPoint{sample.MouseDX, sample.MouseDY} : TPoint{};
}

std::string TPowerInput::KeyName(int code) {
    static const TNameTable names = BuildNames();
    // Tested before indexing; -1 comes back as "#-1".
    if (code < 0 || code > 255) return NumberName(code);
    return names[static_cast<std::size_t>(code)];
}

} // namespace plat
