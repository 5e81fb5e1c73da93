// The world pictures of the main archive: blood and debris, shots, ground items, the floors
// and the fallback quest-item pictures.
#include "tools/mkdata/ImageCatalog.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mkdata {
namespace {

using namespace art;

constexpr double kTau = 2 * M_PI;

// A ragged blob: a circle whose radius wobbles by a fixed random amount per spoke.
void Splat(cairo_t* cr, double cx, double cy, double r, TArtRandom& rnd, int spokes = 14) {
    // Clears any path left by the caller; with no current point, the first cairo_line_to acts as a
    // move, so the blob doesn't start with a stray line.
    cairo_new_path(cr);
    for (int k = 0; k < spokes; ++k) {
        // The radius runs from 0.6 r to 1.15 r, so a blob can reach 15% past the r it was asked
        // for; leave that margin when sizing the picture.
        const double a = kTau * k / spokes, rr = r * rnd.Range(0.6, 1.15);
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    // The path is only closed here, not painted: the caller must set a colour and fill it before
    // it begins another path.
    cairo_close_path(cr);
}

// Paints the pool, its droplets and a lighter patch from one random stream. A draw added or
// removed in the middle therefore changes the shapes that come after it.
void BloodPool(cairo_t* cr, double cx, double cy, double r, std::uint32_t seed, double alpha) {
    TArtRandom rnd(seed);
    Splat(cr, cx, cy, r, rnd);
    SetColor(cr, pal::Blood, alpha);
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) { // droplets around the pool
        // Droplets straddle the pool's rim or lie just outside it. The farthest one ends at (1.4 +
        // 0.16) r from the centre, so for r = 14 that is about 21.8 pixels.
        const double a = rnd.Range(0, kTau), d = r * rnd.Range(0.9, 1.4);
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * rnd.Range(0.06, 0.16), 0, kTau);
        SetColor(cr, Shade(pal::Blood, 0.8), alpha);
        // Filling also empties the path; otherwise the next arc would be joined to this droplet by
        // a line.
        cairo_fill(cr);
    }
    // The lighter patch sits up and to the left of the centre, and goes on last so that it covers
    // the pool and any droplets under it.
    Splat(cr, cx - r * 0.15, cy - r * 0.15, r * 0.45, rnd, 9);
    SetColor(cr, Shade(pal::Blood, 1.25), alpha * 0.5);
    cairo_fill(cr);
}

// The spurt grows and fades; the last pattern shows twice as long, so it is the faintest.
void PaintBloodSpurt(cairo_t* cr, int p) {
    // Each pattern has its own seed, so the drops are scattered anew each time and don't follow
    // one path from pattern to pattern.
    TArtRandom rnd(7000 + std::uint32_t(p));
    // Runs from 0.2 at pattern 0 to 1.0 at pattern 4. The 5 is the pattern count given for "blood"
    // in DrawWorldImages; change both together.
    const double t = (p + 1) / 5.0;
    for (int k = 0; k < 7; ++k) {
        // Drops lie 3.8 to 4.8 pixels from the centre in the first pattern and 7 to 12 in the
        // last, while their radius shrinks from 2.84 to 1.4 and their alpha from 0.96 to 0.4.
        const double a = rnd.Range(0, kTau), d = 3 + t * rnd.Range(4, 9);
        cairo_arc(cr, 12 + std::cos(a) * d, 12 + std::sin(a) * d, 3.2 - t * 1.8, 0, kTau);
        SetColor(cr, {0.75, 0.05, 0.05}, 1.1 - t * 0.7);
        cairo_fill(cr);
    }
}

