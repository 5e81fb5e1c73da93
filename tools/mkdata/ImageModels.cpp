// The actors, all drawn top-down and facing up (angle 0), since the game turns them.
// Friend and foe are told apart at a glance: every friend wears the same teal band round
// its body, a colour no enemy carries, and those who talk stand in a gold ring; enemies are
// dark, spiky and marked with warning red, with pale bone spines, horns and claws that carry
// the tint the game gives them by level.
#include "tools/mkdata/ImageCatalog.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mkdata {
namespace {

using namespace art;

constexpr double kTau = 2 * M_PI;

// Walk phase of pattern p in a cycle of patterns first..last; standing patterns give 0.
double Stride(int p, int first, int last) {
    if (p < first || p > last) return 0;
    return std::sin(kTau * double(p - first) / double(last - first + 1));
}

// Progress 0..1 of a death animation that comes to rest on pattern `rest`.
double Fall(int p, int rest) {
    return std::min(1.0, double(p) / double(std::max(rest, 1)));
}

void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.28) {
    Ellipse(cr, cx + 2, cy + 3, rx, ry);
    SetColor(cr, pal::Ink, alpha);
    cairo_fill(cr);
}

// How a corpse lies, t of the way through its fall (0 standing, 1 at rest): the pool of blood
// spreading under it, and the body turned, flattened and darkened about its centre.
struct TFallenPose {
    double Cx, Cy;         // the body's centre in the picture
    double PoolRx, PoolRy; // the pool at rest
    double Turn;           // radians at rest
    double FlatX, FlatY;   // the body's scale at rest
};

// A pool of several overlapping blots, so it reads as spilt rather than as a disc.
void BloodPool(cairo_t* cr, double cx, double cy, double rx, double ry) {
    const double blots[][4] = {
        {0, 0, 1, 1}, {0.45, 0.3, 0.55, 0.5}, {-0.5, 0.2, 0.5, 0.6}, {0.1, -0.45, 0.6, 0.45}};
    for (const auto& b : blots) {
        Ellipse(cr, cx + b[0] * rx, cy + b[1] * ry, b[2] * rx, b[3] * ry);
        SetColor(cr, Shade(pal::Blood, 0.8), 0.95);
        cairo_fill(cr);
    }
    Ellipse(cr, cx - rx * 0.2, cy - ry * 0.25, rx * 0.3, ry * 0.2); // a wet gleam
    SetColor(cr, {0.75, 0.2, 0.18}, 0.5);
    cairo_fill(cr);
}

void DrawFallen(cairo_t* cr, const TFallenPose& pose, double t, const std::function<void()>& body) {
    if (t > 0) BloodPool(cr, pose.Cx, pose.Cy, pose.PoolRx * t, pose.PoolRy * t);
    cairo_push_group(cr);
    cairo_translate(cr, pose.Cx, pose.Cy);
    cairo_rotate(cr, pose.Turn * t);
    cairo_scale(cr, 1 + (pose.FlatX - 1) * t, 1 + (pose.FlatY - 1) * t);
    cairo_translate(cr, -pose.Cx, -pose.Cy);
    body();
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    // The life gone out of its colours, while a krall still shows its sandy hide.
    cairo_set_source_rgba(cr, 0.05, 0.04, 0.04, 0.42 * t);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
}

// ---- friends ------------------------------------------------------------------------------

