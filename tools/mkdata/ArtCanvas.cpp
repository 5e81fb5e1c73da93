/*
 * Paints pictures with cairo and turns them into the texels of a TAGFImage. A painter callback
 * draws on an ARGB32 surface, SurfaceTexels converts its premultiplied pixels to straight alpha,
 * and PaintPatterns or PaintSliced packs the result pattern after pattern. RoundedRect and Ellipse
 * only add to the current path, so the caller must fill or stroke next; the other shape helpers
 * paint at once and leave their source and line settings on the context. Text goes through a
 * FreeType face opened for each call, and its glyphs are used as masks for the colour.
 */
#include "tools/mkdata/ArtCanvas.h"

#include "tools/mkdata/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace mkdata::art {
namespace {

// Drops one reference. A context holds its own reference to its surface, so the two may be
// released in either order.
struct TSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct TContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using TSurface = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;
using TContext = std::unique_ptr<cairo_t, TContextDeleter>;

TSurface NewSurface(int w, int h) {
    TSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo reports failure, such as a size it cannot handle, through the status and not a null
    // pointer. The surface is already owned here, so the throw releases it.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                                 " surface");
    return s;
}

// Divides the alpha back out, rounding to nearest: channel 64 at alpha 128 gives (16320 + 64) /
// 128 = 128. Alpha must not be 0, and the cap holds a channel larger than its alpha at 255.
std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    return std::uint8_t(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

} // namespace

// Moves from a at t = 0 to b at t = 1; t is not clamped.
TRgb Mix(TRgb a, TRgb b, double t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// Darkening multiplies, but lightening blends towards white, so no component passes 1. For a
// component of 0.4, factor 0.45 gives 0.18 and 1.45 gives 0.4 + 0.6 * 0.45 = 0.67; from 2 upwards
// the result is white.
TRgb Shade(TRgb c, double factor) {
    if (factor <= 1.0) return {c.R * factor, c.G * factor, c.B * factor};
    const double t = std::min(1.0, factor - 1.0);
    return Mix(c, {1, 1, 1}, t);
}

std::vector<plat::TColor> SurfaceTexels(cairo_surface_t* surface) {
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<plat::TColor> texels(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may exceed w * 4, so rows are found by byte offset; the
        // output has no padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x]; // 0xAARRGGBB in native order, colour premultiplied
            const std::uint32_t a = p >> 24;
            plat::TColor& out = texels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                out = 0;
                continue;
            }
            out = plat::MakeColor(Unpremultiply((p >> 16) & 0xFF, a), Unpremultiply((p >> 8) & 0xFF, a),
                                  Unpremultiply(p & 0xFF, a), std::uint8_t(a));
        }
    }
    return texels;
}

plat::TAGFImage PaintPatterns(int pw, int ph, int count, const TPatternPainter& paint) {
    std::vector<plat::TColor> all;
    all.reserve(std::size_t(pw) * std::size_t(ph) * std::size_t(count));
    for (int p = 0; p < count; ++p) {
        // A new surface starts transparent, so nothing from one pattern shows in the next.
        TSurface surface = NewSurface(pw, ph);
        TContext cr(cairo_create(surface.get()));
        paint(cr.get(), p);
        cr.reset();
        const std::vector<plat::TColor> texels = SurfaceTexels(surface.get());
        // Pattern p therefore starts at texel p * pw * ph.
        all.insert(all.end(), texels.begin(), texels.end());
    }
    plat::TAGFImage image;
    image.Assign(pw, ph, count, std::move(all));
    return image;
}

plat::TAGFImage PaintSliced(int pw, int ph, int columns, int rows, const TPicturePainter& paint) {
    const int w = pw * columns;
    TSurface surface = NewSurface(w, ph * rows);
    {
        // The inner block ends the context before the surface is read.
        TContext cr(cairo_create(surface.get()));
        paint(cr.get());
    }
    const std::vector<plat::TColor> whole = SurfaceTexels(surface.get());
    std::vector<plat::TColor> all;
    all.reserve(whole.size());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col)
            for (int y = 0; y < ph; ++y) {
                const auto start = whole.begin() + std::ptrdiff_t(row * ph + y) * w + col * pw;
                all.insert(all.end(), start, start + pw);
            }
    plat::TAGFImage image;
    image.Assign(pw, ph, columns * rows, std::move(all));
    return image;
}