// Drawn with the player's pattern, so every pattern holds the same flash at the rifle's muzzle;
// the game tints it (white for bullets, blue for plasma), so it is near-white.
void PaintGunFire(cairo_t* cr, int p) {
    const double mx = 51 + 25, my = 90 - 63; // the rifle's muzzle
    // The pattern number is part of the seed, so the tongues vary a little in angle and length
    // between patterns, while the muzzle point and both glows stay put.
    TArtRandom rnd(4100 + std::uint32_t(p));
    Glow(cr, mx, my - 5, 15, {1.0, 0.95, 0.75}, 0.9);
    for (int k = -1; k <= 1; ++k) { // tongues of flame thrown forward, the middle one longest
        // For k = 0 the turn is 0, so the middle tongue points straight up with a length of 20 to
        // 25; the side ones lean 0.25 to 0.5 radians and reach 12 to 17.
        const double turn = k * rnd.Range(0.25, 0.5), length = (k ? 12 : 20) + rnd.Range(0, 5);
        // Angle 0 means up: y grows downwards in the picture, hence the minus before the cosine.
        const double tipX = mx + std::sin(turn) * length, tipY = my - std::cos(turn) * length;
        cairo_move_to(cr, mx - 3, my);
        // One curve runs from the left of the muzzle to the tip and the next comes back to its
        // right, giving a flame 6 pixels wide at the base.
        cairo_curve_to(cr, mx - 4, my - length * 0.4, tipX - 1, tipY + 4, tipX, tipY);
        cairo_curve_to(cr, tipX + 1, tipY + 4, mx + 4, my - length * 0.4, mx + 3, my);
        cairo_close_path(cr);
        SetColor(cr, {1, 0.95, 0.8}, 0.9);
        cairo_fill(cr);
    }
    // The white core goes on last, or the tongues would cover it.
    Glow(cr, mx, my - 3, 6, {1, 1, 1});
}

void PaintBullet(cairo_t* cr, int) {
    RoundedRect(cr, 0.5, 0.5, 4, 19, 2);
    // The gradient fades from opaque near-white at the top to fully transparent orange at the
    // bottom, so the top is the bullet's leading end and the rest its trail.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 20);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.85, 0.4, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the gradient, so this only gives up ours; without it
    // the pattern would leak.
    cairo_pattern_destroy(g);
}

void PaintPlasma(cairo_t* cr, int p) {
    Glow(cr, 6, 6, 6, pal::Energy);
    // The halo is the same in both patterns and only the core changes, from 3.5 to 2.5, so
    // alternating them makes the shot pulse.
    cairo_arc(cr, 6, 6, p ? 2.5 : 3.5, 0, kTau);
    SetColor(cr, {0.9, 1, 1});
    cairo_fill(cr);
}

void PaintBloodLabel(cairo_t* cr, int p) {
    // Radii go 14, 17, 14, 17 over the four patterns, but the seed differs each time, so equal
    // sizes still get different outlines.
    BloodPool(cr, 24, 24, 14 + p % 2 * 3, 500 + std::uint32_t(p), 0.85);
}
void PaintBloodLuga(cairo_t* cr, int p) {
    // Radius 34, then 39: the larger pool itself reaches at most 39 * 1.15 = 44.85 pixels from the
    // centre, inside the 48 available.
    BloodPool(cr, 48, 48, 34 + p * 5, 600 + std::uint32_t(p), 0.9);
}

void PaintMinBlood(cairo_t* cr, int p) {
    TArtRandom rnd(700 + std::uint32_t(p));
    // The radius alternates between 2.5 and 3.5; even the larger spot stays within 3.5 * 1.15,
    // about 4 pixels, of the centre.
    Splat(cr, 6, 6, 2.5 + p % 2, rnd, 8);
    SetColor(cr, pal::Blood, 0.85);
    cairo_fill(cr);
}

// A brass casing spinning 45° a pattern.
void PaintCasing(cairo_t* cr, int p) {
    // Moves the origin to the middle of the 8 x 8 picture first, so the casing turns about its own
    // centre. Eight patterns of 45° make one full turn, and a ninth would repeat the first.
    cairo_translate(cr, 4, 4);
    cairo_rotate(cr, M_PI / 4 * p);
    RoundedRect(cr, -1.5, -3.5, 3, 7, 1);
    FillOutlined(cr, pal::Gold, 0.6);
}