// The teal band round a friend's body, outlined so it reads on every floor.
void DrawFriendBand(cairo_t* cr, double cx, double cy, double rx, double ry, double width = 3.2) {
    Ellipse(cr, cx, cy, rx, ry);
    SetColor(cr, pal::Ink, 0.85);
    cairo_set_line_width(cr, width + 2.4);
    cairo_stroke_preserve(cr);
    SetColor(cr, pal::FriendBand);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The ring on the ground round someone the player can talk to, broken in four so it reads
// as a marker and not as a shape of the body.
void TalkRing(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 4; ++k) {
        const double a = kTau * k / 4 + 0.25;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, a, a + kTau / 4 - 0.5);
    }
    SetColor(cr, pal::Ink, 0.8);
    cairo_set_line_width(cr, 5.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, pal::TalkGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// ---- people -------------------------------------------------------------------------------

struct THumanLook {
    TRgb Body, Trim, Head;
    bool Helmet = false;
    double GunX = 0, GunTop = -40, GunWidth = 5; // gun bar, relative to the body centre
    bool TwoHanded = true;
};

void DrawFeet(cairo_t* cr, double cx, double cy, double stride, TRgb boots) {
    for (const int side : {-1, 1}) {
        const double step = stride * 13 * side;
        Ellipse(cr, cx + side * 9, cy - step, 6, 9);
        FillOutlined(cr, boots, 1.2);
    }
}

void DrawGunBar(cairo_t* cr, double x, double top, double bottom, double width) {
    RoundedRect(cr, x - width / 2, top, width, bottom - top, 1.5);
    FillOutlined(cr, pal::Gunmetal, 1.0);
    cairo_rectangle(cr, x - width / 2 + 1, top + 2, 1.2, bottom - top - 4);
    SetColor(cr, pal::Steel, 0.7);
    cairo_fill(cr);
}

// A long gun from its stock to its muzzle: stock, body, then the barrel.
void DrawRifle(cairo_t* cr, double muzzleX, double muzzleY, double stockX, double stockY, double width) {
    const double length = std::hypot(stockX - muzzleX, stockY - muzzleY);
    cairo_save(cr);
    cairo_translate(cr, muzzleX, muzzleY);
    cairo_rotate(cr, -std::atan2(stockX - muzzleX, stockY - muzzleY));
    RoundedRect(cr, -width / 2, length * 0.72, width, length * 0.28, 2);
    FillOutlined(cr, Shade(pal::Wood, 0.8), 1.0);
    RoundedRect(cr, -width / 2 - 0.5, length * 0.35, width + 1, length * 0.4, 1.5);
    FillOutlined(cr, pal::Gunmetal, 1.0);
    DrawGunBar(cr, 0, 0, length * 0.38, width * 0.55);
    cairo_restore(cr);
}

void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, TRgb c, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColor(cr, pal::Ink, 0.9);
    cairo_set_line_width(cr, width + 2.5);
    cairo_stroke_preserve(cr);
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A paw at the end of a jointed leg, from the hip outward and then forward or back.
void Paw(cairo_t* cr, double hipX, double hipY, int side, double reach, double swing, TRgb c) {
    const double kneeX = hipX + side * reach * 0.8, kneeY = hipY + swing * 0.5;
    const double pawX = hipX + side * reach, pawY = hipY + swing;
    Limb(cr, hipX, hipY, kneeX, kneeY, c, 5);
    Limb(cr, kneeX, kneeY, pawX, pawY, c, 4);
    Ellipse(cr, pawX, pawY, 3.5, 4);
    FillOutlined(cr, Shade(c, 0.8), 1.0);
}

// A person from above, facing up: boots stepping out under the shoulders, a backpack, both
// hands on the gun held at the right shoulder, the head slightly forward.
void DrawHuman(cairo_t* cr, const THumanLook& look, double cx, double cy, double stride) {
    GroundShadow(cr, cx, cy + 2, 25, 17);
    DrawFeet(cr, cx, cy, stride, Shade(look.Body, 0.45));
    const double muzzleX = cx + look.GunX, muzzleY = cy + look.GunTop;
    const double stockX = cx + std::max(look.GunX - 6, 9.0), stockY = cy - 3;
    const auto along = [&](double f, double& x, double& y) { // a point on the gun, 0 stock .. 1 muzzle
        x = stockX + (muzzleX - stockX) * f;
        y = stockY + (muzzleY - stockY) * f;
    };
    double gripX, gripY, foreX, foreY;
    along(0.2, gripX, gripY);
    along(look.TwoHanded ? 0.55 : 0.2, foreX, foreY);
    DrawFriendBand(cr, cx, cy + 1, 23, 14);
    Ellipse(cr, cx, cy, 20, 11);
    FillOutlined(cr, look.Body, 1.6);
    RoundedRect(cr, cx - 10, cy + 2, 20, 10, 3); // pack on the back
    FillOutlined(cr, Shade(look.Body, 0.7), 1.2);
    cairo_rectangle(cr, cx - 15, cy - 3.5, 30, 4); // a stripe across the shoulders
    SetColor(cr, look.Trim, 0.9);
    cairo_fill(cr);
    const TRgb sleeve = Shade(look.Body, 0.85);
    Limb(cr, cx + 16, cy - 2, gripX, gripY, sleeve, 5.5);
    if (look.TwoHanded) Limb(cr, cx - 16, cy - 2, foreX, foreY, sleeve, 5.5);
    cairo_arc(cr, cx, cy - 4, 9.5, 0, kTau);
    FillOutlined(cr, look.Head, 1.4);
    if (look.Helmet) {
        cairo_arc(cr, cx, cy - 4, 6, 0, kTau);
        SetColor(cr, Shade(look.Head, 1.25), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    Sheen(cr, cx, cy - 4, 9.5, 0.45);
    DrawRifle(cr, muzzleX, muzzleY, stockX, stockY, look.GunWidth);
    for (const auto& [x, y] : {std::pair{gripX, gripY}, std::pair{foreX, foreY}}) { // gloved hands
        cairo_arc(cr, x, y, 3.2, 0, kTau);
        FillOutlined(cr, Shade(look.Body, 0.55), 1.0);
    }
}

THumanLook PlayerLook() {
    // Charcoal armour with the interface's amber: dark on every floor, and the one actor in amber.
    return {{0.31, 0.32, 0.35}, pal::Amber, {0.25, 0.26, 0.29}, true, 25, -63, 6, true};
}

// The player's body sits at (51, 90) of a 102 × 128 image: the game turns it about that point,
// and the rifle's muzzle lies where the shots leave (25 right, 63 up).
void PaintPlayer(cairo_t* cr, int p) {
    DrawHuman(cr, PlayerLook(), 51, 90, Stride(p, 1, 8));
}

// Fallen on his back with the rifle slipped from his hands along his side.
void PaintPlayerDeath(cairo_t* cr, int p) {
    const double t = Fall(p, 7);
    THumanLook look = PlayerLook();
    look.GunX = 24 - 6 * t;
    look.GunTop = -40 + 36 * t;
    look.TwoHanded = t < 0.5;
    DrawFallen(cr, {64, 70, 40, 30, 0.9, 1.25, 0.75}, t, [&] { DrawHuman(cr, look, 64, 70, 0.8 * t); });
}

// The one the player looks for first: a light uniform no one else wears, a blue cap with a
// gold badge, the pistol holstered low, in the gold ring of those who talk.
void PaintBarney(cairo_t* cr, int p) {
    THumanLook look{{0.86, 0.89, 0.94}, {0.22, 0.36, 0.70}, {0.22, 0.34, 0.66}, false, 13, -14, 4, false};
    TalkRing(cr, 36, 40, 30);
    DrawHuman(cr, look, 36, 40, Stride(p, 1, 5));
    cairo_rectangle(cr, 29, 28, 14, 4); // cap's peak
    SetColor(cr, pal::Ink, 0.8);
    cairo_fill(cr);
    cairo_arc(cr, 36, 36, 2.4, 0, kTau); // cap badge
    FillOutlined(cr, pal::TalkGold, 0.8);
}

void PaintRaider(cairo_t* cr, int p) {
    THumanLook look{{0.55, 0.38, 0.22}, {0.75, 0.16, 0.12}, {0.78, 0.20, 0.14}, false, 16, -34, 5, true};
    TalkRing(cr, 36, 42, 28);
    DrawHuman(cr, look, 36, 42, Stride(p, 1, 5));
    for (const int side : {-1, 1}) { // shoulder pads
        cairo_arc(cr, 36 + side * 17, 41, 6, 0, kTau);
        FillOutlined(cr, pal::Steel, 1.2);
    }
}

// Turned about (34, 83); the gun's muzzle is 72 px straight ahead of that point.
void PaintSwat(cairo_t* cr, int p) {
    THumanLook look{{0.36, 0.42, 0.26}, {0.58, 0.62, 0.42}, {0.30, 0.35, 0.22}, true, 0, -72, 6, true};
    if (p == 0) look.GunTop = -50; // no target: gun held low
    DrawHuman(cr, look, 34, 83, 0);
    if (p == 2) {
        Glow(cr, 34, 10, 10, {1.0, 0.9, 0.5});
        Glow(cr, 34, 10, 4, {1, 1, 1});
    }
}

void PaintDrone(cairo_t* cr, int p) {
    const double cx = 32, cy = 32;
    GroundShadow(cr, cx + 4, cy + 6, 20, 18, 0.2);
    cairo_arc(cr, cx, cy, 22, 0, kTau);
    FillOutlined(cr, {0.74, 0.76, 0.70}, 1.5);
    DrawFriendBand(cr, cx, cy, 19, 19, 3);
    for (int k = 0; k < 3; ++k) { // rotor blades turning
        const double a = kTau * k / 3 + p * 0.7;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * 20, cy + std::sin(a) * 20);
    }
    SetColor(cr, pal::Gunmetal, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 9, 0, kTau);
    FillOutlined(cr, pal::Gunmetal, 1.2);
    Glow(cr, cx, cy - 15, 6, pal::Energy);
    Sheen(cr, cx, cy, 22, 0.3);
}

// Rotated about its centre; the barrels reach 68 px ahead of it, the image's top edge.
void PaintTurret(cairo_t* cr, int p) {
    const double cx = 68, cy = 68;
    cairo_new_path(cr);
    for (int k = 0; k < 8; ++k) {
        const double a = kTau * (k + 0.5) / 8;
        cairo_line_to(cr, cx + std::cos(a) * 34, cy + std::sin(a) * 34);
    }
    cairo_close_path(cr);
    FillOutlined(cr, pal::UiMid, 2);
    DrawFriendBand(cr, cx, cy, 28, 28, 4);
    for (const int side : {-1, 1}) DrawGunBar(cr, cx + side * 7, 1, cy - 10, 7);
    cairo_arc(cr, cx, cy, 20, 0, kTau);
    FillOutlined(cr, pal::Steel, 1.6);
    Sheen(cr, cx, cy, 20);
    if (p == 1)
        for (const int side : {-1, 1}) Glow(cr, cx + side * 7, 4, 9, {1.0, 0.85, 0.4});
}

// ---- enemies ------------------------------------------------------------------------------

const TRgb kWarnRed{0.92, 0.14, 0.08};
const TRgb kBone{0.86, 0.80, 0.68};

// A pair of glowing red eyes: the mark every enemy carries.
void RedEyes(cairo_t* cr, double cx, double cy, double apart, double r) {
    for (const int side : {-1, 1}) {
        cairo_arc(cr, cx + side * apart / 2, cy, r, 0, kTau);
        FillOutlined(cr, kWarnRed, 0.8);
    }
}

// A pale spike from (x, y) pointing along (dx, dy), `width` wide at its root.
void Spike(cairo_t* cr, double x, double y, double dx, double dy, double width) {
    const double length = std::max(std::hypot(dx, dy), 0.01);
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    cairo_move_to(cr, x + nx, y + ny);
    cairo_line_to(cr, x + dx, y + dy);
    cairo_line_to(cr, x - nx, y - ny);
    cairo_close_path(cr);
    FillOutlined(cr, kBone, 0.9);
}

void Legs(cairo_t* cr, double cx, double cy, int pairs, double spanX, double lenY, double stride,
          double length, TRgb c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < pairs; ++k) {
        const double y = cy - lenY / 2 + lenY * k / std::max(1, pairs - 1);
        for (const int side : {-1, 1}) {
            const double swing = stride * ((k + (side > 0)) % 2 ? 1 : -1) * 5;
            cairo_move_to(cr, cx + side * spanX * 0.4, y);
            cairo_line_to(cr, cx + side * (spanX * 0.4 + length * 0.7), y - 2 + swing);
            cairo_line_to(cr, cx + side * (spanX * 0.4 + length), y + 3 + swing);
        }
    }
    SetColor(cr, pal::Ink, 0.9);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke_preserve(cr);
    SetColor(cr, c);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

const TRgb kBugShell{0.22, 0.15, 0.14};

void DrawBug(cairo_t* cr, double stride, bool squashed) {
    const double cx = 21, cy = 22;
    Legs(cr, cx, cy + 1, 3, 14, 14, stride, squashed ? 8 : 11, {0.50, 0.20, 0.12});
    Ellipse(cr, cx, cy + 3, 10, 12);
    FillOutlined(cr, kBugShell, 1.3);
    for (int k = 0; k < 2; ++k) { // red chevrons down the shell
        cairo_move_to(cr, cx - 7, cy + 1 + k * 7);
        cairo_line_to(cr, cx, cy - 3 + k * 7);
        cairo_line_to(cr, cx + 7, cy + 1 + k * 7);
    }
    SetColor(cr, kWarnRed);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - 8);
    cairo_line_to(cr, cx, cy + 15);
    SetColor(cr, pal::Ink, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Ellipse(cr, cx, cy - 11, 6, 5);
    FillOutlined(cr, Shade(kBugShell, 0.75), 1.2);
    for (const int side : {-1, 1}) Spike(cr, cx + side * 3, cy - 13, side * 4, -8, 3); // mandibles
    RedEyes(cr, cx, cy - 12, 6, 1.6);
    Sheen(cr, cx - 2, cy, 10, 0.2);
}

void PaintBug(cairo_t* cr, int p) {
    DrawBug(cr, Stride(p, 1, 6), false);
}

// Squashed flat, its legs curled under it.
void PaintBugCorpse(cairo_t* cr, int) {
    DrawFallen(cr, {21, 22, 18, 17, 0.3, 1.3, 0.65}, 1, [&] { DrawBug(cr, 0, true); });
}

const TRgb kKrallSkin{0.32, 0.22, 0.16};

void DrawKrall(cairo_t* cr, double stride, double lunge) {
    const double cx = 40, cy = 44;
    GroundShadow(cr, cx, cy, 18, 14);
    // tail sweeping behind
    cairo_move_to(cr, cx - 5, cy + 6);
    cairo_curve_to(cr, cx - 4 + stride * 8, cy + 20, cx + stride * 10, cy + 28, cx + stride * 6, cy + 35);
    cairo_line_to(cr, cx + 5, cy + 6);
    FillOutlined(cr, Shade(kKrallSkin, 0.85), 1.3);
    DrawFeet(cr, cx, cy + 2, stride, Shade(kKrallSkin, 0.6));
    for (const int side : {-1, 1}) { // clawed arms
        cairo_move_to(cr, cx + side * 12, cy - 4);
        cairo_line_to(cr, cx + side * 16, cy - 16 - lunge * 8 + side * stride * 4);
        for (int c = -1; c <= 1; ++c) {
            cairo_move_to(cr, cx + side * 16, cy - 16 - lunge * 8 + side * stride * 4);
            cairo_rel_line_to(cr, c * 3, -6);
        }
    }
    SetColor(cr, pal::Ink, 0.9);
    cairo_set_line_width(cr, 3.6);
    cairo_stroke_preserve(cr);
    SetColor(cr, kBone);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Ellipse(cr, cx, cy, 15, 11);
    FillOutlined(cr, kKrallSkin, 1.5);
    for (const int side : {-1, 1}) { // red stripes along the flanks
        cairo_move_to(cr, cx + side * 12, cy - 4);
        cairo_curve_to(cr, cx + side * 8, cy, cx + side * 9, cy + 5, cx + side * 5, cy + 9);
    }
    SetColor(cr, kWarnRed);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) // a ridge of spikes down the back
        Spike(cr, cx, cy + 8 - k * 7, (k - 1) * 1.5, 7, 5);
    Ellipse(cr, cx, cy - 16, 7, 10); // long snout
    FillOutlined(cr, Shade(kKrallSkin, 1.1), 1.4);
    RedEyes(cr, cx, cy - 18, 8, 2.2);
    Sheen(cr, cx, cy, 15, 0.2);
}

void PaintKrall(cairo_t* cr, int p) {
    DrawKrall(cr, Stride(p, 1, 8), 0);
}

// Thrown on its side, the clawed arms dropped back along the body.
void PaintKrallDead(cairo_t* cr, int p) {
    const double t = Fall(p, 4);
    DrawFallen(cr, {40, 44, 30, 27, -1.2, 0.75, 1.05}, t, [&] { DrawKrall(cr, 0.9 * t, -1.6 * t); });
}

const TRgb kBullHide{0.32, 0.19, 0.16};

// A heavy beast: wide shoulders over short trotting legs, the head low between long horns.
void DrawBull(cairo_t* cr, double cx, double cy, double stride, double charge) {
    GroundShadow(cr, cx, cy, 32, 40);
    const TRgb legs = Shade(kBullHide, 0.6);
    for (const int side : {-1, 1}) {
        Paw(cr, cx + side * 20, cy - 12, side, 14, -6 - stride * side * 10, legs);
        Paw(cr, cx + side * 16, cy + 22, side, 13, 6 + stride * side * 10, legs);
    }
    cairo_move_to(cr, cx, cy + 34); // tail
    cairo_line_to(cr, cx + stride * 5, cy + 44);
    SetColor(cr, pal::Ink, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 27, cy - 16); // body: broad in front, narrowing to the haunches
    cairo_curve_to(cr, cx - 30, cy + 10, cx - 18, cy + 36, cx, cy + 36);
    cairo_curve_to(cr, cx + 18, cy + 36, cx + 30, cy + 10, cx + 27, cy - 16);
    cairo_curve_to(cr, cx + 22, cy - 30, cx - 22, cy - 30, cx - 27, cy - 16);
    cairo_close_path(cr);
    FillOutlined(cr, kBullHide, 1.8);
    Ellipse(cr, cx, cy - 12, 22, 14); // hump of the shoulders
    SetColor(cr, Shade(kBullHide, 1.12));
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - 20); // spine
    cairo_line_to(cr, cx, cy + 28);
    SetColor(cr, Shade(kBullHide, 0.7), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) { // red war stripes across the back
        const double y = cy + 2 + k * 9;
        cairo_move_to(cr, cx - 18 + k * 3, y - 4);
        cairo_line_to(cr, cx, y + 2);
        cairo_line_to(cr, cx + 18 - k * 3, y - 4);
    }
    SetColor(cr, kWarnRed);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double headY = cy - 32 - charge * 10;
    for (const int side : {-1, 1}) { // horns sweeping out and forward
        cairo_move_to(cr, cx + side * 8, headY - 2);
        cairo_curve_to(cr, cx + side * 26, headY - 4, cx + side * 32, headY - 12, cx + side * 24, headY - 24);
        cairo_curve_to(cr, cx + side * 26, headY - 14, cx + side * 20, headY - 8, cx + side * 8, headY - 8);
        cairo_close_path(cr);
        FillOutlined(cr, kBone, 1.2);
    }
    for (const int side : {-1, 1}) // spikes over the shoulders
        for (int k = 0; k < 2; ++k) Spike(cr, cx + side * (10 + k * 9), cy - 14 + k * 4, side * 4, -9, 6);
    Ellipse(cr, cx, headY, 12, 13);
    FillOutlined(cr, Shade(kBullHide, 0.88), 1.5);
    Ellipse(cr, cx, headY - 9, 7, 4); // muzzle
    FillOutlined(cr, Shade(kBullHide, 0.7), 1.0);
    RedEyes(cr, cx, headY - 2, 12, 2.6);
    Sheen(cr, cx - 4, cy - 10, 28, 0.15);
}

