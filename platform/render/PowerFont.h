// Bitmap text: one glyph per byte value of the single-byte code page, drawn white-modulated
// through the renderer so a text takes the colour it is given.
#pragma once

#include "platform/Types.h"
#include "platform/render/AGFImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class TPowerDraw;

inline constexpr int kFontLoadFailed = -1;

class TPowerFont {
public:
    explicit TPowerFont(TPowerDraw* powerDraw = nullptr) : PowerDraw(powerDraw) {}

    TPowerDraw* PowerDraw = nullptr;
    int Scale = 256;       // 256 is the font's own size
    int Spacing = 0;       // extra pixels between glyphs
    bool TextTags = false; // the game's texts carry no tags; kept as set

    // 0 = ok. A failed load keeps the font that was loaded before.
    int LoadFromFile(const std::string& path, std::uint32_t texFormat);

    // (x, y) is the text's top-left. Drawn with effect 4 and the glyphs' own alpha; the colour
    // tints the white glyphs (its alpha plays no part), so 0 gives black text. Only the glyphs
    // that reach into the frame are drawn, and while no step goes back the
    // text is walked no further than the right edge: a text far wider than the view costs what
    // it shows.
    void TextOut(std::string_view text, int x, int y, TColor color) const;
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

private:
    struct TGlyph {
        int Advance = 0;
        int OffsetX = 0;
        int OffsetY = 0;
        TAGFImage Image;
    };
    std::int64_t Scaled(std::int64_t v) const;

    int lineHeight_ = 0;
    // Over every glyph: the shortest step, and the furthest a bitmap reaches left of its pen.
    int minAdvance_ = 0;
    int minOffsetX_ = 0;
    std::array<TGlyph, 256> glyphs_;
};

} // namespace plat