void PaintMeat(cairo_t* cr, int p) {
    TArtRandom rnd(800 + std::uint32_t(p));
    Splat(cr, 10, 10, 7, rnd, 9);
    FillOutlined(cr, {0.62, 0.12, 0.12}, 1.0);
    Splat(cr, 9, 9, 3.5, rnd, 7);
    SetColor(cr, {0.9, 0.55, 0.55}, 0.8);
    cairo_fill(cr);
    // Only the odd patterns get the bone, which leaves two of the four as plain meat.
    if (p % 2) { // a bit of bone
        cairo_move_to(cr, 5, 14);
        cairo_line_to(cr, 15, 6);
        SetColor(cr, pal::Paper);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Ground pictures: a small picture of the thing on a faint halo so it shows on any floor.
void GroundHalo(cairo_t* cr) {
    // Centred for a 48 x 48 picture. Callers draw it first, before moving or turning the axes, so
    // that it lies under the item and stays in the middle.
    Glow(cr, 24, 24, 24, {1, 1, 0.85}, 0.25);
}

void PaintGroundArmor(cairo_t* cr, int) {
    GroundHalo(cr);
    cairo_move_to(cr, 16, 10);
    cairo_line_to(cr, 8, 14);
    cairo_line_to(cr, 10, 40);
    cairo_line_to(cr, 38, 40);
    cairo_line_to(cr, 40, 14);
    cairo_line_to(cr, 32, 10);
    cairo_line_to(cr, 24, 16);
    cairo_close_path(cr);
    FillOutlined(cr, {0.36, 0.42, 0.28}, 1.4);
    RoundedRect(cr, 14, 22, 20, 6, 2);
    FillOutlined(cr, pal::Steel, 1.0);
}

void PaintGroundHelm(cairo_t* cr, int) {
    GroundHalo(cr);
    // With y pointing down, the arc from 180° to 360° passes over the top and makes the dome. The
    // next two points widen it from 9..39 to a brim at 7..41.
    cairo_arc(cr, 24, 28, 15, M_PI, 2 * M_PI);
    cairo_line_to(cr, 41, 30);
    cairo_line_to(cr, 7, 30);
    cairo_close_path(cr);
    FillOutlined(cr, pal::Steel, 1.4);
    RoundedRect(cr, 12, 20, 24, 5, 2);
    FillOutlined(cr, pal::Gunmetal, 1.0);
    Sheen(cr, 20, 20, 12);
}

void PaintGroundAmulet(cairo_t* cr, int) {
    GroundHalo(cr);
    cairo_arc(cr, 24, 18, 9, M_PI * 1.05, M_PI * 1.95);
    SetColor(cr, pal::Gold);
    cairo_set_line_width(cr, 1.6);
    // The open arc has to be stroked before the pendant is begun, or both would become one path.
    cairo_stroke(cr);
    cairo_arc(cr, 24, 28, 9, 0, kTau);
    FillOutlined(cr, pal::Gold, 1.2);
    cairo_arc(cr, 24, 28, 5, 0, kTau);
    FillOutlined(cr, {0.3, 0.8, 0.9}, 1.0);
    Sheen(cr, 24, 28, 5, 0.7);
}

void PaintGroundWeapon(cairo_t* cr, int) {
    GroundHalo(cr);
    // The parts are laid out level around the origin and tilted together; -30° lifts the barrel,
    // on the right. The halo above uses picture coordinates, so it must come before this.
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, -M_PI / 6);
    RoundedRect(cr, -20, -3, 14, 8, 2);
    FillOutlined(cr, pal::Wood, 1.1);
    RoundedRect(cr, -8, -4, 18, 8, 2);
    FillOutlined(cr, pal::Gunmetal, 1.2);
    cairo_rectangle(cr, 8, -2, 13, 3);
    FillOutlined(cr, pal::Steel, 0.9);
    cairo_rectangle(cr, -2, 4, 5, 8);
    FillOutlined(cr, pal::Gunmetal, 1.0);
}

void PaintGroundHealth(cairo_t* cr, int) {
    GroundHalo(cr);
    RoundedRect(cr, 10, 12, 28, 24, 4);
    FillOutlined(cr, pal::Paper, 1.4);
    // Both bars go into one path. Cairo's default winding rule keeps their overlap filled, so the
    // cross has no hole in the middle.
    cairo_rectangle(cr, 21, 16, 6, 16);
    cairo_rectangle(cr, 16, 21, 16, 6);
    SetColor(cr, {0.85, 0.1, 0.1});
    cairo_fill(cr);
}

void PaintGroundMana(cairo_t* cr, int) {
    GroundHalo(cr);
    RoundedRect(cr, 12, 10, 24, 28, 4);
    FillOutlined(cr, {0.2, 0.3, 0.5}, 1.4);
    cairo_move_to(cr, 26, 14); // a lightning bolt
    cairo_line_to(cr, 18, 25);
    cairo_line_to(cr, 24, 25);
    cairo_line_to(cr, 21, 34);
    cairo_line_to(cr, 30, 22);
    cairo_line_to(cr, 24, 22);
    cairo_close_path(cr);
    SetColor(cr, pal::Energy);
    cairo_fill(cr);
}

void PaintGold(cairo_t* cr, int) {
    GroundHalo(cr);
    const double coins[][2] = {{16, 30}, {30, 30}, {23, 24}, {18, 20}, {30, 19}};
    // List order is stacking order: a later coin lies over the earlier ones it overlaps.
    for (const auto& c : coins) {
        Ellipse(cr, c[0], c[1], 8, 6);
        FillOutlined(cr, pal::Gold, 1.2);
        Ellipse(cr, c[0], c[1], 4, 3);
        SetColor(cr, Shade(pal::Gold, 0.75));
        cairo_fill(cr);
    }
}

// ---- floors -------------------------------------------------------------------------------

constexpr int kTile = 128;

// Sums four layers of noise from coarse to fine. The weights add up to 1, so the result stays
// within the range of a single layer, and each layer has its own seed so that their shapes don't
// line up.
double Turbulence(double x, double y, std::uint32_t seed) {
    return 0.45 * PeriodicNoise(x, y, kTile, 4, seed) + 0.3 * PeriodicNoise(x, y, kTile, 8, seed + 1) +
           0.17 * PeriodicNoise(x, y, kTile, 16, seed + 2) + 0.08 * PeriodicNoise(x, y, kTile, 32, seed + 3);
}

struct TFloorLook {
    TRgb Low, High;
    double Grain; // per-pixel speckle
};

// Fills the whole tile with noise shaded between two colours; opaque, so no seam can show.
void NoiseFill(cairo_t* cr, const TFloorLook& look, std::uint32_t seed) {
    // The speckle has a random stream of its own. It needs no wrapping at the tile's edges, since
    // neighbouring pixels are unrelated anyway.
    TArtRandom grain(seed * 31u + 5u);
    PaintOpaque(cr, [&](int x, int y) {
        // The speckle can push the noise below 0 or above 1; the clamp keeps the mix between the
        // two colours.
        const double t = std::clamp(Turbulence(x, y, seed) + look.Grain * (grain.Unit() - 0.5), 0.0, 1.0);
        return Mix(look.Low, look.High, t);
    });
}

// Draws `detail` at the nine wrapped positions so anything crossing an edge comes back on the
// other side.
void Wrapped(cairo_t* cr, const std::function<void(cairo_t*)>& detail) {
    // An ellipse at x = 126 with radius 5 sticks out on the right; the copy shifted by -128 sits
    // at x = -2 and paints the missing part at the left edge. `detail` runs nine times, so it must
    // draw the same thing each time and take no random numbers itself.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Save and restore undo each shift; otherwise the nine offsets would add up.
            cairo_save(cr);
            cairo_translate(cr, dx * kTile, dy * kTile);
            detail(cr);
            cairo_restore(cr);
        }
}

