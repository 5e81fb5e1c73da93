// Scenery of the maps, named "0".."78" because maps pick it by number. Top-down, lit from the
// upper left like the actors; real alpha everywhere, since the game casts each object's shadow
// from its picture's alpha. Objects 32..34 are 2 × 2 grids of 128-px patterns for grid
// placement (Columns 2); everything else is one pattern. The list below is the catalogue map
// authors choose from.
#include "tools/mkdata/ImageCatalog.h"

#include <cmath>
#include <string>

namespace mkdata {
namespace {

using namespace art;

// One full turn in radians, used both for closed arcs and for spacing parts evenly round a centre.
constexpr double kTau = 2 * M_PI;

// Fills the body, then strokes a darker frame 7 px in from the edge. The metal form adds corner
// bolts and returns early, so the wooden brace at the end is drawn just for wood.
void Crate(cairo_t* cr, double w, double h, TRgb wood, bool metal) {
    RoundedRect(cr, 2, 2, w - 4, h - 4, metal ? 4 : 1);
    FillOutlined(cr, wood, 2);
    cairo_rectangle(cr, 7, 7, w - 14, h - 14);
    SetColor(cr, Shade(wood, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (metal) {
        // The bolts sit 8 px in from each corner: a 64 × 64 crate gets them at (8, 8), (8, 56),
        // (56, 8) and (56, 56).
        for (const double x : {8.0, w - 8})
            for (const double y : {8.0, h - 8}) {
                // This arc starts without cairo_new_path, so it relies on the previous stroke or
                // FillOutlined having emptied the path. With a current point left over, cairo
                // would join it to the arc with a line.
                cairo_arc(cr, x, y, 2, 0, kTau);
                FillOutlined(cr, pal::Steel, 0.8);
            }
        return;
    }
    cairo_move_to(cr, 7, 7); // the diagonal brace of a wooden crate
    cairo_line_to(cr, w - 7, h - 7);
    SetColor(cr, Shade(wood, 0.7));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// s is the side of the square picture, and the radii are worked out from it: at 40 the body has
// radius 18 and the inner ring 13, both centred on (20, 20).
void Barrel(cairo_t* cr, double s, TRgb c, bool toxic) {
    cairo_arc(cr, s / 2, s / 2, s / 2 - 2, 0, kTau);
    FillOutlined(cr, c, 2);
    cairo_arc(cr, s / 2, s / 2, s / 2 - 7, 0, kTau);
    SetColor(cr, Shade(c, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, s / 2 + 5, s / 2 - 4, 3, 0, kTau); // bung
    FillOutlined(cr, pal::Steel, 1);
    // The glow goes on after the lid and bung but before the sheen, so it tints the metal and the
    // highlight still lies on top.
    if (toxic) Glow(cr, s / 2, s / 2, s / 3, {0.5, 1.0, 0.2}, 0.6);
    Sheen(cr, s / 2, s / 2, s / 2 - 2, 0.4);
}

// A canopy of overlapping leaf clumps; its soft edge gives a soft shadow.
void Tree(cairo_t* cr, double s, TRgb leaf, int clumps, std::uint32_t seed, bool pine) {
    // The draws from rnd shape the tree in sequence. An extra Range call in the loop would shift
    // the numbers handed to later clumps and so change the look of the trees already in the
    // catalogue.
    TArtRandom rnd(seed);
    // Sizes scale with s. A clump's centre lies at most 0.26 s out and its radius is at most 1.1 ×
    // 0.22 s, so the canopy reaches about 0.5 s from the centre, which just fills the square.
    const double c = s / 2, r = s * 0.22;
    for (int k = 0; k < clumps; ++k) {
        // Clumps are spread evenly round the centre, then nudged by up to 0.3 radians. With 7
        // clumps the even step is about 0.9 radians, so neighbours keep their order but the ring
        // looks irregular.
        const double a = kTau * k / clumps + rnd.Range(-0.3, 0.3), d = s * rnd.Range(0.16, 0.26);
        const double x = c + std::cos(a) * d, y = c + std::sin(a) * d;
        if (pine) {
            // Clears the path so that the first cairo_line_to has no current point; cairo then
            // treats it as a move and the star begins at its own first vertex.
            cairo_new_path(cr);
            for (int t = 0; t < 16; ++t) {
                // Sixteen vertices alternate between 1.1 r and 0.6 r, which gives a star with
                // eight points in place of the round leaf clump.
                const double aa = kTau * t / 16, rr = t % 2 ? r * 0.6 : r * 1.1;
                cairo_line_to(cr, x + std::cos(aa) * rr, y + std::sin(aa) * rr);
            }
            cairo_close_path(cr);
        } else {
            cairo_arc(cr, x, y, r * rnd.Range(0.8, 1.1), 0, kTau);
        }
        // Each clump is filled on its own with its own shade, so the overlaps stay visible. One
        // fill for the whole path would merge them into a flat blob.
        FillOutlined(cr, Shade(leaf, rnd.Range(0.8, 1.1)), 1.4);
    }
    // The ring of clumps is centred at least 0.16 s out, so this last one covers the middle. It is
    // lighter and shifted 2 px up and left, towards the light.
    cairo_arc(cr, c - 2, c - 2, r * 1.1, 0, kTau);
    FillOutlined(cr, Shade(leaf, 1.15), 1.2);
    Sheen(cr, c, c, s * 0.45, 0.3);
}

// Collects seven branches in a single path and strokes that path twice, wide and dark, then
// narrower and brown. The dark stroke shows as an edge of (7 - 4) / 2 = 1.5 px on each side.
void DeadTree(cairo_t* cr, double s, std::uint32_t seed) {
    TArtRandom rnd(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 7; ++k) {
        const double a = kTau * k / 7 + rnd.Range(-0.2, 0.2), len = s * rnd.Range(0.3, 0.45);
        const double ex = s / 2 + std::cos(a) * len, ey = s / 2 + std::sin(a) * len;
        cairo_move_to(cr, s / 2, s / 2);
        cairo_line_to(cr, ex, ey);
        // A twig leaves the middle of the branch, turned 0.7 radians (about 40 degrees) from it
        // and 0.4 times as long. For s = 128 branches are 38 to 58 px long and twigs 15 to 23 px.
        cairo_move_to(cr, (s / 2 + ex) / 2, (s / 2 + ey) / 2);
        cairo_rel_line_to(cr, std::cos(a + 0.7) * len * 0.4, std::sin(a + 0.7) * len * 0.4);
    }
    SetColor(cr, pal::Ink, 0.9);
    cairo_set_line_width(cr, 7);
    // The path must survive this stroke, because the brown stroke below uses it again. As the dark
    // pass covers the whole path first, no dark edge cuts across a brown branch where they meet.
    cairo_stroke_preserve(cr);
    SetColor(cr, {0.42, 0.34, 0.26});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A disc of radius 8 hides the spot where the seven branches run into each other.
    cairo_arc(cr, s / 2, s / 2, 8, 0, kTau);
    FillOutlined(cr, {0.45, 0.36, 0.28}, 1.5);
}

// Builds a nine-sided outline inside the ellipse that fits w × h less 3 px on each side, then adds
// a crack and a sheen. The crack is placed in fractions of the size, so it scales with the rock.
void Rock(cairo_t* cr, double w, double h, std::uint32_t seed, TRgb c) {
    TArtRandom rnd(seed);
    cairo_new_path(cr);
    for (int k = 0; k < 9; ++k) {
        // One factor f serves both axes, so a vertex moves straight in towards the centre. At 48 ×
        // 40 the half-axes are 21 and 17, and the vertex for k = 0 falls 15.75 to 21 px right of
        // the centre.
        const double a = kTau * k / 9, f = rnd.Range(0.75, 1.0);
        cairo_line_to(cr, w / 2 + std::cos(a) * (w / 2 - 3) * f, h / 2 + std::sin(a) * (h / 2 - 3) * f);
    }
    cairo_close_path(cr);
    FillOutlined(cr, c, 2);
    cairo_move_to(cr, w * 0.3, h * 0.35);
    cairo_line_to(cr, w * 0.5, h * 0.5);
    cairo_line_to(cr, w * 0.45, h * 0.7);
    SetColor(cr, Shade(c, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Sheen(cr, w / 2, h / 2, std::min(w, h) / 2, 0.35);
}

// A bar of repeated segments: fences, walls, sandbags, pipes.
void Bar(cairo_t* cr, double w, double h, TRgb c, int segments, bool round) {
    // The longer side sets the direction, so swapping width and height in the catalogue row turns
    // the bar. A square counts as horizontal.
    const bool across = w >= h;
    // segments must be above zero, as it divides the length. Five segments over 128 px give a step
    // of 25.6, and each piece is drawn 23.6 long, which leaves a 2 px gap.
    const double len = across ? w : h, seg = len / segments, th = across ? h : w;
    for (int k = 0; k < segments; ++k) {
        const double a = k * seg;
        if (across)
            RoundedRect(cr, a + 1, 2, seg - 2, th - 4, round ? th / 2 : 2);
        else
            RoundedRect(cr, 2, a + 1, th - 4, seg - 2, round ? th / 2 : 2);
        // Shades alternate between 0.92 and 1.0, so neighbouring segments can be told apart.
        FillOutlined(cr, Shade(c, 0.92 + 0.08 * (k % 2)), 1.5);
    }
}

// Gathers the posts in one path and fills them, then lays the rails over them. Like Bar, it takes
// its direction from the longer side, so one function serves both orientations.
void Fence(cairo_t* cr, double w, double h, bool broken) {
    const bool across = w >= h;
    const double len = across ? w : h;
    for (double a = 6; a < len; a += 20) { // posts with two rails
        // Leaves out some posts of a broken fence. Over 128 px the posts fall at 6, 26, 46, 66,
        // 86, 106 and 126; 46 and 106 both leave 46 modulo 60, so those two are missing.
        if (broken && int(a) % 60 > 40) continue;
        if (across)
            cairo_rectangle(cr, a - 3, 2, 6, h - 4);
        else
            cairo_rectangle(cr, 2, a - 3, w - 4, 6);
    }
    FillOutlined(cr, pal::Wood, 1.2);
    for (const double f : {0.3, 0.7}) {
        // The rails of a broken fence stop at 60 % of the length, 76.8 of 128 px, so the posts at
        // 86 and 126 stand without rails.
        if (across)
            cairo_rectangle(cr, 0, h * f - 1.5, broken ? w * 0.6 : w, 3);
        else
            cairo_rectangle(cr, w * f - 1.5, 0, 3, broken ? h * 0.6 : h);
    }
    FillOutlined(cr, Shade(pal::Wood, 1.2), 1.0);
}

// A machine seen from above: a body with panel lines and indicator lights.
void Machine(cairo_t* cr, double w, double h, TRgb body, int lights, TRgb glow) {
    RoundedRect(cr, 3, 3, w - 6, h - 6, 4);
    FillOutlined(cr, body, 2);
    RoundedRect(cr, 9, 9, w - 18, h - 18, 3);
    SetColor(cr, Shade(body, 0.75));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int k = 0; k < lights; ++k) {
        // Spreads the lights from x = 14 to w - 14. Four lights at w = 96 are 68 / 3 apart: 14,
        // 36.7, 59.3 and 82. For one light the divisor becomes 0 + 1 = 1, which avoids dividing by
        // zero and leaves it at x = 14.
        const double x = 14 + k * (w - 28) / std::max(1, lights - 1 + (lights == 1)), y = 14;
        cairo_arc(cr, x, y, 2.5, 0, kTau);
        SetColor(cr, glow);
        cairo_fill(cr);
        Glow(cr, x, y, 6, glow, 0.5);
    }
}

// Paints from the bottom up: wheels, body, windscreen, roof, then soot for a wreck and the sheen.
// The windscreen lies nearer the top edge, so the vehicle points up the picture.
void Vehicle(cairo_t* cr, double w, double h, TRgb paint, bool wreck) {
    // The wheels must come before the body. They span x = 3 to 9 and w - 9 to w - 3, and the body
    // covers x = 6 to w - 6, so just the outer 3 px of each wheel stick out.
    for (const double y : {h * 0.2, h * 0.78}) // wheels
        for (const double x : {3.0, w - 9}) {
            RoundedRect(cr, x, y - 10, 6, 20, 2);
            FillOutlined(cr, pal::Ink, 1);
        }
    RoundedRect(cr, 6, 4, w - 12, h - 8, 10);
    FillOutlined(cr, paint, 2);
    RoundedRect(cr, 12, h * 0.22, w - 24, h * 0.18, 4); // windscreen
    FillOutlined(cr, wreck ? pal::Ink : Mix(pal::Energy, pal::UiDark, 0.6), 1.2);
    RoundedRect(cr, 12, h * 0.45, w - 24, h * 0.4, 3); // roof or load bed
    SetColor(cr, Shade(paint, 0.85));
    cairo_fill(cr);
    if (wreck) {
        // The soot patches are laid over the finished paintwork; drawn any earlier, the body or
        // roof fill would cover them.
        Glow(cr, w * 0.6, h * 0.6, w * 0.35, pal::Ink, 0.7);
        Glow(cr, w * 0.4, h * 0.3, w * 0.2, {0.3, 0.15, 0.05}, 0.6);
    }
    Sheen(cr, w / 2, h / 3, w / 2, 0.25);
}

// A rooftop cut into 2 × 2 patterns of 128 for grid placement.
void Roof(cairo_t* cr, TRgb tiles, TRgb ridge, bool flat) {
    // The coordinates are fixed for the whole 256 × 256 picture, not for one 128-px pattern. The
    // cuts at 128 therefore run through the middle of the roof.
    RoundedRect(cr, 4, 4, 248, 248, 6);
    FillOutlined(cr, tiles, 3);
    if (flat) {
        // Five seams, at x = 45, 86, 127, 168 and 209, split the flat roof into six strips.
        for (int k = 1; k < 6; ++k) {
            cairo_move_to(cr, 4 + k * 41, 6);
            cairo_line_to(cr, 4 + k * 41, 250);
        }
        SetColor(cr, Shade(tiles, 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Machine draws from the origin and nothing is translated here, so the vent takes up 3 to
        // 57 px on both axes at the upper left. Coming after the seams, it covers part of the one
        // at x = 45.
        Machine(cr, 60, 60, pal::Steel, 1, pal::Amber); // an air vent near the corner
        return;
    }
    // Twelve rows from y = 12 to 232. The ridge is painted afterwards, from y = 122 to 134, and
    // hides the row at 132.
    for (int k = 0; k < 12; ++k) { // tile rows falling away from the ridge
        cairo_move_to(cr, 8, 12 + k * 20);
        cairo_line_to(cr, 248, 12 + k * 20);
    }
    SetColor(cr, Shade(tiles, 0.75));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 4, 122, 248, 12);
    FillOutlined(cr, ridge, 1.5);
    // A 10 % white layer from the top edge down to the ridge makes the upper slope brighter than
    // the lower one. It ends at y = 122, where the ridge begins.
    cairo_rectangle(cr, 4, 4, 248, 118);
    SetColor(cr, {1, 1, 1}, 0.1);
    cairo_fill(cr);
}

// Works in fixed coordinates on a 256 × 256 picture, as Roof does, with the peak at (128, 128)
// where the cuts for grid placement meet. SmallTent uses the same drawing scaled down.
void Tent(cairo_t* cr) {
    cairo_move_to(cr, 128, 10);
    cairo_line_to(cr, 246, 128);
    cairo_line_to(cr, 128, 246);
    cairo_line_to(cr, 10, 128);
    cairo_close_path(cr);
    FillOutlined(cr, {0.45, 0.48, 0.30}, 3);
    cairo_move_to(cr, 128, 10);
    cairo_line_to(cr, 128, 246);
    cairo_move_to(cr, 10, 128);
    cairo_line_to(cr, 246, 128);
    SetColor(cr, pal::Ink, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 128, 10);
    cairo_line_to(cr, 246, 128);
    cairo_line_to(cr, 128, 128);
    cairo_close_path(cr);
    SetColor(cr, {1, 1, 1}, 0.12);
    cairo_fill(cr);
}

// A floor decal: flat, no outline, partly transparent so the floor shows through.
void HazardStripes(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // cairo_clip also consumes the path. Without that, the rectangle would still be in the path
    // and the fill below would colour the whole area.
    cairo_clip(cr);
    // Stripes are 8 px wide, 16 px apart and lean by h, which makes them 45 degrees. Starting at
    // -h fills the upper left corner: for h = 32 the first stripe runs from (-32, 32) up to (0,
    // 0).
    for (double x = -h; x < w; x += 16) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
        cairo_line_to(cr, x + h + 8, 0);
        cairo_line_to(cr, x + 8, h);
        cairo_close_path(cr);
    }
    SetColor(cr, pal::Amber, 0.75);
    // The stripes go out in one fill, so the colour has the same strength throughout.
    cairo_fill(cr);
    // Lifts the clip set above, but cairo_reset_clip drops any clip set by a caller as well. Don't
    // call this function inside a clip that has to last.
    cairo_reset_clip(cr);
}

// Each cable starts and ends at the same height, and just the control points between them wander
// by up to 10 px. Copies placed end to end therefore join up.
void Cables(cairo_t* cr, double w, double h, std::uint32_t seed) {
    TArtRandom rnd(seed);
    const TRgb colours[] = {{0.1, 0.1, 0.1}, {0.6, 0.1, 0.1}, {0.1, 0.3, 0.6}};
    // The loop count must match the number of colours in the array. For h = 32 the cables lie at y
    // = 9.6, 16 and 22.4.
    for (int k = 0; k < 3; ++k) {
        const double y = h * (0.3 + 0.2 * k);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + rnd.Range(-10, 10), w * 0.7, y + rnd.Range(-10, 10), w, y);
        SetColor(cr, colours[k], 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void Grate(cairo_t* cr, double s) {
    RoundedRect(cr, 2, 2, s - 4, s - 4, 3);
    FillOutlined(cr, pal::Gunmetal, 2, 0.9);
    // Slots are 3 px wide and 8 px apart. At s = 96 they start at 10, 18 and so on to 82, ten in
    // all; 90 fails the test, which keeps a border on the right.
    for (double x = 10; x < s - 6; x += 8) {
        cairo_rectangle(cr, x, 8, 3, s - 16);
    }
    SetColor(cr, pal::Ink, 0.8);
    cairo_fill(cr);
}

// The ellipses are filled one by one so that overlaps grow denser. One layer covers 35 %, two
// cover 1 - 0.65 × 0.65 = 58 % and five about 88 %, which fades the stain towards its edge.
void Stain(cairo_t* cr, double s, TRgb c, std::uint32_t seed) {
    TArtRandom rnd(seed);
    for (int k = 0; k < 5; ++k) {
        Ellipse(cr, s / 2 + rnd.Range(-s / 6, s / 6), s / 2 + rnd.Range(-s / 6, s / 6),
                s * rnd.Range(0.2, 0.35), s * rnd.Range(0.15, 0.3));
        SetColor(cr, c, 0.35);
        cairo_fill(cr);
    }
}

void Flowers(cairo_t* cr, double s, TRgb petal, std::uint32_t seed) {
    TArtRandom rnd(seed);
    for (int k = 0; k < 9; ++k) {
        // The 8 px margin keeps flowers whole: a petal reaches 3 + 2.2 = 5.2 px from the flower's
        // centre.
        const double x = rnd.Range(8, s - 8), y = rnd.Range(8, s - 8);
        for (int p = 0; p < 5; ++p) {
            const double a = kTau * p / 5;
            // The five arcs share one path, so cairo links them with straight lines. These run
            // inside the flower and vanish in the fill, which is why no cairo_new_sub_path is
            // needed here.
            cairo_arc(cr, x + std::cos(a) * 3, y + std::sin(a) * 3, 2.2, 0, kTau);
        }
        SetColor(cr, petal, 0.9);
        cairo_fill(cr);
        cairo_arc(cr, x, y, 1.5, 0, kTau);
        SetColor(cr, pal::Gold);
        cairo_fill(cr);
    }
}

void Lamp(cairo_t* cr, double s, TRgb light) {
    // The halo comes first so that the housing and bulb stay crisp on top. At s = 48 the radii are
    // 24 for the halo, 8.6 for the housing and 4.3 for the bulb.
    Glow(cr, s / 2, s / 2, s / 2, light, 0.35);
    cairo_arc(cr, s / 2, s / 2, s * 0.18, 0, kTau);
    FillOutlined(cr, pal::Gunmetal, 1.5);
    cairo_arc(cr, s / 2, s / 2, s * 0.09, 0, kTau);
    SetColor(cr, light);
    cairo_fill(cr);
}

void Wing(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 4, h * 0.3);
    cairo_line_to(cr, w - 30, 6);
    cairo_line_to(cr, w - 4, h * 0.45);
    cairo_line_to(cr, w - 40, h - 8);
    cairo_line_to(cr, 10, h * 0.75);
    cairo_close_path(cr);
    FillOutlined(cr, Shade(pal::Steel, 0.95), 2.5);
    for (int k = 1; k < 5; ++k) {
        // Four panel lines split the length into five parts; for w = 256 the step is 41.2 px,
        // giving x = 51.2, 92.4, 133.6 and 174.8.
        cairo_move_to(cr, 10 + k * (w - 50) / 5, h * 0.25);
        cairo_line_to(cr, 10 + k * (w - 50) / 5, h * 0.75);
    }
    SetColor(cr, Shade(pal::Steel, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Glow(cr, 20, h / 2, 30, pal::Ink, 0.8); // torn, scorched root
}

// Has no outline, so the dark halo fades into the ground around it. The brown floor is laid over
// the halo and covers the inner 0.28 s.
void Crater(cairo_t* cr, double s) {
    Glow(cr, s / 2, s / 2, s / 2, pal::Ink, 0.7);
    cairo_arc(cr, s / 2, s / 2, s * 0.28, 0, kTau);
    SetColor(cr, {0.2, 0.15, 0.1}, 0.8);
    cairo_fill(cr);
}

void Tank(cairo_t* cr, double s, TRgb liquid) {
    cairo_arc(cr, s / 2, s / 2, s / 2 - 3, 0, kTau);
    FillOutlined(cr, pal::Steel, 2.5);
    // The liquid's radius is 6 px less than the tank's, which leaves a steel rim. Its colour is
    // partly transparent, so the steel disc beneath shows through.
    cairo_arc(cr, s / 2, s / 2, s / 2 - 9, 0, kTau);
    SetColor(cr, liquid, 0.75);
    cairo_fill(cr);
    Glow(cr, s / 2, s / 2, s / 2 - 9, liquid, 0.6);
    Sheen(cr, s / 2, s / 2, s / 2 - 9, 0.6);
}

void Tower(cairo_t* cr, double s) {
    // Each post spans 4 to 16 px from its corner's edges and the deck starts at 16, so the posts
    // show whole at the corners.
    for (const double x : {10.0, s - 10})
        for (const double y : {10.0, s - 10}) {
            cairo_arc(cr, x, y, 6, 0, kTau);
            FillOutlined(cr, pal::Wood, 1.2);
        }
    RoundedRect(cr, 16, 16, s - 32, s - 32, 4);
    FillOutlined(cr, Shade(pal::Wood, 1.1), 2);
    cairo_rectangle(cr, 26, 26, s - 52, s - 52);
    SetColor(cr, Shade(pal::Wood, 0.75));
    cairo_fill(cr);
}

void Dish(cairo_t* cr, double s) {
    cairo_arc(cr, s / 2, s / 2, s / 2 - 4, 0, kTau);
    FillOutlined(cr, pal::Paper, 2);
    for (int k = 1; k < 4; ++k) {
        // Rings at a quarter, half and three quarters of the dish radius: 7, 14 and 21 px for s =
        // 64. The hub below keeps its 6 px radius at any size.
        cairo_arc(cr, s / 2, s / 2, (s / 2 - 4) * k / 4, 0, kTau);
        SetColor(cr, pal::Steel, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_arc(cr, s / 2, s / 2, 6, 0, kTau);
    FillOutlined(cr, pal::Gunmetal, 1.2);
}

void Bones(cairo_t* cr, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The bones use fixed coordinates made for a 64-px picture, while the skull scales with s.
    // Another size would need these numbers changed too.
    const double bones[][4] = {{10, 14, 40, 30}, {30, 10, 18, 42}, {36, 36, 50, 20}};
    for (const auto& b : bones) {
        cairo_move_to(cr, b[0], b[1]);
        cairo_line_to(cr, b[2], b[3]);
    }
    SetColor(cr, pal::Ink, 0.8);
    cairo_set_line_width(cr, 6);
    // Same two strokes over one path as in DeadTree: 6 px dark, then 4 px light, leaving a 1 px
    // edge.
    cairo_stroke_preserve(cr);
    SetColor(cr, pal::Paper);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, s * 0.65, s * 0.7, 8, 0, kTau); // skull
    FillOutlined(cr, pal::Paper, 1.5);
}

void Tyres(cairo_t* cr) {
    for (int k = 0; k < 3; ++k) {
        // Centres fall at (20, 24), (32, 40) and (44, 24). Each tyre is finished before the next
        // one starts, so later tyres lie on top of earlier ones.
        const double x = 20 + k * 12, y = 24 + (k % 2) * 16;
        cairo_arc(cr, x, y, 14, 0, kTau);
        FillOutlined(cr, pal::Ink, 1.5);
        cairo_arc(cr, x, y, 6, 0, kTau);
        SetColor(cr, pal::Gunmetal);
        cairo_fill(cr);
    }
}

void BarbedWire(cairo_t* cr) {
    for (int k = 0; k < 8; ++k) {
        // Starts each loop as a separate sub-path. Without it cairo would connect the circles, and
        // the stroke would show those lines.
        cairo_new_sub_path(cr);
        // Loops of radius 9 stand 16 px apart, so neighbours overlap by 2 px. The first and last
        // run 1 px past the edges of the 128-px picture, so lengths laid end to end look joined.
        cairo_arc(cr, 8 + k * 16, 16, 9, 0, kTau);
    }
    SetColor(cr, pal::Steel, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Rubble(cairo_t* cr, TRgb a, TRgb b) {
    TArtRandom rnd(18);
    for (int k = 0; k < 8; ++k) { // pieces piling toward the lower right
        // Piece k is 80 - 6k px across and has been moved by at most 5k, so its far edge is at
        // most 80 - k and the pile stays inside 80 × 80. Each piece gets its own seed, 18 to 25,
        // and so its own outline.
        Rock(cr, 80 - k * 6, 80 - k * 6, 18 + std::uint32_t(k), k % 2 ? a : b);
        // The moves add up, and nothing here undoes them: after the loop the origin stays shifted,
        // so anything else painted has to come before it.
        cairo_translate(cr, rnd.Range(2, 5), rnd.Range(2, 5));
    }
}

void Stump(cairo_t* cr) {
    cairo_arc(cr, 20, 20, 17, 0, kTau);
    FillOutlined(cr, pal::Wood, 2);
    for (int k = 1; k < 4; ++k) { // growth rings
        // Keeps the stroked rings, of radius 4, 8 and 12, from being linked by lines, as in
        // BarbedWire.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 20, 20, k * 4, 0, kTau);
    }
    SetColor(cr, Shade(pal::Wood, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Well(cairo_t* cr, TRgb stone) {
    cairo_arc(cr, 32, 32, 28, 0, kTau);
    FillOutlined(cr, stone, 3);
    cairo_arc(cr, 32, 32, 18, 0, kTau);
    SetColor(cr, {0.1, 0.2, 0.35});
    cairo_fill(cr);
}

void Campfire(cairo_t* cr) {
    for (int k = 0; k < 8; ++k) { // a ring of stones round the embers
        const double a = kTau * k / 8;
        // The stones reach 22 + 6 = 28 px from the centre, inside the 32 px available. The glow's
        // radius of 18 lets it spill onto their inner sides, which start at 16.
        cairo_arc(cr, 32 + std::cos(a) * 22, 32 + std::sin(a) * 22, 6, 0, kTau);
        FillOutlined(cr, {0.5, 0.5, 0.48}, 1.2);
    }
    Glow(cr, 32, 32, 18, {1, 0.5, 0.1});
}

void Flag(cairo_t* cr) {
    cairo_arc(cr, 12, 36, 5, 0, kTau);
    FillOutlined(cr, pal::Gunmetal, 1.2);
    cairo_move_to(cr, 12, 36);
    cairo_line_to(cr, 44, 8);
    cairo_line_to(cr, 40, 24);
    cairo_close_path(cr);
    FillOutlined(cr, {0.7, 0.15, 0.1}, 1.2);
}

void SignBoard(cairo_t* cr) {
    RoundedRect(cr, 2, 6, 60, 20, 2);
    FillOutlined(cr, pal::Wood, 1.5);
    cairo_rectangle(cr, 8, 12, 48, 8);
    SetColor(cr, pal::Paper, 0.8);
    cairo_fill(cr);
}

void RoadBarrier(cairo_t* cr) {
    RoundedRect(cr, 1, 3, 126, 18, 3);
    FillOutlined(cr, pal::Paper, 1.5);
    HazardStripes(cr, 128, 24);
}

void Cone(cairo_t* cr) {
    cairo_arc(cr, 16, 16, 13, 0, kTau);
    FillOutlined(cr, {0.95, 0.45, 0.1}, 1.5);
    cairo_arc(cr, 16, 16, 6, 0, kTau);
    FillOutlined(cr, pal::Paper, 1);
}

void SmallTent(cairo_t* cr) {
    // Shrinks the 256-px drawing by 0.375, so (246, 128) lands at (92.25, 48). Line widths set in
    // Tent shrink with it: the 2 px seams come out 0.75 px wide.
    cairo_scale(cr, 96.0 / 256, 96.0 / 256);
    Tent(cr);
}

void ScorchedEngine(cairo_t* cr) {
    Machine(cr, 96, 96, pal::Gunmetal, 0, pal::Amber);
    Glow(cr, 48, 48, 30, {0.2, 0.1, 0.05}, 0.8);
}

// One catalogue entry. Width and Height measure a single pattern, while Paint works in the
// coordinates of the whole picture, which is twice as large each way when Columns is 2.
struct TObjectRow {
    int Width, Height;
    std::function<void(cairo_t*)> Paint;
    // DrawObjectImages tests for exactly 2; any other value gives a single pattern.
    int Columns = 0; // 2: a 2 × 2 picture cut for grid placement
};
using TCatalogue = std::vector<TObjectRow>;

const TRgb kRed{0.65, 0.18, 0.14}, kBlue{0.2, 0.35, 0.6}, kGreen{0.3, 0.5, 0.2}, kRust{0.55, 0.32, 0.18};
const TRgb kStone{0.55, 0.54, 0.5}, kConcrete{0.62, 0.62, 0.6}, kSand{0.72, 0.64, 0.46};

// The rows below are in number order; the trailing number is the record's name.
void AddCratesAndBarrels(TCatalogue& o) {
    o.push_back({48, 48, [](cairo_t* cr) { Crate(cr, 48, 48, pal::Wood, false); }});              // 0
    o.push_back({64, 64, [](cairo_t* cr) { Crate(cr, 64, 64, Shade(pal::Wood, 1.15), false); }}); // 1
    o.push_back({64, 64, [](cairo_t* cr) { Crate(cr, 64, 64, pal::Steel, true); }});              // 2
    o.push_back({96, 64, [](cairo_t* cr) { Crate(cr, 96, 64, {0.35, 0.42, 0.3}, true); }});       // 3
    o.push_back({40, 40, [](cairo_t* cr) { Barrel(cr, 40, kRed, false); }});                      // 4
    o.push_back({40, 40, [](cairo_t* cr) { Barrel(cr, 40, kBlue, false); }});                     // 5
    o.push_back({40, 40, [](cairo_t* cr) { Barrel(cr, 40, kGreen, true); }});                     // 6
    o.push_back({40, 40, [](cairo_t* cr) { Barrel(cr, 40, kRust, false); }});                     // 7
}

// The last two numbers before the flag are the clump count and the seed. Changing a seed gives a
// different tree of the same kind.
void AddPlants(TCatalogue& o) {
    o.push_back({160, 160, [](cairo_t* cr) { Tree(cr, 160, pal::Leaf, 7, 1, false); }});         // 8 oak
    o.push_back({140, 140, [](cairo_t* cr) { Tree(cr, 140, {0.16, 0.34, 0.2}, 6, 2, true); }});  // 9 pine
    o.push_back({128, 128, [](cairo_t* cr) { DeadTree(cr, 128, 3); }});                          // 10
    o.push_back({120, 120, [](cairo_t* cr) { Tree(cr, 120, {0.4, 0.52, 0.2}, 5, 4, false); }});  // 11
    o.push_back({192, 192, [](cairo_t* cr) { Tree(cr, 192, {0.2, 0.4, 0.16}, 9, 5, false); }});  // 12
    o.push_back({110, 110, [](cairo_t* cr) { Tree(cr, 110, {0.5, 0.38, 0.16}, 6, 6, false); }}); // 13 autumn
    o.push_back({64, 64, [](cairo_t* cr) { Tree(cr, 64, {0.25, 0.45, 0.2}, 5, 7, false); }});    // 14 bush
    o.push_back({80, 60, [](cairo_t* cr) { Tree(cr, 60, {0.3, 0.4, 0.18}, 6, 8, false); }});     // 15
    o.push_back({72, 72, [](cairo_t* cr) { Tree(cr, 72, {0.2, 0.36, 0.24}, 6, 9, true); }});     // 16
    o.push_back({56, 56, [](cairo_t* cr) { Tree(cr, 56, {0.45, 0.5, 0.25}, 4, 10, false); }});   // 17
}

// Horizontal and vertical versions are the same call with width and height swapped, since Fence
// and Bar take their direction from the longer side.
void AddRocksAndBarriers(TCatalogue& o) {
    o.push_back({48, 40, [](cairo_t* cr) { Rock(cr, 48, 40, 11, kStone); }});                        // 18
    o.push_back({72, 60, [](cairo_t* cr) { Rock(cr, 72, 60, 12, Shade(kStone, 0.9)); }});            // 19
    o.push_back({96, 80, [](cairo_t* cr) { Rock(cr, 96, 80, 13, kSand); }});                         // 20
    o.push_back({128, 100, [](cairo_t* cr) { Rock(cr, 128, 100, 14, Shade(kStone, 1.1)); }});        // 21
    o.push_back({128, 24, [](cairo_t* cr) { Fence(cr, 128, 24, false); }});                          // 22
    o.push_back({24, 128, [](cairo_t* cr) { Fence(cr, 24, 128, false); }});                          // 23
    o.push_back({128, 24, [](cairo_t* cr) { Fence(cr, 128, 24, true); }});                           // 24
    o.push_back({24, 128, [](cairo_t* cr) { Fence(cr, 24, 128, true); }});                           // 25
    o.push_back({128, 32, [](cairo_t* cr) { Bar(cr, 128, 32, kConcrete, 2, false); }});              // 26
    o.push_back({32, 128, [](cairo_t* cr) { Bar(cr, 32, 128, kConcrete, 2, false); }});              // 27
    o.push_back({64, 64, [](cairo_t* cr) { Bar(cr, 64, 64, kConcrete, 1, false); }});                // 28
    o.push_back({128, 32, [](cairo_t* cr) { Bar(cr, 128, 32, Shade(kConcrete, 0.85), 3, false); }}); // 29
    o.push_back({128, 32, [](cairo_t* cr) { Bar(cr, 128, 32, kSand, 5, true); }}); // 30 sandbags
    o.push_back({32, 128, [](cairo_t* cr) { Bar(cr, 32, 128, kSand, 5, true); }}); // 31
}

// Roof and Tent have 256 px built in, so their rows need both the 128 × 128 size and Columns = 2.
// With either one changed, the picture and its cuts no longer match.
void AddBuildingsAndLamps(TCatalogue& o) {
    o.push_back({128, 128,
                 [](cairo_t* cr) {
                     Roof(cr, {0.55, 0.25, 0.18}, {0.35, 0.15, 0.1}, false);
                 },
                 2}); // 32
    o.push_back(
        {128, 128, [](cairo_t* cr) { Roof(cr, Shade(pal::UiMid, 1.05), pal::UiDark, true); }, 2}); // 33
    o.push_back({128, 128, Tent, 2});                                                              // 34
    o.push_back({48, 48, [](cairo_t* cr) { Lamp(cr, 48, {1.0, 0.9, 0.6}); }});                     // 35
    o.push_back({48, 48, [](cairo_t* cr) { Lamp(cr, 48, pal::Energy); }});                         // 36
}

void AddVehiclesAndWreckage(TCatalogue& o) {
    o.push_back({96, 180, [](cairo_t* cr) { Vehicle(cr, 96, 180, {0.7, 0.7, 0.72}, false); }}); // 37 car
    o.push_back({112, 240, [](cairo_t* cr) {
                     Vehicle(cr, 112, 240, {0.36, 0.42, 0.28}, false);
                 }});                                                                 // 38 truck
    o.push_back({90, 150, [](cairo_t* cr) { Vehicle(cr, 90, 150, kSand, false); }});  // 39 jeep
    o.push_back({96, 180, [](cairo_t* cr) { Vehicle(cr, 96, 180, kRust, true); }});   // 40 wreck
    o.push_back({256, 96, [](cairo_t* cr) { Wing(cr, 256, 96); }});                   // 41
    o.push_back({128, 128, [](cairo_t* cr) { Rock(cr, 128, 128, 15, pal::Steel); }}); // 42 hull
    o.push_back({96, 96, ScorchedEngine});                                            // 43
}

void AddLabAndDecals(TCatalogue& o) {
    o.push_back({128, 32, [](cairo_t* cr) { Cables(cr, 128, 32, 16); }});                                // 44
    o.push_back({128, 32, [](cairo_t* cr) { HazardStripes(cr, 128, 32); }});                             // 45
    o.push_back({96, 96, [](cairo_t* cr) { Grate(cr, 96); }});                                           // 46
    o.push_back({96, 96, [](cairo_t* cr) { Stain(cr, 96, pal::Ink, 17); }});                             // 47
    o.push_back({96, 48, [](cairo_t* cr) { Machine(cr, 96, 48, pal::UiMid, 4, {0.3, 1, 0.4}); }});       // 48
    o.push_back({48, 96, [](cairo_t* cr) { Machine(cr, 48, 96, pal::Gunmetal, 3, pal::Energy); }});      // 49
    o.push_back({96, 64, [](cairo_t* cr) { Machine(cr, 96, 64, pal::Paper, 0, pal::Amber); }});          // 50
    o.push_back({128, 24, [](cairo_t* cr) { Bar(cr, 128, 24, pal::Steel, 4, true); }});                  // 51
    o.push_back({80, 80, [](cairo_t* cr) { Machine(cr, 80, 80, {0.6, 0.55, 0.2}, 2, {1, 0.3, 0.2}); }}); // 52
    o.push_back({64, 64, [](cairo_t* cr) { Dish(cr, 64); }});                                            // 53
    o.push_back({128, 96, [](cairo_t* cr) { Crate(cr, 128, 96, {0.35, 0.42, 0.3}, true); }});            // 54
    o.push_back({128, 256, [](cairo_t* cr) {
                     Machine(cr, 128, 256, {0.6, 0.25, 0.15}, 0, pal::Amber);
                 }}); // 55
}

// Painters with fixed coordinates are passed by name, without a lambda. Their row sizes must fit
// those coordinates: Stump is centred on (20, 20) and so needs 40 × 40.
void AddDebrisAndDecor(TCatalogue& o) {
    o.push_back({64, 64, Tyres});                                                                 // 56
    o.push_back({128, 32, BarbedWire});                                                           // 57
    o.push_back({80, 80, [](cairo_t* cr) { Rubble(cr, kConcrete, kRust); }});                     // 58
    o.push_back({128, 128, [](cairo_t* cr) { Crater(cr, 128); }});                                // 59
    o.push_back({64, 64, [](cairo_t* cr) { Flowers(cr, 64, {0.95, 0.85, 0.3}, 19); }});           // 60
    o.push_back({64, 64, [](cairo_t* cr) { Flowers(cr, 64, {0.85, 0.3, 0.4}, 20); }});            // 61
    o.push_back({64, 64, [](cairo_t* cr) { Flowers(cr, 64, {0.6, 0.5, 0.95}, 21); }});            // 62
    o.push_back({96, 96, [](cairo_t* cr) { Stain(cr, 96, {0.15, 0.3, 0.1}, 22); }});              // 63 moss
    o.push_back({160, 128, [](cairo_t* cr) { Rock(cr, 160, 128, 23, Shade(kStone, 0.95)); }});    // 64
    o.push_back({128, 32, [](cairo_t* cr) { Bar(cr, 128, 32, pal::Wood, 1, true); }});            // 65 log
    o.push_back({40, 40, Stump});                                                                 // 66
    o.push_back({64, 64, [](cairo_t* cr) { Well(cr, kStone); }});                                 // 67
    o.push_back({96, 96, SmallTent});                                                             // 68
    o.push_back({64, 64, Campfire});                                                              // 69
    o.push_back({48, 48, Flag});                                                                  // 70
    o.push_back({64, 32, SignBoard});                                                             // 71
    o.push_back({96, 96, [](cairo_t* cr) { Tank(cr, 96, {0.3, 0.9, 0.5}); }});                    // 72
    o.push_back({128, 24, RoadBarrier});                                                          // 73
    o.push_back({32, 32, Cone});                                                                  // 74
    o.push_back({96, 32, [](cairo_t* cr) { Bar(cr, 96, 32, Shade(pal::Wood, 1.1), 3, false); }}); // 75 bench
    o.push_back({128, 128, [](cairo_t* cr) { Dish(cr, 128); }});                                  // 76 radar
    o.push_back({112, 112, [](cairo_t* cr) { Tower(cr, 112); }});                                 // 77
    o.push_back({64, 64, [](cairo_t* cr) { Bones(cr, 64); }});                                    // 78
}

// The order of these calls decides the names. The groups hold 8, 10, 14, 5, 7, 12 and 23 rows, 79
// in total, so swapping two groups or adding a row to an early one renumbers what follows.
TCatalogue Catalogue() {
    TCatalogue o;
    AddCratesAndBarrels(o);
    AddPlants(o);
    AddRocksAndBarriers(o);
    AddBuildingsAndLamps(o);
    AddVehiclesAndWreckage(o);
    AddLabAndDecals(o);
    AddDebrisAndDecor(o);
    return o;
}

} // namespace

// Turns each catalogue row into a named image, in order. The name is the row's index as text, so
// the list runs from "0" to "78".
art::TArtList DrawObjectImages() {
    art::TArtList list;
    const std::vector<TObjectRow> catalogue = Catalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const TObjectRow& row = catalogue[i];
        // A grid row is painted once as a whole and cut 2 × 2. Any other row asks for one pattern,
        // so the lambda ignores the pattern index. Its reference to row stays valid because
        // catalogue lives until the function ends.
        plat::TAGFImage image = row.Columns == 2 ? PaintSliced(row.Width, row.Height, 2, 2, row.Paint)
                                                 : PaintPatterns(row.Width, row.Height, 1,
                                                                 [&row](cairo_t* cr, int) { row.Paint(cr); });
        list.push_back({std::to_string(i), std::move(image)});
    }
    return list;
}

} // namespace mkdata
