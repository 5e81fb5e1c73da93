// The font file, little-endian:
//   "ZFNT", u32 version, i32 line height, then for each of the 256 byte values:
//   i32 advance, i32 offset x, i32 offset y, i32 width, i32 height, width × height alpha bytes.
#include "platform/render/FontFile.h"

#include "platform/archive/ByteStream.h"
#include "platform/system/Files.h"

namespace plat {

namespace {

// Writes a font to disk and reads it back, in one field order that both directions must share.
// Saving builds the whole file in memory and checks each glyph on the way, so a bad glyph ends it
// before anything is written. Loading applies the same size limits and fills a local font, handed
// over only when the bytes end exactly after the last glyph.
constexpr std::string_view kMagic = "ZFNT";
constexpr std::uint32_t kVersion = 1;
// Glyphs of a screen font; anything larger is a damaged file.
constexpr std::int32_t kMaxGlyphSide = 1024;

// Zero sides pass, so a glyph may have an advance but no alpha bytes.
bool GlyphSizeValid(std::int32_t width, std::int32_t height) {
    return width >= 0 && height >= 0 && width <= kMaxGlyphSide && height <= kMaxGlyphSide;
}

// Needs sides that passed GlyphSizeValid: a negative one would become a huge size. The largest
// result is 1024 × 1024 = 1048576.
std::size_t AlphaSize(std::int32_t width, std::int32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace

bool SaveFontFile(const std::string& path, const TFontFile& font, std::string* error) {
    const auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    TByteWriter out;
    out.Text(kMagic);
    out.U32(kVersion);
    out.I32(font.LineHeight);
    for (std::size_t code = 0; code < font.Glyphs.size(); ++code) {
        const TFontGlyph& glyph = font.Glyphs[code];
        // The loader takes the alpha length from width × height alone, so a mismatch here would
        // shift every later glyph.
        if (!GlyphSizeValid(glyph.Width, glyph.Height) ||
            glyph.Alpha.size() != AlphaSize(glyph.Width, glyph.Height))
            return fail("glyph " + std::to_string(code) + " has a bad size or coverage");
        out.I32(glyph.Advance);
        out.I32(glyph.OffsetX);
        out.I32(glyph.OffsetY);
        out.I32(glyph.Width);
        out.I32(glyph.Height);
        out.Raw(glyph.Alpha);
    }
    if (!WriteFileBytes(path, out.Bytes())) return fail("cannot write " + path);
    return true;
}

bool LoadFontFile(const std::string& path, TFontFile& font) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    TByteReader in(bytes);
    if (in.Text(kMagic.size()) != kMagic || in.U32() != kVersion) return false;

    TFontFile loaded;
    loaded.LineHeight = in.I32();
    for (TFontGlyph& glyph : loaded.Glyphs) {
        glyph.Advance = in.I32();
        glyph.OffsetX = in.I32();
        glyph.OffsetY = in.I32();
        glyph.Width = in.I32();
        glyph.Height = in.I32();
        // Must come before the alpha is read, whose length rests on these two sides.
        if (!in.Ok() || !GlyphSizeValid(glyph.Width, glyph.Height)) return false;
        const auto alpha = in.Raw(AlphaSize(glyph.Width, glyph.Height));
        if (!in.Ok()) return false;
        glyph.Alpha.assign(alpha.begin(), alpha.end());
    }
    if (!in.AtEnd()) return false;
    // Every earlier return leaves the caller's font as it was.
    font = std::move(loaded);
    return true;
}

} // namespace plat
