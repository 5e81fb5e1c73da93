// The two bitmap fonts, rasterised from DejaVu (Debian's fonts-dejavu-core): white glyphs with
// their coverage in alpha, one per byte of the Windows-1251 code page the game's text uses.
// The small font is monospaced at a 5-pixel step: the hover box sizes itself at 6 pixels a
// character, so its text fits with room to spare, and the HUD's labels centred near the view's
// left edge ("Stamina" on x 18) stay inside it. The big one is a bold sans whose width fits the
// menu and prompt boxes.
#include "tools/mkdata/FontFaces.h"
#include "tools/mkdata/MkData.h"

#include "platform/render/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace mkdata {
namespace {

struct TFontSetting {
    const char* File; // in the game folder's System/
    const char* Face; // in kFontFolder
    int PixelWidth;   // narrower than PixelSize for a condensed face
    int PixelSize;
    int LineHeight;   // TextHeight; the layouts space their lines by this or more
    int FixedAdvance; // 0: each glyph's own
    // Hinted across as well as down: the condensed cells would blur thin strokes to grey.
    bool HintedAcross;
};

// The small font keeps descenders inside its 10-pixel rows, each glyph condensed to its 5-pixel
// cell and centred in it.
constexpr TFontSetting kFontSettings[] = {
    {"Techno7.fnt", "DejaVuSansMono-Bold.ttf", 8, 9, 10, 5, true},
    {"Techno14.fnt", "DejaVuSans-Bold.ttf", 14, 14, 17, 0, false},
};

// Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are А..я in order. 0x98 has no character.
constexpr std::array<char32_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char32_t Cp1251ToUnicode(int byte) {
    if (byte < 0x80) return char32_t(byte);
    if (byte < 0xC0) return kCp1251High[std::size_t(byte - 0x80)];
    return char32_t(0x0410 + (byte - 0xC0));
}

struct TLibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct TFaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using TLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, TLibraryDeleter>;
using TFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, TFaceDeleter>;

TFace OpenFace(FT_Library library, const TFontSetting& setting) {
    const std::string path = std::string(kFontFolder) + setting.Face;
    if (!std::filesystem::exists(path))
        throw std::runtime_error("font " + path + " is missing: install the Debian package " + kFontPackage);
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot read font " + path);
    TFace owned(face);
    if (FT_Set_Pixel_Sizes(face, FT_UInt(setting.PixelWidth), FT_UInt(setting.PixelSize)) != 0)
        throw std::runtime_error("font " + path + " has no size " + std::to_string(setting.PixelSize));
    return owned;
}

plat::TFontGlyph RasteriseGlyph(FT_Face face, char32_t code, int baseline, const TFontSetting& setting) {
    plat::TFontGlyph glyph;
    const FT_Int32 target = setting.HintedAcross ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_LIGHT;
    if (code == 0 || FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | target) != 0) return glyph;
    const int fixedAdvance = setting.FixedAdvance;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const double advance = double(slot->advance.x) / 64.0;
    glyph.Advance = fixedAdvance ? fixedAdvance : int(std::lround(advance));
    glyph.OffsetX = slot->bitmap_left + (fixedAdvance ? int(std::lround((fixedAdvance - advance) / 2)) : 0);
    glyph.OffsetY = baseline - slot->bitmap_top;
    glyph.Width = int(bitmap.width);
    glyph.Height = int(bitmap.rows);
    glyph.Alpha.resize(std::size_t(glyph.Width) * std::size_t(glyph.Height));
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x)
            glyph.Alpha[std::size_t(y) * std::size_t(glyph.Width) + std::size_t(x)] =
                bitmap.buffer[std::ptrdiff_t(y) * bitmap.pitch + x];
    return glyph;
}

plat::TFontFile RasteriseFont(FT_Library library, const TFontSetting& setting) {
    TFace face = OpenFace(library, setting);
    plat::TFontFile font;
    font.LineHeight = setting.LineHeight;
    // The cap height sits inside the line with the descenders below it.
    const int baseline = int(std::lround(double(face->size->metrics.ascender) / 64.0)) - 1;
    for (int byte = 32; byte < 256; ++byte)
        font.Glyphs[std::size_t(byte)] = RasteriseGlyph(face.get(), Cp1251ToUnicode(byte), baseline, setting);
    return font;
}

} // namespace

void BuildFonts(const TBuildContext& context) {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) throw std::runtime_error("cannot start FreeType");
    const TLibrary library(raw);
    const std::filesystem::path systemDir = context.GameDir / "System";
    std::filesystem::create_directories(systemDir);
    for (const TFontSetting& setting : kFontSettings) {
        const plat::TFontFile font = RasteriseFont(library.get(), setting);
        const std::filesystem::path path = systemDir / setting.File;
        std::string error;
        if (!plat::SaveFontFile(path.string(), font, &error))
            throw std::runtime_error("cannot write " + path.string() + ": " + error);
    }
}

} // namespace mkdata
