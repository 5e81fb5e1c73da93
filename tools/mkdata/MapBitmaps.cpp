#include "tools/mkdata/MapBitmaps.h"

#include "platform/system/Bitmap.h"
#include "tools/mkdata/SoundSynth.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace mkdata {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

void Rgb(cairo_t* cr, double r, double g, double b, double a = 1.0) {
    cairo_set_source_rgba(cr, r, g, b, a);
}

// The crashed transport, seen from above: the hull broken behind the wings, the nose section
// thrown askew, one wing torn off, soot where it burned. Drawn in a 1 x 1 box. Only opaque
// paint is used: a map bitmap has no alpha, only black for "nothing here".
void Hull(cairo_t* cr, double from, double to) {
    cairo_move_to(cr, from, -0.07);
    cairo_line_to(cr, to, -0.07);
    cairo_line_to(cr, to, 0.07);
    cairo_line_to(cr, from, 0.07);
    cairo_close_path(cr);
    Rgb(cr, 0.66, 0.69, 0.72);
    cairo_fill_preserve(cr);
    Rgb(cr, 0.3, 0.32, 0.34);
    cairo_set_line_width(cr, 0.01);
    cairo_stroke(cr);
    Rgb(cr, 0.8, 0.35, 0.1); // the livery's stripe
    cairo_rectangle(cr, from, 0.015, to - from, 0.016);
    cairo_fill(cr);
    Rgb(cr, 0.2, 0.24, 0.3); // windows
    for (double x = from + 0.03; x < to - 0.04; x += 0.07) cairo_rectangle(cr, x, -0.045, 0.03, 0.022);
    cairo_fill(cr);
}

void Soot(cairo_t* cr, TSynthRandom& random, double x, double y, double spread, int blobs) {
    for (int i = 0; i < blobs; ++i) {
        Rgb(cr, 0.13 + 0.06 * random.Unit(), 0.11 + 0.04 * random.Unit(), 0.09);
        cairo_arc(cr, x + spread * random.Signed(), y + spread * 0.6 * random.Signed(),
                  0.015 + 0.025 * random.Unit(), 0, kTau);
        cairo_fill(cr);
    }
}

void PaintWreck(cairo_t* cr) {
    TSynthRandom random(808);
    Soot(cr, random, 0.45, 0.52, 0.3, 26);
    cairo_save(cr);
    cairo_translate(cr, 0.52, 0.5);
    cairo_rotate(cr, -0.2);
    Rgb(cr, 0.55, 0.58, 0.6); // the wing still on, and the tail planes
    cairo_move_to(cr, -0.02, 0.06);
    cairo_line_to(cr, 0.1, 0.4);
    cairo_line_to(cr, 0.18, 0.4);
    cairo_line_to(cr, 0.12, 0.06);
    cairo_move_to(cr, 0.34, -0.05);
    cairo_line_to(cr, 0.42, -0.2);
    cairo_line_to(cr, 0.45, -0.2);
    cairo_line_to(cr, 0.43, 0.2);
    cairo_line_to(cr, 0.4, 0.2);
    cairo_line_to(cr, 0.34, 0.05);
    cairo_fill(cr);
    Rgb(cr, 0.42, 0.44, 0.46); // the torn wing root on the other side
    cairo_move_to(cr, 0.0, -0.06);
    cairo_line_to(cr, 0.04, -0.16);
    cairo_line_to(cr, 0.08, -0.13);
    cairo_line_to(cr, 0.1, -0.06);
    cairo_fill(cr);
    Hull(cr, -0.08, 0.44);
    cairo_translate(cr, -0.12, 0.03);
    cairo_rotate(cr, 0.35);
    Hull(cr, -0.34, -0.02);
    Rgb(cr, 0.66, 0.69, 0.72); // the nose
    cairo_arc(cr, -0.34, 0, 0.07, kTau / 4, 3 * kTau / 4);
    cairo_fill(cr);
    Rgb(cr, 0.2, 0.24, 0.3); // cockpit glass
    cairo_rectangle(cr, -0.38, -0.04, 0.03, 0.08);
    cairo_fill(cr);
    cairo_restore(cr);
    Soot(cr, random, 0.44, 0.5, 0.04, 6); // the break, burnt black
    for (int i = 0; i < 8; ++i) {         // torn panels
        Rgb(cr, 0.5 + 0.1 * random.Unit(), 0.53, 0.56);
        cairo_rectangle(cr, 0.1 + 0.8 * random.Unit(), 0.15 + 0.7 * random.Unit(), 0.03, 0.02);
        cairo_fill(cr);
    }
}

