// The keyboard's scan codes as the game numbers its keys, for tests that press them.
#pragma once

namespace zentest {
// Being inline, its names are found directly in zentest, and a test can also bring in the codes
// alone with a using-directive for zentest::scancodes.
inline namespace scancodes {

inline constexpr int kScanEscape = 1;
inline constexpr int kScan1 = 2;
inline constexpr int kScan5 = 6;
inline constexpr int kScanMinus = 12;
inline constexpr int kScanEquals = 13;
inline constexpr int kScanBackspace = 14;
inline constexpr int kScanTab = 15;
// Letters count up from the left along each keyboard row, from 16, 30 and 44, as LetterScanCode
// reckons them: E is 16 + 2 = 18.
inline constexpr int kScanQ = 16;
inline constexpr int kScanW = 17;
inline constexpr int kScanE = 18;
inline constexpr int kScanR = 19;
inline constexpr int kScanI = 23;
inline constexpr int kScanO = 24;
inline constexpr int kScanEnter = 28;
inline constexpr int kScanA = 30;
inline constexpr int kScanS = 31;
inline constexpr int kScanD = 32;
inline constexpr int kScanH = 35;
inline constexpr int kScanSemicolon = 39;
inline constexpr int kScanAcute = 40;
inline constexpr int kScanGrave = 41;
inline constexpr int kScanLeftShift = 42;
inline constexpr int kScanZ = 44;
inline constexpr int kScanB = 48;
inline constexpr int kScanSlash = 53;
inline constexpr int kScanRightShift = 54;
inline constexpr int kScanSpace = 57;
inline constexpr int kScanF5 = 63;
inline constexpr int kScanNum5 = 76;
// The main slash key's code plus 128, 53 + 128 = 181, which keeps the two keys apart.
inline constexpr int kScanNumSlash = 181;
inline constexpr int kScanArrowUp = 200;
inline constexpr int kScanPageUp = 201;
inline constexpr int kScanEnd = 207;
inline constexpr int kScanPageDown = 209;

} // namespace scancodes
} // namespace zentest
