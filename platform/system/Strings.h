// Case folding as the game compares names: ASCII letters only, so the single-byte texts of
// the game's code page pass through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace plat {

constexpr char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
// Negative, zero or positive, like strcmp, with ASCII letters folded to upper case: the
// order the game saw its file lists in ("_a" after "Z").
int CompareText(std::string_view a, std::string_view b);

} // namespace plat