// A warning board on two posts, as the survivors put up at the crash site.
void PaintSign(cairo_t* cr) {
    Rgb(cr, 0.4, 0.27, 0.14);
    cairo_rectangle(cr, 0.18, 0.45, 0.08, 0.5);
    cairo_rectangle(cr, 0.74, 0.45, 0.08, 0.5);
    cairo_fill(cr);
    Rgb(cr, 0.93, 0.75, 0.16);
    cairo_rectangle(cr, 0.06, 0.06, 0.88, 0.5);
    cairo_fill_preserve(cr);
    Rgb(cr, 0.2, 0.16, 0.1);
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
    Rgb(cr, 0.2, 0.16, 0.1); // the exclamation mark
    cairo_rectangle(cr, 0.46, 0.14, 0.08, 0.24);
    cairo_rectangle(cr, 0.46, 0.42, 0.08, 0.07);
    cairo_fill(cr);
}

// A blast crater: scorched earth with a darker pit and a ring of thrown soil.
void PaintCrater(cairo_t* cr) {
    cairo_pattern_t* ring = cairo_pattern_create_radial(0.5, 0.5, 0.05, 0.5, 0.5, 0.5);
    cairo_pattern_add_color_stop_rgba(ring, 0.0, 0.08, 0.07, 0.06, 1.0);
    cairo_pattern_add_color_stop_rgba(ring, 0.55, 0.2, 0.16, 0.12, 1.0);
    cairo_pattern_add_color_stop_rgba(ring, 0.8, 0.42, 0.34, 0.24, 0.9);
    cairo_pattern_add_color_stop_rgba(ring, 1.0, 0.3, 0.25, 0.2, 0.0);
    cairo_set_source(cr, ring);
    cairo_arc(cr, 0.5, 0.5, 0.5, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
}

struct TPicture {
    const char* Name;
    void (*Paint)(cairo_t*);
};

constexpr TPicture kPictures[] = {{"wreck", PaintWreck}, {"sign", PaintSign}, {"crater", PaintCrater}};

const TPicture& FindPicture(const std::string& name) {
    for (const TPicture& picture : kPictures) {
        if (name == picture.Name) return picture;
    }
    throw std::runtime_error("no map picture named " + name);
}

// Cairo keeps premultiplied ARGB; the game wants opaque colour where the picture is and
// black elsewhere. Drawn pixels are kept off pure black so they never turn transparent.
std::vector<plat::TColor> ToMaskedTexels(cairo_surface_t* surface, int width, int height) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<plat::TColor> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t alpha = argb >> 24;
            if (alpha < 128) continue;
            const auto channel = [&](int shift) {
                const std::uint32_t premultiplied = (argb >> shift) & 0xFF;
                return std::max<std::uint32_t>(1, std::min<std::uint32_t>(255, premultiplied * 255 / alpha));
            };
            texels[static_cast<std::size_t>(y * width + x)] =
                0xFF000000u | (channel(0) << 16) | (channel(8) << 8) | channel(16);
        }
    }
    return texels;
}

} // namespace

bool IsMapPicture(const std::string& picture) {
    return std::any_of(std::begin(kPictures), std::end(kPictures),
                       [&](const TPicture& p) { return picture == p.Name; });
}

std::vector<std::uint8_t> DrawMapBitmap(const TBitmapRecipe& recipe) {
    const TPicture& picture = FindPicture(recipe.Picture);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, recipe.Width, recipe.Height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    cairo_scale(cr.get(), recipe.Width, recipe.Height);
    picture.Paint(cr.get());
    const std::vector<plat::TColor> texels = ToMaskedTexels(surface.get(), recipe.Width, recipe.Height);
    return plat::EncodeBitmap(texels.data(), recipe.Width, recipe.Height, 24);
}

} // namespace mkdata