void Scatter(cairo_t* cr, std::uint32_t seed, int count, double size, TRgb c, double alpha) {
    TArtRandom rnd(seed);
    for (int k = 0; k < count; ++k) {
        // Place, size and alpha are drawn before Wrapped is called, so all nine copies match and
        // the pieces meet across the edges.
        const double x = rnd.Range(0, kTile), y = rnd.Range(0, kTile), r = size * rnd.Range(0.5, 1.2);
        const double a = rnd.Range(alpha * 0.5, alpha);
        Wrapped(cr, [&](cairo_t* c2) {
            Ellipse(c2, x, y, r, r * 0.8);
            SetColor(c2, c, a);
            cairo_fill(c2);
        });
    }
}

void GrassBlades(cairo_t* cr, std::uint32_t seed, int count, TRgb c) {
    TArtRandom rnd(seed);
    for (int k = 0; k < count; ++k) {
        const double x = rnd.Range(0, kTile), y = rnd.Range(0, kTile), lean = rnd.Range(-3, 3);
        // Fixed once per blade, for the same reason as in Scatter: a blade cut by an edge must
        // keep its colour on the other side.
        const double shade = rnd.Range(0.8, 1.3);
        Wrapped(cr, [&](cairo_t* c2) {
            cairo_move_to(c2, x, y);
            cairo_line_to(c2, x + lean, y - 5);
            SetColor(c2, Shade(c, shade), 0.7);
            cairo_set_line_width(c2, 1);
            cairo_stroke(c2);
        });
    }
}

