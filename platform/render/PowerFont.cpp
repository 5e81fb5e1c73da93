#include "platform/render/PowerFont.h"

#include "platform/render/FontFile.h"
#include "platform/render/PowerDraw.h"

#include <algorithm>

namespace plat {

namespace {

constexpr int kTextEffect = 4;
// Far outside the screen; keeps a silly advance or position from overflowing a coordinate.
constexpr std::int64_t kCoordLimit = std::int64_t(1) << 28;
constexpr int kMaxScale = 256 * 256;

std::int32_t Coord(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

std::uint8_t Code(char c) {
    return static_cast<std::uint8_t>(c);
}

} // namespace

std::int64_t TPowerFont::Scaled(std::int64_t v) const {
    return std::clamp(v, -kCoordLimit, kCoordLimit) * std::clamp(Scale, 0, kMaxScale) / 256;
}

int TPowerFont::LoadFromFile(const std::string& path, std::uint32_t /*texFormat*/) {
    TFontFile file;
    if (!LoadFontFile(path, file)) return kFontLoadFailed;
    for (std::size_t code = 0; code < glyphs_.size(); ++code) {
        const TFontGlyph& from = file.Glyphs[code];
        TGlyph& glyph = glyphs_[code];
        glyph.Advance = from.Advance;
        glyph.OffsetX = from.OffsetX;
        glyph.OffsetY = from.OffsetY;
        std::vector<TColor> texels(from.Alpha.size());
        std::transform(from.Alpha.begin(), from.Alpha.end(), texels.begin(),
                       [](std::uint8_t a) { return MakeColor(255, 255, 255, a); });
        glyph.Image = TAGFImage(PowerDraw);
        glyph.Image.Assign(from.Width, from.Height, 1, std::move(texels));
    }
    lineHeight_ = file.LineHeight;
    minAdvance_ = 0;
    minOffsetX_ = 0;
    for (const TGlyph& glyph : glyphs_) {
        minAdvance_ = std::min(minAdvance_, glyph.Advance);
        if (!glyph.Image.Empty()) minOffsetX_ = std::min(minOffsetX_, glyph.OffsetX);
    }
    return 0;
}

// A glyph outside the view changes no pixel, so leaving it out changes nothing on screen.
void TPowerFont::TextOut(std::string_view text, int x, int y, TColor color) const {
    if (PowerDraw == nullptr) return;
    const TRect view{0, 0, kFrameWidth, kFrameHeight};
    // Scaling keeps the order of positions, so with no step going back every later bitmap
    // starts right of this pen's furthest-left one.
    const bool forwardOnly = std::int64_t(minAdvance_) + Spacing >= 0;
    std::int64_t pen = 0;
    for (const char c : text) {
        if (forwardOnly && x + Scaled(pen + minOffsetX_) >= view.Right) break;
        const TGlyph& glyph = glyphs_[Code(c)];
        if (!glyph.Image.Empty()) {
            const std::int64_t left = x + Scaled(pen + glyph.OffsetX);
            const std::int64_t top = y + Scaled(glyph.OffsetY);
            const TRect dest{Coord(left), Coord(top), Coord(left + Scaled(glyph.Image.PatternWidth())),
                             Coord(top + Scaled(glyph.Image.PatternHeight()))};
            const bool inView = dest.Left < view.Right && dest.Right > view.Left && dest.Top < view.Bottom &&
                                dest.Bottom > view.Top;
            if (inView) PowerDraw->RenderImageColor(&glyph.Image, dest, 0, color, kTextEffect);
        }
        pen += std::int64_t(glyph.Advance) + Spacing;
    }
}

int TPowerFont::TextWidth(std::string_view text) const {
    if (text.empty()) return 0;
    std::int64_t pen = 0;
    for (const char c : text) pen += std::int64_t(glyphs_[Code(c)].Advance) + Spacing;
    // Spacing goes between glyphs, not after the last one.
    return Coord(Scaled(pen - Spacing));
}

int TPowerFont::TextHeight(std::string_view /*text*/) const {
    return Coord(Scaled(lineHeight_));
}

} // namespace plat
