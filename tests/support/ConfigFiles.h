// Config.ini as players leave it, for the tests of its writer: the keys the shutdown writes in
// their order, and a table of starting files that each hold something the writer must keep.
#pragma once

#include <string>
#include <vector>

namespace zentest {

// The section belongs to the key's identity, as the shutdown's order moves back and forth between
// the two sections: "Dynamic controls" of Controls falls between "True color" and "Play music" of
// System.
struct TConfigKey {
    const char* Section;
    const char* Key;
};

// Every setting the shutdown writes, in the order it writes them.
inline constexpr TConfigKey kShutdownConfigKeys[] = {
    {"System", "Windowed mode"},    {"System", "Antialias"},
    {"System", "Alpha effects"},    {"System", "VSync"},
    {"System", "True color"},       {"Controls", "Dynamic controls"},
    {"System", "Play music"},       {"Controls", "Forward"},
    {"Controls", "Backward"},       {"Controls", "Left"},
    {"Controls", "Right"},          {"Controls", "Change skill"},
    {"Controls", "Game Menu"},      {"Controls", "Reload"},
    {"Controls", "Action"},         {"Controls", "Run"},
    {"Controls", "Use skill"},      {"System", "Effects amount"},
    {"Controls", "Dynamic camera"}, {"Controls", "Mouse sens"},
};

struct TConfigStart {
    const char* Name;
    bool Exists; // false: no file at all
    // The file's exact content. Line breaks, blanks and byte-order marks are what several cases
    // differ in, so a test has to put it on disk unchanged.
    std::string Bytes;
};

// Builds the table anew on each call, so a caller may change its copy. Name tells the cases apart
// and should stay unique.
inline std::vector<TConfigStart> ConfigStartFiles() {
    std::string longFile = "[System]\r\nWindowed mode=1\r\n";
    // The number makes each note different, so a lost, repeated or moved line shows in a
    // comparison. The notes come to about 769,000 bytes.
    for (int i = 0; i < 20000; ++i)
        longFile += "; a note the player keeps, line " + std::to_string(i) + "\r\n";
    // Placed after the notes, so that a key the shutdown writes lies at the far end of the file.
    longFile += "[Controls]\r\nLeft=a\r\n";
    // "The whole file" holds all twenty keys of kShutdownConfigKeys, grouped by section instead of
    // in writing order; a key added there belongs here too. Literals become strings up to their
    // first zero byte, so a case containing one needs an explicit length. A hex escape also takes
    // in the hex digits after it: "\xBF[" ends at the bracket, but a letter from A to F there
    // would be read as part of the number.
    return {
        {"no file", false, ""},
        {"an empty file", true, ""},
        {"the whole file in its own order", true,
         "[System]\r\nWindowed mode=1\r\nAntialias=1\r\nAlpha effects=1\r\nVSync=0\r\nTrue color=1\r\n"
         "Play music=1\r\nEffects amount=1\r\n[Controls]\r\nDynamic controls=1\r\nForward=w\r\nBackward=s\r\n"
         "Left=a\r\nRight=d\r\nChange skill=q\r\nGame Menu=space\r\nReload=r\r\nAction=0\r\nRun=Left "
         "Shift\r\n"
         "Use skill=1\r\nDynamic camera=1\r\nMouse sens=1.5\r\n"},
        {"a player's order, comments, blank lines and unknown keys", true,
         "; my settings\r\n\r\n[Controls]\r\nMouse sens=2\r\n; arrows\r\nLeft=Arrow Left\r\nCheat=on\r\n\r\n"
         "[System]\r\nGamma=7\r\nWindowed mode=1\r\n\r\n[Mine]\r\nA=1\r\n"},
        {"only one section", true, "[Controls]\r\nRun=Right Shift\r\n"},
        {"names in other cases and blanks around them", true,
         "[ system ]\r\n  windowed MODE = 1 \r\n[CONTROLS]\r\ngame menu=Enter\r\n"},
        {"line feeds only and no last break", true, "[System]\nVSync=1\n\n[Controls]\nLeft=j"},
        {"carriage returns only", true, "[System]\rVSync=1\r[Controls]\rLeft=j\r"},
        {"a byte-order mark", true, "\xEF\xBB\xBF[System]\r\nWindowed mode=1\r\n"},
        {"two byte-order marks", true, "\xEF\xBB\xBF\xEF\xBB\xBF[System]\r\nWindowed mode=1\r\n"},
        {"a section twice", true, "[System]\r\nVSync=1\r\n[Controls]\r\n[System]\r\nAntialias=0\r\n"},
        {"quoted values and a key without a value", true,
         "[Controls]\r\nForward=\"w\"\r\nBackward=\r\nbroken line\r\n"},
        {"a long file", true, longFile},
    };
}

} // namespace zentest
