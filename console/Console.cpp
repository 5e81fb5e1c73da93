/*
 * Each tick ProcessInput reduces the held keys to one name, times its repeats with KeyHold and
 * RepeatCounter, and edits Input or types into it; Slide then moves Height toward open or closed,
 * and Draw paints the resulting state. Enter passes Input on to Lines and LastCommand, while Tab
 * matches it against ConsoleCommands, a list filled during static initialisation and kept outside
 * the console object. The instance behind the global Console is made by CreateConsole and
 * destroyed through Release.
 */
#include "console/Console.h"

#include "engine/Input.h"
#include "platform/input/PowerInput.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

TConsole* Console = nullptr;
plat::TStringList ConsoleCommands;

namespace {

constexpr int kLineHeight = 15;
constexpr int kNormalSlideStep = 10;
constexpr plat::TColor kTextColor = 0;
constexpr plat::TColor kPanelColor = 0x8D776B;
constexpr plat::TColor kEdgeOuterColor = 0xC0C0C0;
constexpr plat::TColor kEdgeInnerColor = 0xA98C70;
constexpr int kEffectCopy = 0;
constexpr int kEffectBlend = 4;

// Modifiers, movement and system keys never type: they would only put their names into the
// line. "#184" is the right Alt key, which has no name of its own.
constexpr std::string_view kIgnoredKeys[] = {"Right Shift",
                                             "Left Shift",
                                             "Right Ctrl",
                                             "Left Ctrl",
                                             "#184",
                                             "Left Alt",
                                             "Left Windows key",
                                             "Right Windows key",
                                             "Escape",
                                             "Caps Lock",
                                             "Insert",
                                             "Delete",
                                             "Arrow Left",
                                             "Arrow Right",
                                             "Arrow Down",
                                             "Print Screen",
                                             "Scroll Lock",
                                             "Pause",
                                             "Num Lock",
                                             "Num Enter",
                                             "Home",
                                             "F1",
                                             "F2",
                                             "F3",
                                             "F4",
                                             "F5",
                                             "F6",
                                             "F7",
                                             "F8",
                                             "F9",
                                             "F10",
                                             "F11",
                                             "F12"};

// The US keyboard's shifted characters; the key left of Enter and the toggle key have none.
constexpr std::pair<std::string_view, std::string_view> kShiftTable[] = {
    {"1", "!"}, {"2", "@"}, {"3", "#"}, {"4", "$"}, {"5", "%"}, {"6", "^"},  {"7", "&"},
    {"8", "*"}, {"9", "("}, {"0", ")"}, {"-", "_"}, {"=", "+"}, {"\\", "|"}, {"[", "{"},
    {"]", "}"}, {";", ":"}, {",", "<"}, {".", ">"}, {"/", "?"},
};

// The keypad types its digits and signs whether or not a shift key is held.
constexpr std::pair<std::string_view, std::string_view> kKeypadTable[] = {
    {"num -", "-"}, {"num +", "+"}, {"num ,", ","}, {"num 0", "0"}, {"num1", "1"},
    {"num2", "2"},  {"num3", "3"},  {"num4", "4"},  {"num5", "5"},  {"num6", "6"},
    {"num7", "7"},  {"num8", "8"},  {"num9", "9"},
};

bool IsIgnoredKey(const std::string& name) {
    for (std::string_view ignored : kIgnoredKeys)
        if (SameTextAscii(name, ignored)) return true;
    return false;
}

bool ShiftHeld(const plat::TPowerInput& powerInput) {
    for (int code = 0; code < 256; ++code) {
        if (!powerInput.Keys[static_cast<std::size_t>(code)]) continue;
        const std::string name = plat::TPowerInput::KeyName(code);
        if (SameTextAscii(name, "Right Shift") || SameTextAscii(name, "Left Shift")) return true;
    }
    return false;
}

// Of several held keys only the one with the highest scan code counts.
std::string KeyOfThisTick(const plat::TPowerInput& powerInput) {
    for (int code = 255; code >= 0; --code) {
        if (!powerInput.Keys[static_cast<std::size_t>(code)]) continue;
        std::string name = plat::TPowerInput::KeyName(code);
        if (!IsIgnoredKey(name)) return name;
    }
    // No usable key gives an empty name, which still counts as a key: letting go for a tick
    // changes LastKey, so pressing the same letter again starts KeyHold from 0.
    return {};
}

const std::string_view* FindIn(std::span<const std::pair<std::string_view, std::string_view>> table,
                               const std::string& key, bool exact) {
    // Bound by reference, so the returned address points into the static table and outlives the
    // call; a copy would leave it dangling.
    for (const auto& [name, typed] : table)
        if (exact ? key == name : SameTextAscii(key, name)) return &typed;
    return nullptr;
}

} // namespace