void PaintBull(cairo_t* cr, int p) {
    cairo_translate(cr, 48, 52);
    cairo_scale(cr, 0.9, 0.9); // horns to hooves inside the frame
    DrawBull(cr, 0, 2, Stride(p, 1, 8), 0);
}

// 80 × 50 larger than the walking image: the game draws it 40 left and 25 up.
void PaintBullAttack(cairo_t* cr, int p) {
    const double charge = std::sin(M_PI * (p + 1) / 6.0);
    for (int k = 0; k < 6; ++k) { // dust kicked up by the charge
        Glow(cr, 88 + (k - 2.5) * 16, 118 + (k % 2) * 10, 16 + 6 * charge, {0.75, 0.68, 0.55}, 0.35);
    }
    cairo_translate(cr, 88, 75);
    cairo_scale(cr, 0.9, 0.9);
    DrawBull(cr, 0, 2, 0.8 * charge, charge);
}

// 140 px wider than the walking image, since it lies at (TX − 70, TY).
// Keeled over on its side, the legs stiff.
void PaintBullDie(cairo_t* cr, int p) {
    const double t = Fall(p, 7);
    DrawFallen(cr, {118, 52, 62, 40, M_PI / 2, 1.3, 0.95}, t, [&] {
        cairo_translate(cr, 118, 52);
        cairo_scale(cr, 0.88, 0.88);
        DrawBull(cr, 0, 0, t, 0);
    });
}

