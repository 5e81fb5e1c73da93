// The bitmap font file: one glyph per byte value (the single-byte code page), white with
// coverage in alpha. Shared by the font loader, the content builder and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct TFontGlyph {
    int Advance = 0; // pen step to the next glyph, in pixels
    int OffsetX = 0; // bitmap's left edge from the pen position
    int OffsetY = 0; // bitmap's top edge from the text's top
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Alpha; // Width × Height coverage, rows top-down
};

struct TFontFile {
    int LineHeight = 0; // TextHeight of any text
    std::array<TFontGlyph, 256> Glyphs{};
};

bool SaveFontFile(const std::string& path, const TFontFile& font, std::string* error = nullptr);
bool LoadFontFile(const std::string& path, TFontFile& font);

} // namespace plat