TConsole::TConsole(plat::TPowerFont* font) : Font(font) {
    Lines.Add("Tolv SPRITE ENGINE V 1.0");
}

void TConsole::Release() {
    // The global is cleared first so that it does not keep pointing at a destroyed object. The
    // console must come from new, as in CreateConsole, and no member may be touched after the
    // delete.
    if (Console == this) Console = nullptr;
    delete this;
}

// Stops at 2, so a long hold cannot wrap the byte round to 1 again. The value 1 lasts a single
// tick of a hold, which lets ProcessInput flip Opened once per press.
void TConsole::UpdateKeyHold(bool sameKey) {
    if (!sameKey) {
        KeyHold = 0;
    } else if (KeyHold < 2) {
        ++KeyHold;
    }
}

void TConsole::ProcessInput(plat::TPowerInput& powerInput, const std::string& toggleKey) {
    Shift = ShiftHeld(powerInput);
    const std::string key = KeyOfThisTick(powerInput);
    // Needs the previous tick's key, so it comes before LastKey is assigned. The early return
    // below skips that assignment without loss: it requires KeyHold of at least 1, when key
    // already equals LastKey.
    UpdateKeyHold(key == LastKey);
    if (KeyHold == 1 && key == toggleKey) Opened = !Opened;
    if (Opened && (KeyHold == 1 || KeyHold == 2)) {
        // Preloading makes the key act on its second tick: with RepeatDelay 20 the counter becomes
        // 21, passes the test and drops to 0. Each repeat then takes 21 more ticks, so a held key
        // acts on ticks 2, 23, 44 and so on.
        if (KeyHold == 1) RepeatCounter = RepeatDelay;
        ++RepeatCounter;
        if (RepeatCounter > RepeatDelay) {
            RepeatCounter = 0;
            // An editing key ends the tick here: the slide pauses for this one tick.
            if (ActOnListedKey(key)) return;
            AppendKeyName(key, toggleKey);
        }
    }
    LastKey = key;
    Slide();
}

bool TConsole::ActOnListedKey(const std::string& key) {
    if (SameTextAscii(key, "Page Up")) {
        Scroll -= kLineHeight;
    } else if (SameTextAscii(key, "Page Down")) {
        Scroll += kLineHeight;
    } else if (SameTextAscii(key, "End")) {
        Scroll = 0;
    } else if (SameTextAscii(key, "Space")) {
        Input += ' ';
    } else if (SameTextAscii(key, "Arrow Up")) {
        Input = LastCommand;
    } else if (SameTextAscii(key, "Enter")) {
        if (!Input.empty()) {
            // Scroll returns to 0 so that the echoed line is in view, and LastCommand takes its
            // copy before Input is cleared, so Arrow Up can bring the line back.
            Scroll = 0;
            LastCommand = Input;
            if (!Execute(Input)) Lines.Add(Input);
            Input.clear();
        }
    } else if (SameTextAscii(key, "Backspace")) {
        if (!Input.empty()) Input.pop_back();
    } else if (SameTextAscii(key, "Tab")) {
        if (!Input.empty()) CompleteCommand(Input);
    } else if (const std::string_view* shifted = Shift ? FindIn(kShiftTable, key, true) : nullptr) {
        // With Shift, "1" types "!". Without it the shifted table is not searched and the keypad
        // table has no "1", so the result is false and AppendKeyName types the digit.
        Input += *shifted;
    } else if (const std::string_view* digit = FindIn(kKeypadTable, key, false)) {
        Input += *digit;
    } else {
        return false;
    }
    return true;
}

// Letters give capitals only with a shift key; a key with a longer name types the whole name.
void TConsole::AppendKeyName(const std::string& key, const std::string& toggleKey) {
    // The tick that opens the console goes on to the typing code with the toggle key still held,
    // so its name is kept out of Input here.
    if (key == toggleKey) return;
    Input += Shift ? key : LowerAscii(key);
}

void TConsole::Slide() {
    // With MaxHeight 300 the normal step opens the panel in 30 ticks. Overshoot is clamped at both
    // ends, and Visible drops only once Height is back at 0, so a closing panel is still drawn.
    SlideStep = FastOpen ? MaxHeight : kNormalSlideStep;
    if (Opened) {
        Height += SlideStep;
    } else {
        Height -= SlideStep;
    }
    if (Height <= 0) {
        Height = 0;
        Visible = false;
    }
    if (Height > 0) Visible = true;
    if (Height >= MaxHeight) Height = MaxHeight;
}