const TRgb kSkardgFur{0.24, 0.23, 0.27};

// A lean hound: four legs trotting, a swinging tail, spines down the back and long jaws.
void DrawSkardg(cairo_t* cr, double stride, double bite) {
    const double cx = 44, cy = 50;
    const TRgb legs = Shade(kSkardgFur, 0.75);
    GroundShadow(cr, cx, cy, 18, 32);
    cairo_move_to(cr, cx, cy + 20); // tail
    cairo_curve_to(cr, cx + stride * 6, cy + 30, cx - stride * 10, cy + 34, cx - stride * 8, cy + 38);
    SetColor(cr, pal::Ink, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetColor(cr, kSkardgFur);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (const int side : {-1, 1}) {
        Paw(cr, cx + side * 8, cy - 12, side, 9, -8 - stride * side * 7, legs); // fore legs
        Paw(cr, cx + side * 8, cy + 14, side, 9, 6 + stride * side * 7, legs);  // hind legs
    }
    Ellipse(cr, cx, cy + 4, 10, 19); // flank
    FillOutlined(cr, kSkardgFur, 1.6);
    Ellipse(cr, cx, cy - 10, 12, 10); // chest and shoulders
    FillOutlined(cr, Shade(kSkardgFur, 1.08), 1.5);
    for (int k = 0; k < 5; ++k) { // row of back spines
        const double y = cy - 12 + k * 7;
        cairo_move_to(cr, cx - 3, y + 2);
        cairo_line_to(cr, cx, y - 5);
        cairo_line_to(cr, cx + 3, y + 2);
        cairo_close_path(cr);
        FillOutlined(cr, kWarnRed, 0.8);
    }
    const double headY = cy - 24 - bite * 8;
    for (const int side : {-1, 1}) { // jaws, opening with the bite
        cairo_move_to(cr, cx + side * 4, headY + 2);
        cairo_line_to(cr, cx + side * (2 + bite * 7), headY - 16);
        cairo_line_to(cr, cx + side * 0.5, headY - 6);
        cairo_close_path(cr);
        FillOutlined(cr, kBone, 1.2);
    }
    if (bite > 0.2) {
        Ellipse(cr, cx, headY - 8, 2 + bite * 4, 5);
        SetColor(cr, {0.6, 0.1, 0.1}, 0.9);
        cairo_fill(cr);
    }
    Ellipse(cr, cx, headY + 2, 7, 8);
    FillOutlined(cr, kSkardgFur, 1.4);
    RedEyes(cr, cx, headY, 7, 1.8);
    Sheen(cr, cx, cy - 6, 14, 0.2);
}

void PaintSkardg(cairo_t* cr, int p) {
    DrawSkardg(cr, Stride(p, 1, 8), 0);
}
void PaintSkardgAttack(cairo_t* cr, int p) {
    DrawSkardg(cr, 0.3, std::sin(M_PI * (p + 1) / 6.0));
}

// Sprawled on its side, the jaws fallen open.
void PaintSkardgDie(cairo_t* cr, int p) {
    const double t = Fall(p, 5);
    DrawFallen(cr, {44, 48, 30, 34, 1.4, 1.4, 0.7}, t, [&] { DrawSkardg(cr, t, 0.5 * t); });
}

const TRgb kFrogSkin{0.18, 0.14, 0.21};

// hop 0 sits, 1 is stretched out in the air.
void DrawFrog(cairo_t* cr, double hop, double tongue) {
    const double cx = 40, cy = 44 - hop * 6;
    GroundShadow(cr, 40, 46, 20 - hop * 4, 18 - hop * 4, 0.28 - hop * 0.12);
    for (const int side : {-1, 1}) { // big hind legs folded or thrown back
        cairo_move_to(cr, cx + side * 10, cy + 6);
        cairo_line_to(cr, cx + side * (24 - hop * 8), cy + 10 + hop * 14);
        cairo_line_to(cr, cx + side * (16 - hop * 8), cy + 18 + hop * 18);
        cairo_line_to(cr, cx + side * 6, cy + 12);
        cairo_close_path(cr);
        FillOutlined(cr, Shade(kFrogSkin, 0.8), 1.3);
        Ellipse(cr, cx + side * (14 + hop * 2), cy - 12 - hop * 6, 4, 5); // fore feet
        FillOutlined(cr, Shade(kFrogSkin, 0.8), 1.1);
    }
    if (tongue > 0) {
        cairo_move_to(cr, cx, cy - 14);
        cairo_line_to(cr, cx, cy - 14 - tongue * 26);
        SetColor(cr, {0.9, 0.35, 0.45});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy - 14 - tongue * 26, 4, 0, kTau);
        FillOutlined(cr, {0.9, 0.35, 0.45}, 1);
    }
    Ellipse(cr, cx, cy, 18 - hop * 3, 16 + hop * 4);
    FillOutlined(cr, kFrogSkin, 1.6);
    for (const int side : {-1, 1}) { // bulging eyes, slit black
        cairo_arc(cr, cx + side * 9, cy - 11, 5, 0, kTau);
        FillOutlined(cr, {0.98, 0.42, 0.06}, 1.2);
        Ellipse(cr, cx + side * 9, cy - 12, 1.1, 3);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
    }
    for (int k = 0; k < 6; ++k) { // poison warts
        cairo_arc(cr, cx - 9 + (k * 11) % 19, cy + (k * 7) % 11, 2.4, 0, kTau);
        SetColor(cr, kWarnRed, 0.95);
        cairo_fill(cr);
    }
    Sheen(cr, cx, cy, 18, 0.2);
}

