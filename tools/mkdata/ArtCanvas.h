// Drawing helpers shared by every image family of the content builder: cairo surfaces turned
// into pattern strips, the palette, and a few shapes the whole set is built from.
#pragma once

#include "platform/render/AGFImage.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mkdata::art {

// A colour of the set, components 0..1.
struct TRgb {
    double R = 0, G = 0, B = 0;
};

// The interface colours are given as the game writes them ($BBGGRR); the rest of the palette
// is chosen around them so that every family reads as one set.
constexpr TRgb FromBgr(std::uint32_t bgr) {
    return {double(bgr & 0xFF) / 255.0, double((bgr >> 8) & 0xFF) / 255.0,
            double((bgr >> 16) & 0xFF) / 255.0};
}
TRgb Mix(TRgb a, TRgb b, double t);
TRgb Shade(TRgb c, double factor); // < 1 darker, > 1 lighter

namespace pal {
inline constexpr TRgb UiDark = FromBgr(0x554740);
inline constexpr TRgb UiMid = FromBgr(0x8D776B);
inline constexpr TRgb UiLight = FromBgr(0xA98C70);
inline constexpr TRgb Ink{0.08, 0.08, 0.10};
inline constexpr TRgb Amber{0.96, 0.70, 0.22};
inline constexpr TRgb Paper{0.88, 0.90, 0.92};
inline constexpr TRgb Blood{0.55, 0.04, 0.04};
inline constexpr TRgb Skin{0.86, 0.66, 0.50};
inline constexpr TRgb Steel{0.62, 0.66, 0.70};
inline constexpr TRgb Gunmetal{0.27, 0.29, 0.32};
inline constexpr TRgb Energy{0.25, 0.80, 1.00};
inline constexpr TRgb Gold{0.95, 0.78, 0.25};
inline constexpr TRgb Leaf{0.22, 0.44, 0.18};
inline constexpr TRgb Wood{0.52, 0.36, 0.20};
inline constexpr TRgb Grass{0.30, 0.42, 0.20};
// Worn by every friend and by no enemy, and the ring of those the player talks to.
inline constexpr TRgb FriendBand{0.10, 0.86, 0.78};
inline constexpr TRgb TalkGold{0.98, 0.80, 0.16};
} // namespace pal

// Fixed-seed generator: the content must come out the same in every build.
class TArtRandom {
public:
    explicit TArtRandom(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    double Unit() { return double(Next() & 0xFFFF) / 65535.0; } // 0..1
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t state_;
};

// Smooth value noise 0..1 over a square of `size` pixels that wraps at its edges: its lattice
// of `cells` × `cells` repeats with the square, so tiles cut from it join without a seam.
double PeriodicNoise(double x, double y, int size, int cells, std::uint32_t seed);

// One named image record ready for its archive.
struct TArtImage {
    std::string Name;
    plat::TAGFImage Image;
};
using TArtList = std::vector<TArtImage>;

// Paints one pattern: the context is cleared to transparent and sized pw × ph.
using TPatternPainter = std::function<void(cairo_t* cr, int pattern)>;
// Paints a whole picture that is then cut into patterns, row by row.
using TPicturePainter = std::function<void(cairo_t* cr)>;

plat::TAGFImage PaintPatterns(int pw, int ph, int count, const TPatternPainter& paint);
// A picture of columns × rows patterns of pw × ph, cut in reading order (the order the game's
// pattern grid draws them back).
plat::TAGFImage PaintSliced(int pw, int ph, int columns, int rows, const TPicturePainter& paint);
// Straight-alpha 0xAABBGGRR texels of a cairo ARGB32 surface (premultiplied, native order).
std::vector<plat::TColor> SurfaceTexels(cairo_surface_t* surface);

// Sets every pixel of the context's image opaque, rows top-down and each row left to right.
void PaintOpaque(cairo_t* cr, const std::function<TRgb(int x, int y)>& colour);

// Shapes.
void SetColor(cairo_t* cr, TRgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with `fill` and strokes it with the set's dark outline.
void FillOutlined(cairo_t* cr, TRgb fill, double lineWidth = 1.5, double alpha = 1.0);
// A radial highlight that gives top-down shapes their round, lit-from-the-top-left look.
void Sheen(cairo_t* cr, double cx, double cy, double r, double strength = 0.35);
// A bevelled interface panel: the body with a light upper-left and a dark lower-right edge.
void Panel(cairo_t* cr, double x, double y, double w, double h, TRgb body, double alpha = 1.0);
// A recessed light field, for the places the game writes black text into.
void Inset(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.85);
// A recessed dark field, for the places the game writes white or coloured text into.
void DarkInset(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.9);
// A line of text centred on x with its baseline at y, rasterised by FreeType from a DejaVu
// font file, so the picture never depends on the system's font configuration.
void BannerText(cairo_t* cr, const std::string& text, double x, double y, int pixelSize, TRgb c,
                double alpha = 1.0);
// The width BannerText gives a line, by the advances of its characters.
double BannerTextWidth(const std::string& text, int pixelSize);
// A soft radial glow, centre colour fading to transparent.
void Glow(cairo_t* cr, double cx, double cy, double r, TRgb c, double alpha = 1.0);

} // namespace mkdata::art