// Plates with seams on the tile's edges: the seams fall on the grid lines of the floor.
void Plates(cairo_t* cr, int per, TRgb seam, bool rivets) {
    const double step = double(kTile) / per;
    // Only the left and top seam of each plate is drawn; the next tile supplies the right and
    // bottom ones. With per = 2 the seams start at 0 and 64.
    for (int k = 0; k < per; ++k) {
        cairo_rectangle(cr, k * step, 0, 1, kTile);
        cairo_rectangle(cr, 0, k * step, kTile, 1);
    }
    SetColor(cr, seam, 0.8);
    // All seams are filled as one path, so the translucent colour is laid on once and the
    // crossings don't come out darker.
    cairo_fill(cr);
    for (int k = 0; k < per; ++k) {
        // A faint light line beside each seam makes the plate's edge look raised.
        cairo_rectangle(cr, k * step + 1, 0, 1, kTile);
        cairo_rectangle(cr, 0, k * step + 1, kTile, 1);
    }
    SetColor(cr, {1, 1, 1}, 0.12);
    cairo_fill(cr);
    if (!rivets) return;
    // Four rivets a plate, 5 pixels in from its sides: at 5 and 59 for a step of 64.
    for (int i = 0; i < per; ++i)
        for (int j = 0; j < per; ++j)
            for (const double ox : {5.0, step - 5})
                for (const double oy : {5.0, step - 5}) {
                    cairo_arc(cr, i * step + ox, j * step + oy, 1.3, 0, kTau);
                    SetColor(cr, seam, 0.9);
                    cairo_fill(cr);
                }
}

void Planks(cairo_t* cr, TRgb seam) {
    for (int k = 0; k < 8; ++k) {
        cairo_rectangle(cr, 0, k * 16, kTile, 1.5);
        // Staggers the joints so that neighbouring boards don't line up: 0, 37, 74, 111, 20, 57,
        // 94, 3. The largest, 111, plus its width of 1.5 stays inside the tile, so no wrapping is
        // needed.
        const double joint = (k * 37) % kTile;
        cairo_rectangle(cr, joint, k * 16, 1.5, 16);
    }
    SetColor(cr, seam, 0.7);
    cairo_fill(cr);
}

void PaintFloor(cairo_t* cr, int n) {
    // Floors are 17 seeds apart while one floor uses offsets up to 3, so no two share a noise or
    // scatter seed. In each case NoiseFill must come first, because it is opaque and would cover
    // the details.
    const std::uint32_t seed = 9000u + std::uint32_t(n) * 17u;
    switch (n) {
    case 0: // grass of the crash site
        NoiseFill(cr, {{0.20, 0.30, 0.12}, {0.36, 0.48, 0.20}, 0.12}, seed);
        Scatter(cr, seed + 1, 10, 6, {0.38, 0.32, 0.18}, 0.35);
        GrassBlades(cr, seed + 2, 260, {0.30, 0.46, 0.18});
        break;
    case 1: // dusty earth of the outpost
        NoiseFill(cr, {{0.38, 0.31, 0.22}, {0.56, 0.47, 0.34}, 0.14}, seed);
        Scatter(cr, seed + 1, 40, 2.2, {0.25, 0.2, 0.15}, 0.5);
        Scatter(cr, seed + 2, 14, 4, {0.62, 0.55, 0.44}, 0.4);
        break;
    case 2: // lab floor plates
        NoiseFill(cr, {Shade(pal::UiDark, 1.1), pal::UiMid, 0.05}, seed);
        Plates(cr, 2, Shade(pal::UiDark, 0.5), true);
        break;
    case 3: // concrete of the arena
        NoiseFill(cr, {{0.40, 0.40, 0.40}, {0.58, 0.57, 0.55}, 0.10}, seed);
        // One plate per tile, so seams show only along the tile's edges; the stains come after and
        // lie over them.
        Plates(cr, 1, {0.25, 0.25, 0.25}, false);
        Scatter(cr, seed + 1, 12, 5, {0.3, 0.3, 0.3}, 0.25);
        break;
    case 4: // snow
        NoiseFill(cr, {{0.78, 0.82, 0.88}, {0.95, 0.96, 0.98}, 0.05}, seed);
        Scatter(cr, seed + 1, 8, 5, {0.6, 0.68, 0.78}, 0.25);
        break;
    case 5: // asphalt
        NoiseFill(cr, {{0.17, 0.17, 0.18}, {0.30, 0.30, 0.31}, 0.25}, seed);
        Scatter(cr, seed + 1, 6, 8, {0.12, 0.12, 0.12}, 0.3);
        break;
    case 6: // gravel
        NoiseFill(cr, {{0.35, 0.34, 0.32}, {0.52, 0.50, 0.46}, 0.2}, seed);
        Scatter(cr, seed + 1, 90, 2.5, {0.62, 0.6, 0.56}, 0.7);
        Scatter(cr, seed + 2, 60, 2, {0.22, 0.21, 0.2}, 0.6);
        break;
    default: // wooden boards
        NoiseFill(cr, {{0.40, 0.27, 0.15}, {0.56, 0.40, 0.24}, 0.1}, seed);
        Planks(cr, {0.2, 0.12, 0.06});
        break;
    }
}