// Hashes the four lattice points around (x, y) to values 0..1 and blends them, across first and
// then down. Both size and cells must be above 0.
double PeriodicNoise(double x, double y, int size, int cells, std::uint32_t seed) {
    const auto lattice = [&](int ix, int iy) {
        // The second remainder brings negatives into range: with 8 cells, -1 becomes 7 and 8
        // becomes 0, which is what makes opposite edges meet.
        ix = ((ix % cells) + cells) % cells;
        iy = ((iy % cells) + cells) % cells;
        // Unsigned arithmetic wraps on overflow, so the hash is well defined and repeatable for a
        // seed.
        std::uint32_t h = seed ^ (std::uint32_t(ix) * 73856093u) ^ (std::uint32_t(iy) * 19349663u);
        h = (h ^ (h >> 13)) * 1274126177u;
        return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    const double fx = x * cells / size, fy = y * cells / size;
    // floor, unlike a plain cast, keeps the fraction in 0..1 for negative coordinates too.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // This curve is flat at 0 and 1, so no crease shows along the lattice lines. A fraction of
    // 0.25 becomes 0.0625 * 2.5 = 0.15625.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * sx;
    const double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Writes straight into the surface memory, so the context's transform and clip have no effect.
// Components must stay within 0..1: a larger one would spill into the neighbouring channel.
// Fractions are cut, so 0.5 is stored as 127.
void PaintOpaque(cairo_t* cr, const std::function<TRgb(int x, int y)>& colour) {
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const TRgb c = colour(x, y);
            row[x] = 0xFF000000u | std::uint32_t(c.R * 255) << 16 | std::uint32_t(c.G * 255) << 8 |
                     std::uint32_t(c.B * 255);
        }
    }
    // Tells cairo the memory changed behind its back, so later drawing does not use stale
    // contents.
    cairo_surface_mark_dirty(s);
}

