// The drop-down console: a panel that slides down from the top of the screen, one line of
// typed input, and the message lines that are also the game's message log.
#pragma once

#include "platform/system/StringList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class TPowerDraw;
class TPowerFont;
class TPowerInput;
} // namespace plat

class TConsole {
public:
    explicit TConsole(plat::TPowerFont* font);
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;

    bool Opened = false;   // the state the panel slides toward
    bool FastOpen = false; // slide in one tick
    bool Visible = false;  // the panel has a height above 0; the game pauses the player's control
    int Width = 800;
    int MaxHeight = 300;
    int Height = 0;
    int Scroll = 0; // moves the message lines down (negative) or up (positive)
    int Alpha = 200;
    int SlideStep = 0;
    plat::TPowerFont* Font = nullptr; // not owned
    std::string LastKey;
    plat::TStringList Lines; // oldest first, without a limit
    int RepeatCounter = 0;
    int RepeatDelay = 20;
    std::string Input;
    std::string LastCommand;
    bool Shift = false;
    std::uint8_t KeyHold = 0; // 0: a new key this tick; 1: its second tick; 2: held longer

    // Destroys the console and empties the Console reference.
    void Release();

    // One tick of keyboard handling and of the slide, right after the input update.
    void ProcessInput(plat::TPowerInput& powerInput, const std::string& toggleKey);
    // The panel, when visible; drawn last, just before the frame is presented.
    void Draw(plat::TPowerDraw& powerDraw);
    void TextOut(plat::TPowerFont* font, const std::string& text, int x, int y, std::uint32_t color,
                 bool centered);
    void UpdateKeyHold(bool sameKey);
    void CompleteCommand(std::string prefix); // a copy: completion rewrites Input
    // The command interpreter: false when the line names no command, so the console echoes it.
    bool Execute(const std::string& line);

private:
    // True when the key was one of the editing keys, which end the tick at once.
    bool ActOnListedKey(const std::string& key);
    void AppendKeyName(const std::string& key, const std::string& toggleKey);
    void Slide();
};

extern TConsole* Console; // null before CreateConsole and after FreeConsole

// The registered command names in lower case, in the order of registration: what Tab
// completes and "cmdlist" lists. A name already listed is not listed again.
extern plat::TStringList ConsoleCommands;
void RegisterConsoleCommand(const std::string& name);

// A command's work: the console that runs it and the typed line in lower case. It answers
// with lines of its own.
using TConsoleHandler = void (*)(TConsole& console, const std::string& line);
struct TConsoleCommand {
    std::string Name; // lower case
    TConsoleHandler Handler = nullptr;
};
// Every command Execute knows, listed or not, looked up by the line's first word.
extern std::vector<TConsoleCommand> ConsoleTable;
// A name given twice keeps one row, with the later handler; an empty name or a missing
// handler is ignored.
void AddConsoleHandler(const std::string& name, TConsoleHandler handler);
// Appends a message line to the console, the game's message log; nothing before the
// console exists or after it is freed.
void AddConsoleLine(const std::string& line);

void CreateConsole(plat::TPowerFont* font);
void FreeConsole();

// Word number `index`, from 0, of `s` cut at every single blank; "" when there are fewer.
std::string GetWord(const std::string& s, int index);