// It moves only while the pattern is 6..11, so those frames are the jump.
void PaintFrog(cairo_t* cr, int p) {
    const double hop = (p >= 6 && p <= 11) ? std::sin(M_PI * (p - 5) / 7.0) : 0.0;
    const double breathe = p < 6 ? 0.05 * std::sin(p) : 0;
    DrawFrog(cr, hop + breathe, 0);
}

// Only patterns 0..count − 9 of the attack are shown: the lash is in the first four.
void PaintFrogAttack(cairo_t* cr, int p) {
    const double lash[] = {0.35, 0.8, 1.0, 0.6};
    DrawFrog(cr, 0, lash[std::min(p, 3)]);
}

// Burst flat, the hind legs thrown out.
void PaintFrogDie(cairo_t* cr, int p) {
    const double t = Fall(p, 5);
    DrawFallen(cr, {40, 44, 32, 28, 0.2, 1.3, 0.6}, t, [&] { DrawFrog(cr, t, 0); });
}

void DrawWings(cairo_t* cr, double cx, double cy, double span, double len, double beat, TRgb c,
               double alpha) {
    for (const int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, side * (0.5 + beat * 0.6));
        Ellipse(cr, side * span / 2, 0, span / 2, len / 2);
        cairo_restore(cr);
        FillOutlined(cr, c, 1.0, alpha);
    }
}