// A plain crate with a number of dots: maps choose these only by number, so they show it.
void PaintQuestItem(cairo_t* cr, int n) {
    RoundedRect(cr, 8, 8, 48, 48, 6);
    FillOutlined(cr, Mix(pal::UiMid, pal::Amber, 0.35), 1.6);
    RoundedRect(cr, 14, 14, 36, 36, 4);
    SetColor(cr, pal::UiDark, 0.6);
    cairo_fill(cr);
    cairo_arc(cr, 32, 28, 9, 0, kTau);
    FillOutlined(cr, pal::Amber, 1.2);
    // Item n shows n + 1 pips, so item 0 is not blank. They stand four to a row: n = 5 gives four
    // above and two below. The limit of 8 keeps them to two rows.
    for (int k = 0; k <= n && k < 8; ++k) { // pips below the seal tell the numbers apart
        cairo_arc(cr, 18 + (k % 4) * 9.3, 42 + (k / 4) * 5, 1.8, 0, kTau);
        SetColor(cr, pal::Paper);
        cairo_fill(cr);
    }
    Sheen(cr, 32, 28, 9, 0.5);
}

} // namespace

// Collects the pictures under the names they are stored by. WriteArchive compares an archive's
// image count with a fixed RecordCount, so adding or dropping one here has to go with a change
// there.
art::TArtList DrawWorldImages() {
    art::TArtList list;
    const auto add = [&](const char* name, int w, int h, int count, const TPatternPainter& paint) {
        list.push_back({name, PaintPatterns(w, h, count, paint)});
    };
    add("blood", 24, 24, 5, PaintBloodSpurt);
    add("GunFire", kPlayerWidth, kPlayerHeight, kPlayerPatterns, PaintGunFire);
    add("Bullet", 5, 20, 1, PaintBullet);
    add("Plasma", 12, 12, 2, PaintPlasma);
    add("BloodLabel", 48, 48, 4, PaintBloodLabel);
    add("BloodLuga", 96, 96, 2, PaintBloodLuga);
    add("MinBlood", 12, 12, 4, PaintMinBlood);
    add("Gilsa", 8, 8, 8, PaintCasing);
    add("Meat", 20, 20, 4, PaintMeat);
    add("groundarmor", 48, 48, 1, PaintGroundArmor);
    add("groundhelm", 48, 48, 1, PaintGroundHelm);
    add("groundamul", 48, 48, 1, PaintGroundAmulet);
    add("groundweapon", 48, 48, 1, PaintGroundWeapon);
    add("groundhealth", 48, 48, 1, PaintGroundHealth);
    add("groundmana", 48, 48, 1, PaintGroundMana);
    add("gold", 48, 48, 1, PaintGold);
    // The number in the name is the map's background number: the compiler's FloorTile looks up
    // "Bg<background>" to get a floor's size.
    for (int n = 0; n < 8; ++n)
        list.push_back({"Bg" + std::to_string(n),
                        PaintPatterns(kTile, kTile, 1, [n](cairo_t* cr, int) { PaintFloor(cr, n); })});
    for (int n = 0; n < 8; ++n)
        list.push_back({"quest_" + std::to_string(n),
                        PaintPatterns(64, 64, 1, [n](cairo_t* cr, int) { PaintQuestItem(cr, n); })});
    return list;
}

} // namespace mkdata
