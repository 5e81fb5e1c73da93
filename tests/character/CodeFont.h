// A font whose glyphs can be read back from the frame: every byte is a full top row of four
// pixels that marks its cell, and below it the byte's low and high four bits, lowest left.
// With both fonts loaded from it, a screen's texts are read back at their place and colour.
#pragma once

#include "platform/render/FontFile.h"
#include "platform/render/PowerDraw.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zen::test {

constexpr int kCodeGlyphWidth = 4;
constexpr int kCodeGlyphAdvance = 5;

inline void WriteCodeFont(const std::string& path) {
    plat::TFontFile font;
    font.LineHeight = 3;
    for (std::size_t code = 0; code < font.Glyphs.size(); ++code) {
        plat::TFontGlyph& glyph = font.Glyphs[code];
        glyph.Advance = kCodeGlyphAdvance;
        glyph.Width = kCodeGlyphWidth;
        glyph.Height = 3;
        glyph.Alpha.assign(3 * kCodeGlyphWidth, 0);
        for (int bit = 0; bit < kCodeGlyphWidth; ++bit) glyph.Alpha[static_cast<std::size_t>(bit)] = 255;
        for (int bit = 0; bit < 8; ++bit)
            if ((code >> bit) & 1) glyph.Alpha[static_cast<std::size_t>(kCodeGlyphWidth + bit)] = 255;
    }
    ASSERT_TRUE(plat::SaveFontFile(path, font));
}

// The texts whose tops lie on row y in the colour, by the x of their first glyph.
inline std::map<int, std::string> CodeTextsOnRow(const plat::TPowerDraw& draw, int y, plat::TColor ink) {
    const auto pixel = [&draw](int x, int row) { return draw.BackBuffer().At(x, row) & 0x00FFFFFFu; };
    std::map<int, std::string> texts;
    int start = -1, next = -1;
    for (int x = 0; x + kCodeGlyphWidth <= 800;) {
        bool marked = true;
        for (int i = 0; i < kCodeGlyphWidth && marked; ++i) marked = pixel(x + i, y) == ink;
        if (!marked) {
            ++x;
            continue;
        }
        int code = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (pixel(x + bit % kCodeGlyphWidth, y + 1 + bit / kCodeGlyphWidth) == ink) code |= 1 << bit;
        if (x != next) start = x;
        texts[start] += static_cast<char>(code);
        next = x + kCodeGlyphAdvance;
        x = next;
    }
    return texts;
}

// Left-aligned texts start at x; centred ones half their width to the left of it.
inline int CodeTextLeft(const std::string& text, int x, bool centred) {
    return centred ? x - kCodeGlyphAdvance * static_cast<int>(text.size()) / 2 : x;
}

// The text that starts where `text` would, or "(nothing)".
inline std::string CodeTextAt(const plat::TPowerDraw& draw, const std::string& text, int x, int y,
                              bool centred, plat::TColor ink) {
    const std::map<int, std::string> texts = CodeTextsOnRow(draw, y, ink);
    const auto found = texts.find(CodeTextLeft(text, x, centred));
    return found == texts.end() ? std::string("(nothing)") : found->second;
}

} // namespace zen::test