const TRgb kFlyBody{0.17, 0.14, 0.13};

void DrawFly(cairo_t* cr, double beat) {
    const double cx = 28, cy = 28;
    GroundShadow(cr, cx + 6, cy + 8, 8, 12, 0.18);
    DrawWings(cr, cx, cy - 2, 22, 12, beat, {0.30, 0.24, 0.26}, 0.7);
    Spike(cr, cx, cy + 17, 0, 7, 3); // the sting
    Ellipse(cr, cx, cy + 8, 6, 11);  // abdomen striped in warning red
    FillOutlined(cr, kFlyBody, 1.3);
    for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, cx - 5, cy + 4 + k * 5, 10, 2);
        SetColor(cr, kWarnRed);
        cairo_fill(cr);
    }
    Ellipse(cr, cx, cy - 4, 5, 6);
    FillOutlined(cr, Shade(kFlyBody, 0.8), 1.2);
    cairo_arc(cr, cx, cy - 12, 4.5, 0, kTau);
    FillOutlined(cr, {0.75, 0.25, 0.2}, 1.2);
}

void PaintFly(cairo_t* cr, int p) {
    DrawFly(cr, p % 2 ? 1.0 : -0.3);
}

// Fallen on its back, the wings crumpled.
void PaintFlyDead(cairo_t* cr, int p) {
    const double t = Fall(p, 3);
    DrawFallen(cr, {28, 28, 22, 20, 2.5, 1.2, 0.6}, t, [&] { DrawFly(cr, -0.5 * t); });
}

