// Effects: short animations played once (their last pattern is the faintest, since several
// show it twice as long), the additive lights (white on black: the game tints them and black
// adds nothing), the menu smoke and the multiplied cloud layer (white leaves the scene as is).
#include "tools/mkdata/ImageCatalog.h"

#include <algorithm>
#include <cmath>

namespace mkdata {
namespace {

using namespace art;

constexpr double kTau = 2 * M_PI;
const TRgb kFireCore{1.0, 0.95, 0.7}, kFireMid{1.0, 0.6, 0.15}, kFireEdge{0.7, 0.15, 0.05};

// t runs 0..1 over the animation.
double Progress(int p, int count) {
    // The first pattern gives 0 and the last exactly 1; a single pattern counts as the end, which
    // also avoids dividing by zero.
    return count > 1 ? double(p) / double(count - 1) : 1.0;
}

// The callers pass the same seed for each pattern, so every billow keeps its direction and
// relative size from one pattern to the next while t alone moves, swells and fades it. A seed that
// changed with the pattern would make the cloud jump.
void Fireball(cairo_t* cr, double cx, double cy, double r, double t, std::uint32_t seed) {
    TArtRandom rnd(seed);
    const double fade = 1 - t;
    for (int k = 0; k < 9; ++k) { // billows drift outward and darken into smoke
        const double a = rnd.Range(0, kTau), d = r * (0.2 + 0.6 * t) * rnd.Range(0.5, 1.0);
        const double br = r * (0.35 + 0.3 * t) * rnd.Range(0.7, 1.1);
        // The opacity falls from 1 to 0.1, not to 0, so a trace of grey smoke remains when the
        // three glows below have faded out.
        Glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, br, Mix(kFireMid, {0.3, 0.3, 0.3}, t),
             0.9 * fade + 0.1);
    }
    Glow(cr, cx, cy, r * (0.5 + 0.3 * t), kFireEdge, fade);
    Glow(cr, cx, cy, r * (0.4 + 0.2 * t), kFireMid, fade);
    // The core shrinks as it fades, but 1.2 - t keeps its radius above zero: with r 58 it goes
    // from 20.9 to 3.5.
    Glow(cr, cx, cy, r * 0.3 * (1.2 - t), kFireCore, fade);
}

void Sparks(cairo_t* cr, double cx, double cy, double reach, int count, double t, TRgb c,
            std::uint32_t seed) {
    TArtRandom rnd(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < count; ++k) {
        const double a = rnd.Range(0, kTau), d = reach * (0.2 + 0.8 * t) * rnd.Range(0.6, 1.0);
        // Each spark is a short streak over the outer 30 percent of its distance from the centre,
        // and that distance grows with t, so the streaks lengthen as they fly out.
        cairo_move_to(cr, cx + std::cos(a) * d * 0.7, cy + std::sin(a) * d * 0.7);
        cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        SetColor(cr, c, 1 - t);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void PaintExplo(cairo_t* cr, int p) {
    const double t = Progress(p, 12);
    Fireball(cr, 64, 64, 58, t, 100);
    Sparks(cr, 64, 64, 62, 14, t, kFireCore, 101);
}

void PaintExploBig(cairo_t* cr, int p) {
    const double t = Progress(p, 16);
    Fireball(cr, 64, 64, 62, t, 200);
    // The two side bursts run ahead of the main one and are held at their end: with 16 patterns
    // the first is spent by pattern 11, as 11 / 15 * 1.4 exceeds 1, and the second by pattern 13.
    Fireball(cr, 50, 74, 34, std::min(1.0, t * 1.4), 201);
    Fireball(cr, 80, 52, 30, std::min(1.0, t * 1.2), 202);
    Sparks(cr, 64, 64, 64, 22, t, kFireCore, 203);
}

// The plasma burst where a shot meets a wall.
void PaintMBurn(cairo_t* cr, int p) {
    const double t = Progress(p, 10);
    Glow(cr, 22, 23, 21 * (0.5 + 0.5 * t), pal::Energy, 1 - t);
    Glow(cr, 22, 23, 8 * (1 - t) + 2, {0.9, 1, 1}, 1 - t);
    // The pattern number is part of the seed, so the sparks point in new directions in each
    // pattern and crackle instead of flying outward.
    Sparks(cr, 22, 23, 22, 10, t, {0.8, 0.95, 1}, 300 + std::uint32_t(p));
}

void PaintElectro(cairo_t* cr, int p) {
    const double t = Progress(p, 8);
    TArtRandom rnd(400 + std::uint32_t(p));
    for (int bolt = 0; bolt < 4; ++bolt) { // jagged arcs from the centre
        double x = 22, y = 23;
        cairo_move_to(cr, x, y);
        const double a = rnd.Range(0, kTau);
        for (int k = 0; k < 5; ++k) {
            // Five steps of 4 pixels carry the bolt about 20 from the centre, close to the edge of
            // the 44x46 pattern, while the random shift bends it at each step.
            x += std::cos(a) * 4 + rnd.Range(-3, 3);
            y += std::sin(a) * 4 + rnd.Range(-3, 3);
            cairo_line_to(cr, x, y);
        }
        SetColor(cr, {0.7, 0.9, 1}, 1 - 0.7 * t);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    Glow(cr, 22, 23, 14, pal::Energy, 0.8 * (1 - t));
}

// A swirling ring that opens and closes around the enemy it brings.
void PaintPortal(cairo_t* cr, int p) {
    // The sine is 0 at both ends and 1 halfway, which opens and closes the ring. The small amounts
    // added to the radii below keep them above zero at the ends.
    const double t = Progress(p, 16), open = std::sin(M_PI * t);
    const TRgb violet{0.6, 0.35, 1.0};
    Glow(cr, 48, 48, 46 * open + 2, violet, 0.7);
    for (int k = 0; k < 6; ++k) {
        // Six arcs start a sixth of a turn apart, about 1.05 radians, and each spans 0.6, so gaps
        // remain; t * 6 turns them by nearly a full circle over the animation.
        const double a = kTau * k / 6 + t * 6;
        cairo_arc(cr, 48, 48, 40 * open + 1, a, a + 0.6);
        SetColor(cr, {0.9, 0.8, 1}, open);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    Glow(cr, 48, 48, 16 * open + 1, {1, 1, 1}, open);
}

void PaintIskry(cairo_t* cr, int p) {
    const double t = Progress(p, 6);
    Sparks(cr, 7, 8, 8, 8, t, {1, 0.85, 0.4}, 500 + std::uint32_t(p));
    Glow(cr, 7, 8, 4 * (1 - t) + 1, {1, 1, 0.8}, 1 - t);
}

// The callers seed by pattern, so the tongues change shape each time and flicker. Over the
// animation they rise 10 pixels and fade to nothing together with the glow at their root.
void Flames(cairo_t* cr, double t, std::uint32_t seed, int tongues) {
    TArtRandom rnd(seed);
    const double fade = 1 - t;
    for (int k = 0; k < tongues; ++k) {
        const double x = 32 + rnd.Range(-14, 14), y = 36 + rnd.Range(-10, 10) - t * 10, h = rnd.Range(10, 22);
        cairo_move_to(cr, x - 6, y + 6);
        cairo_curve_to(cr, x - 7, y - h * 0.5, x + rnd.Range(-4, 4), y - h, x, y - h);
        cairo_curve_to(cr, x + 3, y - h * 0.5, x + 7, y - h * 0.3, x + 6, y + 6);
        cairo_close_path(cr);
        SetColor(cr, Mix(kFireEdge, kFireMid, rnd.Unit()), 0.8 * fade);
        cairo_fill(cr);
    }
    Glow(cr, 32, 38, 18 * fade + 4, kFireCore, 0.9 * fade);
}

void PaintFire(cairo_t* cr, int p) {
    Flames(cr, Progress(p, 8), 600 + std::uint32_t(p), 5);
}
void PaintFlame(cairo_t* cr, int p) {
    Flames(cr, Progress(p, 18), 700 + std::uint32_t(p), 8);
}

void PaintShield(cairo_t* cr, int p) {
    const double t = Progress(p, 10);
    // The outline begins with a line and no move, so any path left over would be joined to it; on
    // an empty path the first line only sets the starting point.
    cairo_new_path(cr);
    for (int k = 0; k < 6; ++k) { // a hexagonal field flaring where it was struck
        const double a = kTau * k / 6 + t;
        cairo_line_to(cr, 32 + std::cos(a) * 29, 32 + std::sin(a) * 29);
    }
    cairo_close_path(cr);
    SetColor(cr, {0.4, 0.75, 1}, 0.25 * (1 - t));
    // Keeps the path, so the same hexagon can be outlined after it is filled.
    cairo_fill_preserve(cr);
    SetColor(cr, {0.7, 0.9, 1}, 1 - t);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void PaintPlasmaExplo(cairo_t* cr, int p) {
    // The ring grows from radius 8 to 30, which with its thin final line still fits the 64-pixel
    // pattern.
    const double t = Progress(p, 20), ring = 8 + 22 * t;
    Glow(cr, 32, 32, ring + 4, pal::Energy, 1 - t);
    cairo_arc(cr, 32, 32, ring, 0, kTau);
    SetColor(cr, {0.85, 0.95, 1}, 1 - t);
    cairo_set_line_width(cr, 3 * (1 - t) + 0.5);
    cairo_stroke(cr);
    Sparks(cr, 32, 32, 32, 12, t, {0.8, 0.95, 1}, 800);
}

// Lights are opaque: black where they add nothing, white (tinted by the game) at the centre.
void PaintLight(cairo_t* cr, double size, double falloff) {
    SetColor(cr, {0, 0, 0});
    cairo_paint(cr);
    const double c = size / 2;
    // The gradient ends at the middle of each side. Beyond it cairo carries on the last colour, so
    // the corners stay black.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    // The grey stop sets how tight the bright centre is: for size 128 and falloff 0.3 it lies 0.3
    // * 64 = 19.2 pixels out.
    cairo_pattern_add_color_stop_rgb(g, falloff, 0.35, 0.35, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void PaintSmoke(cairo_t* cr, int p) {
    const double t = Progress(p, 16);
    TArtRandom rnd(900);
    // The fixed seed keeps the same five puffs throughout; they spread, rise 6 pixels and swell,
    // and their opacity falls from 0.6 to 0.24, so the last pattern is still visible.
    for (int k = 0; k < 5; ++k) {
        const double x = 32 + rnd.Range(-10, 10) * (0.5 + t), y = 34 + rnd.Range(-8, 8) - 6 * t;
        Glow(cr, x, y, 12 + 14 * t * rnd.Range(0.7, 1.0), {0.72, 0.72, 0.74}, 0.6 * (1 - 0.6 * t));
    }
}

// Multiplied over the scene: mostly white, with soft grey patches; wraps at its edges.
constexpr int kCloudTile = 256;

void PaintClouds(cairo_t* cr, int) {
    PaintOpaque(cr, [](int x, int y) {
        // The three weights add up to 1, and finer noise counts for less. All three layers take
        // the tile size as their period, which makes opposite edges meet.
        const double n = 0.55 * PeriodicNoise(x, y, kCloudTile, 4, 1) +
                         0.3 * PeriodicNoise(x, y, kCloudTile, 8, 2) +
                         0.15 * PeriodicNoise(x, y, kCloudTile, 16, 3);
        // Noise up to 0.45 leaves the scene as it is. At 0.7 the shadow is 0.25 * 2.2 = 0.55,
        // giving about 0.75 for red and green and 0.79 for blue.
        const double shadow = std::clamp((n - 0.45) * 2.2, 0.0, 1.0); // only the dense parts darken
        return TRgb{1 - 0.45 * shadow, 1 - 0.45 * shadow,
                    1 - 0.38 * shadow}; // a faint blue cast in the shade
    });
}

} // namespace

// The list order is the record order, and its 15 entries match the record count set for the
// effects archive. Each animation's pattern count here must equal the one its painter passes to
// Progress, or it would end early or run past 1.
art::TArtList DrawEffectImages() {
    art::TArtList list;
    const auto add = [&](const char* name, int w, int h, int count, const TPatternPainter& paint) {
        list.push_back({name, PaintPatterns(w, h, count, paint)});
    };
    add("explo", 128, 128, 12, PaintExplo);
    add("explo_big", 128, 128, 16, PaintExploBig);
    add("MBurn", 44, 46, 10, PaintMBurn);
    add("electro", 44, 46, 8, PaintElectro);
    add("Portal", 96, 96, 16, PaintPortal);
    add("iskry", 14, 16, 6, PaintIskry);
    add("fire", 64, 64, 8, PaintFire);
    add("flame", 64, 64, 18, PaintFlame);
    add("shield", 64, 64, 10, PaintShield);
    add("plasmsexplo", 64, 64, 20, PaintPlasmaExplo);
    // The size is given twice and must agree, because the painter centres its gradient by its own
    // argument and not by the pattern's size.
    add("light", 128, 128, 1, [](cairo_t* cr, int) { PaintLight(cr, 128, 0.3); });
    add("lightbig", 256, 256, 1, [](cairo_t* cr, int) { PaintLight(cr, 256, 0.35); });
    add("lightsmall", 50, 50, 1, [](cairo_t* cr, int) { PaintLight(cr, 50, 0.25); });
    add("smoke", 64, 64, 16, PaintSmoke);
    add("clouds", kCloudTile, kCloudTile, 1, PaintClouds);
    return list;
}

} // namespace mkdata
