// A word typed on the keyboard as a person types it, for the tests of the name boxes.
#pragma once

#include "tests/support/ScanCodes.h"

#include <functional>
#include <string>

namespace zentest {

// The scan code of a letter key, either case; 0 for anything else.
inline int LetterScanCode(char letter) {
    static const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int firstCodes[] = {16, 30, 44};
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    for (int row = 0; row < 3; ++row) {
        const std::size_t at = rows[row].find(lower);
        if (at != std::string::npos) return firstCodes[row] + static_cast<int>(at);
    }
    return 0;
}

// Each letter of the word in turn, `every` ticks apart: its key (with Left Shift for a
// capital) held for `held` ticks, then up for the rest. setKey(code, down) changes a key for
// the next tick, tick() runs one.
inline void TypeAtPace(const std::string& word, int every, int held,
                       const std::function<void(int, bool)>& setKey, const std::function<void()>& tick) {
    for (const char letter : word) {
        const bool capital = letter >= 'A' && letter <= 'Z';
        const int code = LetterScanCode(letter);
        for (int t = 0; t < every; ++t) {
            setKey(kScanLeftShift, capital && t < held);
            setKey(code, t < held);
            tick();
        }
    }
}

} // namespace zentest