const TRgb kMothWing{0.24, 0.12, 0.25};

void DrawMoth(cairo_t* cr, double beat) {
    const double cx = 32, cy = 32;
    GroundShadow(cr, cx + 8, cy + 10, 14, 10, 0.15);
    for (const int side : {-1, 1}) { // broad wings with eye spots
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1 - 0.35 * beat, 1);
        cairo_move_to(cr, 0, -4);
        cairo_curve_to(cr, side * 20, -26, side * 32, -8, side * 28, 6);
        cairo_curve_to(cr, side * 24, 20, side * 8, 18, 0, 6);
        cairo_close_path(cr);
        cairo_restore(cr);
        FillOutlined(cr, kMothWing, 1.2);
        for (int k = 0; k < 3; ++k) // hooked spines on the wing's rim
            Spike(cr, cx + side * (22 + 4 * k) * (1 - 0.35 * beat), cy - 12 + 8 * k, side * 5, -3, 3);
        cairo_arc(cr, cx + side * (18 - 6 * beat), cy - 2, 4.5, 0, kTau); // red eye spots
        FillOutlined(cr, kWarnRed, 0.8);
        cairo_arc(cr, cx + side * (18 - 6 * beat), cy - 2, 1.8, 0, kTau);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
    }
    Ellipse(cr, cx, cy + 2, 4, 12);
    FillOutlined(cr, Shade(kMothWing, 0.7), 1.2);
    for (const int side : {-1, 1}) { // feathered antennae
        cairo_move_to(cr, cx, cy - 9);
        cairo_curve_to(cr, cx + side * 3, cy - 16, cx + side * 8, cy - 18, cx + side * 10, cy - 20);
    }
    SetColor(cr, pal::Ink, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void PaintNightfly(cairo_t* cr, int p) {
    DrawMoth(cr, (p % 3) / 2.0);
}

// Wings folded, lying on its side.
void PaintNightflyDead(cairo_t* cr, int p) {
    const double t = Fall(p, 5);
    DrawFallen(cr, {32, 32, 24, 22, 1.8, 0.65, 1.1}, t, [&] { DrawMoth(cr, 0.8 * t); });
}

const TRgb kBrutArmour{0.25, 0.24, 0.27};

// Two guns whose muzzles lie where the brut's two bullets leave: (26, −64) and (−18, −31) from
// the centre when it faces up.
void DrawBrut(cairo_t* cr, double stride, bool firing, int fireFrame) {
    const double cx = 72, cy = 72;
    GroundShadow(cr, cx, cy + 4, 44, 32);
    DrawFeet(cr, cx - 0, cy + 6, stride, Shade(kBrutArmour, 0.5));
    DrawFeet(cr, cx, cy + 8, -stride, Shade(kBrutArmour, 0.5));
    const double recoil = firing ? (fireFrame == 0 ? 4 : 1) : 0;
    DrawGunBar(cr, cx + 26, cy - 64 + recoil, cy - 8, 10); // right cannon
    DrawGunBar(cr, cx - 18, cy - 31 + recoil, cy - 4, 9);  // left arm gun
    Ellipse(cr, cx, cy + 2, 46, 27);
    FillOutlined(cr, kBrutArmour, 2);
    for (const int side : {-1, 1}) { // shoulder plates, red-rimmed and spiked
        Ellipse(cr, cx + side * 38, cy, 15, 18);
        FillOutlined(cr, Shade(kBrutArmour, 0.85), 1.6);
        Ellipse(cr, cx + side * 38, cy, 11, 14);
        SetColor(cr, kWarnRed, 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int k = -1; k <= 1; ++k) Spike(cr, cx + side * 44, cy + k * 10, side * 12, k * 4, 6);
    }
    DrawGunBar(cr, cx + 26, cy - 30, cy - 8, 14); // the cannon's housing over the shoulder
    RoundedRect(cr, cx - 18, cy + 2, 36, 22, 5);  // power pack
    FillOutlined(cr, Shade(kBrutArmour, 0.7), 1.4);
    for (const int side : {-1, 1}) Glow(cr, cx + side * 9, cy + 14, 4, {1.0, 0.5, 0.2});
    cairo_arc(cr, cx, cy - 10, 14, 0, kTau);
    FillOutlined(cr, Shade(kBrutArmour, 1.1), 1.6);
    cairo_rectangle(cr, cx - 8, cy - 19, 16, 3.5); // visor
    SetColor(cr, {0.9, 0.2, 0.1});
    cairo_fill(cr);
    Sheen(cr, cx, cy - 6, 34, 0.15);
    if (firing && fireFrame == 0) {
        Glow(cr, cx + 26, cy - 66, 12, {1.0, 0.85, 0.4});
        Glow(cr, cx - 18, cy - 33, 10, {1.0, 0.85, 0.4});
    }
}

void PaintBrut(cairo_t* cr, int p) {
    DrawBrut(cr, Stride(p, 1, 8) * 0.8, false, 0);
}
void PaintBrutFire(cairo_t* cr, int p) {
    DrawBrut(cr, 0, true, p);
}

const TRgb kSlithSkin{0.30, 0.15, 0.32};
const TRgb kSlithGlow{0.96, 0.22, 0.40};

// A segmented serpent rearing its head; the plasma leaves 69 px straight ahead of the picture's
// centre, just beyond the glowing maw.
void PaintSlith(cairo_t* cr, int p) {
    const double cx = 64, wave = std::sin(kTau * p / 8.0);
    GroundShadow(cr, cx, 76, 26, 46);
    for (int j = 0; j < 6; ++j) { // body segments from the tail up, so each overlaps the one behind
        const double y = 112 - j * 14, x = cx + wave * (5 - j) * 2.2, r = 10 + j * 2.6;
        Ellipse(cr, x, y, r, r * 0.8);
        FillOutlined(cr, Shade(kSlithSkin, 0.85 + 0.04 * j), 1.5);
        cairo_arc(cr, x, y, r * 0.35, 0, kTau); // a glowing sac on each segment
        SetColor(cr, kSlithGlow, 0.9);
        cairo_fill(cr);
    }
    for (const int side : {-1, 1}) { // a crest of spines fanning behind the head
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, cx + side * 8, 36 + k * 4);
            cairo_line_to(cr, cx + side * (26 + k * 3), 40 + k * 8);
            cairo_line_to(cr, cx + side * 10, 44 + k * 4);
            cairo_close_path(cr);
            FillOutlined(cr, kBone, 1.0);
        }
    }
    Ellipse(cr, cx, 30, 17, 20); // head
    FillOutlined(cr, kSlithSkin, 2);
    for (int k = 0; k < 4; ++k) { // a cluster of eyes
        cairo_arc(cr, cx - 9 + k * 6, 32 + (k % 2) * 4, 2.2, 0, kTau);
        SetColor(cr, {0.15, 0.05, 0.2});
        cairo_fill(cr);
    }
    Ellipse(cr, cx, 13, 8, 6); // the maw the plasma comes from
    FillOutlined(cr, Shade(kSlithSkin, 0.6), 1.4);
    Glow(cr, cx, 11, 9 + 2 * wave, kSlithGlow, 0.95);
    Sheen(cr, cx, 28, 16, 0.2);
}