void TConsole::Draw(plat::TPowerDraw& powerDraw) {
    if (!Visible) return;
    const int w = Width;
    const int h = Height;
    const plat::TColor panel = (static_cast<std::uint32_t>(Alpha) << 24) | kPanelColor;
    const plat::TQuad quad{{{0, 0},
                            {static_cast<double>(w) + 1, 0},
                            {static_cast<double>(w) + 1, static_cast<double>(h) + 1},
                            {0, static_cast<double>(h) + 1}}};
    powerDraw.FillQuad(quad, plat::Color4(panel), kEffectBlend);
    powerDraw.Line(0, h, w / 2, h, kEdgeOuterColor, kEdgeInnerColor, kEffectCopy);
    powerDraw.Line(w / 2, h, w, h, kEdgeInnerColor, kEdgeOuterColor, kEffectCopy);
    // Newest first, upward; 64-bit so a huge log or scroll cannot overflow. Once a line is
    // above the top, every older one is too.
    const std::int64_t count = Lines.Count();
    for (std::int64_t i = count - 1; i >= 0; --i) {
        // The bottom 15 pixels belong to the input line. At h 300 and Scroll 0 the newest line
        // lands at 270 and the one before it at 255. Scroll -15 pushes the newest to 285, where it
        // is skipped while the loop carries on to older lines.
        const std::int64_t y = std::int64_t(h) - kLineHeight - kLineHeight * (count - i) - Scroll;
        if (y < 0) break;
        if (y < h - kLineHeight)
            TextOut(Font, Lines[static_cast<int>(i)], 0, static_cast<int>(y), kTextColor, false);
    }
    TextOut(Font, "]" + Input + "_", 0, h - kLineHeight, kTextColor, false);
    TextOut(Font, "v 1.0.6", w - 50, h - kLineHeight, kTextColor, false);
}

void TConsole::TextOut(plat::TPowerFont* font, const std::string& text, int x, int y, std::uint32_t color,
                       bool centered) {
    if (font == nullptr) return;
    if (centered) x -= font->TextWidth(text) / 2;
    font->TextOut(text, x, y, color);
}

void TConsole::CompleteCommand(std::string prefix) {
    int matches = 0;
    for (const std::string& name : ConsoleCommands) {
        if (!name.starts_with(prefix)) continue;
        ++matches;
        Lines.Add(">  " + name);
        // A lone match replaces the input; a second one puts the typed prefix back. "gm_s" first
        // becomes "gm_scale ", then "gm_s" again when "gm_scalespeed" matches too. Without a match
        // Input stays as typed.
        Input = matches == 1 ? name + " " : prefix;
    }
}

// No command is interpreted yet: every line is echoed into the message lines.
bool TConsole::Execute(const std::string&) {
    return false;
}

void RegisterConsoleCommand(const std::string& name) {
    if (!name.empty()) ConsoleCommands.Add(LowerAscii(name));
}

void CreateConsole(plat::TPowerFont* font) {
    if (Console == nullptr) Console = new TConsole(font);
}

void FreeConsole() {
    if (Console != nullptr) Console->Release();
}

std::string GetWord(const std::string& s, int index) {
    if (index < 0) return {};
    std::size_t start = 0;
    for (int word = 0; word < index; ++word) {
        const std::size_t blank = s.find(' ', start);
        if (blank == std::string::npos) return {};
        start = blank + 1;
    }
    // For the last word find returns npos, and substr cuts the huge count at the end of the
    // string. Two blanks in a row enclose an empty word: in "gamma  5" word 1 is "" and word 2 is
    // "5".
    return s.substr(start, s.find(' ', start) - start);
}

namespace {

// Registered before the window exists, as the commands unit does when the program starts.
const bool kCommandsRegistered = [] {
    // Statics in one source file are initialised in order of definition, so ConsoleCommands,
    // defined near the top, is already built here. Moving this above it would add names to an
    // unconstructed list.
    for (const char* name :
         {"con_alpha",   "con_fastopen", "con_save",      "dev_collisions", "dev_info", "dev_mapinfo",
          "dev_loadmap", "dev_quest",    "dev_savegame",  "dev_loadgame",   "gm_scale", "gm_autoscale",
          "gm_minscale", "gm_maxscale",  "gm_scalespeed", "gm_fog",         "gm_rain",  "alpha",
          "detaillevel", "clear",        "cmdlist",       "quit",           "exit",     "version",
          "sensitivity", "gamma"})
        RegisterConsoleCommand(name);
    return true;
}();

} // namespace