void SetColor(cairo_t* cr, TRgb c, double alpha) {
    cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Corners may take at most half the shorter side: a height of 8 with r = 5 gives 4, so the
    // arcs never overlap.
    r = std::min({r, w / 2, h / 2});
    // Prevents a line from the previous current point; the straight sides come from cairo joining
    // each arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A scale of 0 cannot be inverted and would put the context into an error state, hence the
    // small minimum.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, while the scale does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void FillOutlined(cairo_t* cr, TRgb fill, double lineWidth, double alpha) {
    SetColor(cr, fill, alpha);
    // The path is kept for the outline, which is centred on it and so covers the outer rim of the
    // fill; the stroke then clears it.
    cairo_fill_preserve(cr);
    SetColor(cr, pal::Ink, 0.85 * alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Sheen(cairo_t* cr, double cx, double cy, double r, double strength) {
    // The bright centre sits up and to the left of the circle's own: for r = 20 it is moved by 7
    // on both axes and still lies inside.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    // The arc joins whatever path exists, so the path should be empty on entry.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so ours can be dropped.
    cairo_pattern_destroy(g);
}

// Paints from the inside out: the shaded body, a light line along the left and top, a dark one
// along the right and bottom, and the outline last, over the body's edge.
void Panel(cairo_t* cr, double x, double y, double w, double h, TRgb body, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x, y + h);
    const TRgb top = Shade(body, 1.12), bottom = Shade(body, 0.78);
    cairo_pattern_add_color_stop_rgba(g, 0, top.R, top.G, top.B, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.R, bottom.G, bottom.B, alpha);
    RoundedRect(cr, x, y, w, h, 5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Shade(body, 1.45), alpha);
    cairo_move_to(cr, x + 3, y + h - 4);
    cairo_line_to(cr, x + 3, y + 3);
    cairo_line_to(cr, x + w - 4, y + 3);
    cairo_stroke(cr);
    SetColor(cr, Shade(body, 0.45), alpha);
    cairo_move_to(cr, x + w - 3, y + 4);
    cairo_line_to(cr, x + w - 3, y + h - 3);
    cairo_line_to(cr, x + 4, y + h - 3);
    cairo_stroke(cr);
    // The half-pixel shift puts the 1-wide line over whole pixels instead of blurring it across
    // two, when x and y are whole.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 5);
    SetColor(cr, pal::Ink, alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Inset(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    // The game writes black text into these fields, so they stay light.
    RoundedRect(cr, x, y, w, h, 3);
    SetColor(cr, Shade(pal::UiLight, 1.45), alpha);
    cairo_fill(cr);
    // A 1.5-wide line centred 0.75 inside has its outer side exactly on the field's edge. The dark
    // line is at the upper left and the light one at the lower right, the reverse of Panel, which
    // makes the field look sunken.
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Shade(pal::UiDark, 0.6), alpha);
    cairo_move_to(cr, x + 0.75, y + h);
    cairo_line_to(cr, x + 0.75, y + 0.75);
    cairo_line_to(cr, x + w, y + 0.75);
    cairo_stroke(cr);
    SetColor(cr, Shade(pal::UiLight, 1.8), alpha);
    cairo_move_to(cr, x + w - 0.75, y + 1);
    cairo_line_to(cr, x + w - 0.75, y + h - 0.75);
    cairo_line_to(cr, x + 1, y + h - 0.75);
    cairo_stroke(cr);
}

// Uses the same edge geometry as Inset on a dark body, so the two fields line up when given the
// same rectangle.
void DarkInset(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    RoundedRect(cr, x, y, w, h, 3);
    SetColor(cr, Shade(pal::UiDark, 0.45), alpha);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, pal::Ink, alpha);
    cairo_move_to(cr, x + 0.75, y + h);
    cairo_line_to(cr, x + 0.75, y + 0.75);
    cairo_line_to(cr, x + w, y + 0.75);
    cairo_stroke(cr);
    SetColor(cr, pal::UiLight, alpha);
    cairo_move_to(cr, x + w - 0.75, y + 1);
    cairo_line_to(cr, x + w - 0.75, y + h - 0.75);
    cairo_line_to(cr, x + 1, y + h - 0.75);
    cairo_stroke(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, TRgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.R, c.G, c.B, alpha);
    // At 35% of the radius only 55% of the alpha is left, where an even fade would have 65%, so
    // the core stands out from a wider, fainter halo.
    cairo_pattern_add_color_stop_rgba(g, 0.35, c.R, c.G, c.B, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, c.R, c.G, c.B, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

namespace {

// DejaVu Sans Bold at pixelSize, opened for one call and closed after it.
class TBannerFace {
public:
    explicit TBannerFace(int pixelSize) {
        const std::string path = std::string(kFontFolder) + "DejaVuSans-Bold.ttf";
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType");
        if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0 ||
            FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize)) != 0) {
            // The destructor does not run when a constructor throws, so the library is closed
            // here; closing it also frees a face that opened but refused the size.
            FT_Done_FreeType(library_);
            throw std::runtime_error("font " + path + " is missing: install the Debian package " +
                                     kFontPackage);
        }
    }
    ~TBannerFace() {
        // The face belongs to the library and must go first.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same handles twice.
    TBannerFace(const TBannerFace&) = delete;
    TBannerFace& operator=(const TBannerFace&) = delete;
    FT_Face Face() const { return face_; }
    // Adds up advances, which FreeType gives in 1/64 pixel: 832 is 13 pixels. Each byte is taken
    // as one character code, so multi-byte text would be measured piece by piece, and a character
    // that fails to load adds nothing.
    double Width(const std::string& text) const {
        double width = 0;
        for (const char ch : text)
            if (FT_Load_Char(face_, FT_ULong(std::uint8_t(ch)), FT_LOAD_DEFAULT) == 0)
                width += face_->glyph->advance.x / 64.0;
        return width;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

} // namespace

// Opens and closes the font file for each call, so a caller measuring many lines pays for it each
// time.
double BannerTextWidth(const std::string& text, int pixelSize) {
    return TBannerFace(pixelSize).Width(text);
}

void BannerText(cairo_t* cr, const std::string& text, double x, double y, int pixelSize, TRgb c,
                double alpha) {
    const TBannerFace banner(pixelSize);
    const FT_Face face = banner.Face();
    const double width = banner.Width(text);
    double pen = x - width / 2;
    SetColor(cr, c, alpha);
    for (const char ch : text) {
        // The cast through uint8 keeps bytes above 127 from turning into huge codes. A skipped
        // character moves nothing, in line with Width, so the text stays centred.
        if (FT_Load_Char(face, FT_ULong(std::uint8_t(ch)), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // A space has an empty bitmap but still moves the pen below.
        if (bitmap.width > 0 && bitmap.rows > 0) {
            const int w = int(bitmap.width), h = int(bitmap.rows);
            const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
            std::vector<unsigned char> mask(std::size_t(stride) * std::size_t(h));
            // The two row lengths can differ: cairo wants a multiple of 4 bytes, so a glyph 13
            // wide takes 16. Rows are therefore copied one at a time.
            for (int row = 0; row < h; ++row)
                std::copy_n(bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch, w,
                            mask.begin() + std::ptrdiff_t(row) * stride);
            // The surface borrows the mask's memory without copying it; the mask is declared first
            // so that it outlives the surface.
            TSurface glyph(cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_A8, w, h, stride));
            // The glyph is placed on a whole pixel across to stay sharp, but pen itself is not
            // rounded, so errors do not add up along the line. bitmap_top counts upwards from the
            // baseline, hence the subtraction.
            cairo_mask_surface(cr, glyph.get(), std::round(pen) + face->glyph->bitmap_left,
                               y - face->glyph->bitmap_top);
        }
        pen += face->glyph->advance.x / 64.0;
    }
}

} // namespace mkdata::art