// ---- the list -----------------------------------------------------------------------------

struct TModelRow {
    const char* Name;
    int Width, Height, Count;
    void (*Paint)(cairo_t*, int);
};

// In the record order of the models archive.
constexpr TModelRow kModels[] = {
    {"Player", kPlayerWidth, kPlayerHeight, kPlayerPatterns, PaintPlayer},
    {"pldie", 128, 140, 8, PaintPlayerDeath},
    {"krall_dead", 80, 80, 6, PaintKrallDead},
    {"bulldie", 236, 96, 8, PaintBullDie},
    {"skardg_die", 88, 88, 6, PaintSkardgDie},
    {"lyagushdie", 80, 80, 6, PaintFrogDie},
    {"fly_dead", 56, 56, 6, PaintFlyDead},
    {"nightfly_dead", 64, 64, 6, PaintNightflyDead},
    {"BugCorps", 42, 42, 1, PaintBugCorpse},
    {"Bug", 42, 42, 7, PaintBug},
    {"fly", 56, 56, 5, PaintFly},
    {"nightfly", 64, 64, 10, PaintNightfly},
    {"Krall", 80, 80, 9, PaintKrall},
    {"bull", 96, 96, 9, PaintBull},
    {"skardg", 88, 88, 9, PaintSkardg},
    {"lyagush", 80, 80, 14, PaintFrog},
    {"brut", 144, 144, 9, PaintBrut},
    {"slith", 128, 128, 8, PaintSlith},
    {"brut_fire", 144, 144, 3, PaintBrutFire},
    {"bullattack", 176, 146, 6, PaintBullAttack},
    {"skardg_attack", 88, 88, 6, PaintSkardgAttack},
    {"lyagushattack", 80, 80, 12, PaintFrogAttack},
    {"Drone", 64, 64, 6, PaintDrone},
    {"Barn", 72, 72, 8, PaintBarney},
    {"raider", 72, 72, 9, PaintRaider},
    {"Swat", 68, 120, 3, PaintSwat},
    {"Turrel", 136, 136, 2, PaintTurret},
};

} // namespace

art::TArtList DrawModelImages() {
    art::TArtList list;
    for (const TModelRow& m : kModels)
        list.push_back({m.Name, PaintPatterns(m.Width, m.Height, m.Count, m.Paint)});
    return list;
}

} // namespace mkdata
