// The 78 item pictures: drawn centred in the 84 × 75 cells of the backpack, the shop and the
// equipment (the helm cell is 56 × 55). Each kind has its own silhouette (vest, helmet, long
// gun, glowing energy gun, flask, amulet); tiers and uniques differ by colour and trim, and a
// unique always carries a gold border so it reads as special in a full backpack.
#include "tools/mkdata/ImageCatalog.h"

#include <array>
#include <cmath>
#include <string>

namespace mkdata {
namespace {

using namespace art;

constexpr double kTau = 2 * M_PI;

// Colours the tiers and uniques draw from, a fixed walk through the set's hues.
constexpr std::array<TRgb, 16> kMaterials = {{
    {0.55, 0.38, 0.22}, // leather
    {0.36, 0.42, 0.28}, // olive kevlar
    {0.30, 0.36, 0.42}, // navy
    {0.62, 0.66, 0.70}, // steel
    {0.25, 0.27, 0.30}, // black composite
    {0.75, 0.60, 0.25}, // brass
    {0.55, 0.20, 0.18}, // crimson
    {0.30, 0.50, 0.55}, // teal
    {0.45, 0.30, 0.55}, // violet
    {0.80, 0.80, 0.82}, // chrome
    {0.20, 0.45, 0.25}, // jade
    {0.70, 0.40, 0.15}, // rust
    {0.15, 0.30, 0.60}, // cobalt
    {0.60, 0.55, 0.45}, // bone
    {0.40, 0.10, 0.10}, // blood red
    {0.90, 0.75, 0.30}, // gold
}};

// The index wraps round the 16 colours, so callers can add offsets freely: the stock of u_30 asks
// for Material(32), which lands on entry 0, leather.
TRgb Material(int k) {
    return kMaterials[std::size_t(k) % kMaterials.size()];
}

// Call this after the item itself is drawn, so that the border and star lie on top. The border's
// path is inset by 1.5, which keeps its 1.5 px stroke inside the picture.
void UniqueMark(cairo_t* cr, double w, double h) {
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 6);
    SetColor(cr, pal::Gold, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, w - 10, 4); // a small star in the corner
    // Ten steps of 36 degrees from the top point: odd steps lie on the inner radius 2.2, even ones
    // on the outer radius 5, which gives five points. Step 10 comes back to the starting point, (w
    // - 10, 4).
    for (int k = 1; k <= 10; ++k) {
        const double a = -M_PI / 2 + kTau * k / 10, r = k % 2 ? 2.2 : 5;
        cairo_line_to(cr, w - 10 + std::cos(a) * r, 9 + std::sin(a) * r);
    }
    cairo_close_path(cr);
    SetColor(cr, pal::Gold);
    cairo_fill(cr);
}

// A vest seen from the front; tier 0..6 grows plates, collars and shoulder guards.
void DrawArmor(cairo_t* cr, double w, double h, int tier, TRgb body, TRgb trim) {
    // The half width grows from 17 at tier 0 to 24.2 at tier 6. The shoulder guards reach 10 px
    // further, to 34.2, which still fits the 36 px on each side of the centre of a 72 px picture;
    // a higher tier or larger step would soon run off the edge.
    const double cx = w / 2, top = h * 0.12, bottom = h * 0.9, half = 17 + tier * 1.2;
    cairo_move_to(cr, cx - 8, top);
    cairo_line_to(cr, cx - half, top + 6);
    cairo_line_to(cr, cx - half + 2, bottom);
    cairo_line_to(cr, cx + half - 2, bottom);
    cairo_line_to(cr, cx + half, top + 6);
    cairo_line_to(cr, cx + 8, top);
    cairo_line_to(cr, cx, top + 10);
    cairo_close_path(cr);
    FillOutlined(cr, body, 1.6);
    // Plates sit 9 px apart and are 7 px high. In a 66 px picture the fourth ends near y 56, above
    // the hem at 59.4; a fifth would hang below it, hence the limit of four.
    for (int k = 0; k < std::min(tier, 4); ++k) { // chest plates
        RoundedRect(cr, cx - half + 6, top + 14 + k * 9, half * 2 - 12, 7, 2);
        FillOutlined(cr, Shade(trim, 0.9 + 0.05 * k), 1.0);
    }
    if (tier >= 3)
        for (const int side : {-1, 1}) { // shoulder guards
            Ellipse(cr, cx + side * (half + 3), top + 9, 7, 6);
            FillOutlined(cr, trim, 1.2);
        }
    // Drawn after the plates, since its centre at top + 22 falls in the gap between the first two
    // and would otherwise be partly covered.
    if (tier >= 5) { // a powered core
        Glow(cr, cx, top + 22, 7, pal::Energy);
    }
    // The front seam runs from the notch of the neckline to the hem. It comes last and is
    // translucent, so plates and core show through it.
    cairo_move_to(cr, cx, top + 10);
    cairo_line_to(cr, cx, bottom);
    SetColor(cr, pal::Ink, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A helmet in profile-front; tier 0..4 goes from a cap to a visored, crested helm.
void DrawHelm(cairo_t* cr, double w, double h, int tier, TRgb body, TRgb trim) {
    // The crest sets the limit on the radius: at tier 4 in a 50 px picture, cy is 29 and r is
    // 20.2, so the crest's tip at cy - r - 8 lies at y 0.8, just inside the top edge.
    const double cx = w / 2, cy = h * 0.58, r = 17 + tier * 0.8;
    // With y pointing down, the arc from pi to 2 pi runs over the top from left to right. The next
    // line continues from its right end: 8 px out as the peak of the tier 0 cap, 2 px as a plain
    // rim on the others.
    cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + r + (tier == 0 ? 8 : 2), cy + 2);
    cairo_line_to(cr, cx - r - 2, cy + 2);
    cairo_close_path(cr);
    FillOutlined(cr, body, 1.6);
    if (tier >= 1) { // cheek guards
        for (const int side : {-1, 1}) {
            // The offset makes each guard's outer edge flush with the dome: it spans r - 6 to r
            // from the centre on either side.
            cairo_rectangle(cr, cx + side * (r - 3) - 3, cy, 6, 8 + tier * 2);
            FillOutlined(cr, Shade(body, 0.8), 1.2);
        }
    }
    if (tier >= 2) { // visor
        RoundedRect(cr, cx - r + 5, cy - 9, r * 2 - 10, 7, 3);
        // The mix weight stays 0 below tier 4, so only the top helm gets the energy tint in its
        // visor.
        FillOutlined(cr, Mix(trim, pal::Energy, tier >= 4 ? 0.6 : 0.0), 1.2);
    }
    if (tier >= 3) { // crest
        cairo_move_to(cr, cx - 3, cy - r);
        cairo_line_to(cr, cx, cy - r - 8);
        cairo_line_to(cr, cx + 3, cy - r);
        FillOutlined(cr, trim, 1.2);
    }
    Sheen(cr, cx - 4, cy - 8, r, 0.35);
}

// The kind picks length, barrel thickness, ammunition feed and scope in DrawFirearm. A kind that
// no test there names gets the default shape: short, thin barrel, straight magazine. Smg and
// Carbine both take it, and AutoShotgun and Hammer also share one shape, so colour alone separates
// such pairs.
enum class TGun { Rifle, Carbine, Smg, Shotgun, Sniper, AutoShotgun, Assault, Hammer, Minigun };

// A firearm lying with its muzzle to the right.
void DrawFirearm(cairo_t* cr, double w, double h, TGun kind, TRgb wood, TRgb metal) {
    // Parts are placed from the left end and from the muzzle, and the receiver takes up the
    // difference. At w 80 a long gun ends at x 77 and a short one at 68, so the receiver is 33 or
    // 24 px long. It overlaps the stock by 2 px and the barrel by 4, which leaves no gaps at
    // either length.
    const double y = h / 2 - 2;
    const bool long_ = kind == TGun::Sniper || kind == TGun::Rifle || kind == TGun::Shotgun;
    const double left = 4, right = w - (long_ ? 3 : 12);
    RoundedRect(cr, left, y - 3, 20, 12, 3); // stock
    FillOutlined(cr, wood, 1.2);
    RoundedRect(cr, left + 18, y - 5, right - left - 40, 11, 2); // receiver
    FillOutlined(cr, metal, 1.3);
    const double barrel =
        kind == TGun::Shotgun || kind == TGun::AutoShotgun || kind == TGun::Hammer ? 6 : 3.5;
    RoundedRect(cr, right - 26, y - 3, 26, barrel, 1); // barrel
    FillOutlined(cr, Shade(metal, 0.8), 1.0);
    // Three bars at a pitch of 3.5 px go over the single barrel drawn above, which remains visible
    // between them.
    if (kind == TGun::Minigun)
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, right - 28, y - 5 + k * 3.5, 28, 2.5);
            FillOutlined(cr, Shade(metal, 0.9 + 0.1 * k), 0.8);
        }
    cairo_move_to(cr, left + 30, y + 6); // grip
    cairo_line_to(cr, left + 26, y + 16);
    cairo_line_to(cr, left + 33, y + 16);
    cairo_line_to(cr, left + 36, y + 6);
    FillOutlined(cr, wood, 1.1);
    // The feed has three cases: a round drum, a box magazine, or nothing below the receiver for
    // Shotgun and Sniper.
    const bool drum = kind == TGun::Hammer || kind == TGun::AutoShotgun || kind == TGun::Minigun;
    if (drum) {
        cairo_arc(cr, left + 44, y + 12, 7, 0, kTau);
        FillOutlined(cr, Shade(metal, 0.7), 1.1);
    } else if (kind != TGun::Shotgun && kind != TGun::Sniper) { // magazine, curved for the AK
        cairo_move_to(cr, left + 40, y + 6);
        // The shift moves only the lower end forward, so the top stays fixed to the receiver while
        // the foot goes from left + 44 to left + 50.
        const double curve = kind == TGun::Rifle || kind == TGun::Assault ? 6 : 0;
        cairo_curve_to(cr, left + 40, y + 12, left + 42 + curve, y + 16, left + 44 + curve, y + 19);
        cairo_line_to(cr, left + 50 + curve, y + 17);
        cairo_line_to(cr, left + 47, y + 6);
        FillOutlined(cr, Shade(metal, 0.7), 1.1);
    }
    if (kind == TGun::Sniper) { // scope
        RoundedRect(cr, left + 26, y - 12, 24, 6, 3);
        FillOutlined(cr, pal::Ink, 1.0);
        cairo_arc(cr, left + 50, y - 9, 2.5, 0, kTau);
        SetColor(cr, pal::Energy);
        cairo_fill(cr);
    }
}

// Energy guns: a thicker body with cooling rings and a glowing cell.
void DrawEnergyGun(cairo_t* cr, double w, double h, int type, TRgb body, TRgb glow) {
    // Types run from 0 to 6. The remainder by 3 shortens the body by 0, 4 or 8 px and also sets
    // the number of rings, 2 to 4, so the shortest guns carry the most rings. Type 2, for example,
    // ends at x 68 and has rings at 56, 49, 42 and 35.
    const double y = h / 2, right = w - 4 - (type % 3) * 4;
    const double thick = 12 + (type == 4 || type == 1 ? 4 : 0);
    RoundedRect(cr, 6, y - thick / 2, right - 6, thick, thick / 2);
    FillOutlined(cr, body, 1.5);
    for (int k = 0; k < 2 + type % 3; ++k) {
        cairo_rectangle(cr, right - 12 - k * 7, y - thick / 2 - 2, 3, thick + 4);
        FillOutlined(cr, Shade(body, 0.6), 0.9);
    }
    RoundedRect(cr, 14, y - 3, 22, 6, 3);
    SetColor(cr, glow);
    cairo_fill(cr);
    Glow(cr, 25, y, 12, glow, 0.6);
    // The glow at the muzzle grows with the type, from 6 to 12.
    Glow(cr, right, y, 6 + type, glow, 0.8);
    cairo_move_to(cr, 26, y + thick / 2);
    cairo_line_to(cr, 22, y + thick / 2 + 10);
    cairo_line_to(cr, 30, y + thick / 2 + 10);
    cairo_line_to(cr, 33, y + thick / 2);
    FillOutlined(cr, Shade(body, 0.7), 1.1);
    if (type == 3) { // the plasma sniper's scope
        RoundedRect(cr, 30, y - thick / 2 - 7, 22, 5, 2.5);
        FillOutlined(cr, pal::Ink, 1.0);
    }
}

// Colours are fixed here because there is a single bazooka. The two bands mirror each other, 10 px
// from either end, and the tip of the warhead touches the right edge.
void DrawBazooka(cairo_t* cr, double w, double h) {
    const double y = h / 2;
    RoundedRect(cr, 4, y - 7, w - 8, 14, 4);
    FillOutlined(cr, {0.35, 0.40, 0.25}, 1.6);
    for (const double x : {10.0, w - 14}) {
        cairo_rectangle(cr, x, y - 9, 4, 18);
        FillOutlined(cr, pal::Gunmetal, 1.0);
    }
    cairo_move_to(cr, w - 6, y - 4);
    cairo_line_to(cr, w, y);
    cairo_line_to(cr, w - 6, y + 4);
    FillOutlined(cr, pal::Blood, 1.0);
    cairo_rectangle(cr, 30, y + 7, 6, 10);
    FillOutlined(cr, pal::Gunmetal, 1.0);
}

// An amulet on a chain; the gem shape and colour tell them apart.
void DrawAmulet(cairo_t* cr, double w, double h, int shape, TRgb gem, TRgb metal) {
    // The pendant has 3 to 7 sides, by the remainder of shape by 5, and its gem is oval for odd
    // shapes, round for even ones. The pair repeats after ten shapes, so a_11 has the form of a_1
    // and differs only in its gem colour.
    const double cx = w / 2, cy = h * 0.6;
    cairo_arc(cr, cx, cy - 14, 12, M_PI * 1.05, M_PI * 1.95); // chain
    SetColor(cr, metal);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const int sides = 3 + shape % 5;
    // With no current point, the first cairo_line_to in the loop acts as a move. Otherwise a line
    // would join the chain to the pendant.
    cairo_new_path(cr);
    for (int k = 0; k < sides; ++k) {
        const double a = -M_PI / 2 + kTau * k / sides;
        cairo_line_to(cr, cx + std::cos(a) * 13, cy + std::sin(a) * 13);
    }
    cairo_close_path(cr);
    FillOutlined(cr, metal, 1.4);
    if (shape % 2) {
        Ellipse(cr, cx, cy, 7, 9);
    } else {
        cairo_arc(cr, cx, cy, 7, 0, kTau);
    }
    FillOutlined(cr, gem, 1.0);
    Glow(cr, cx, cy, 10, gem, 0.5);
    Sheen(cr, cx, cy, 7, 0.7);
}

// A flask whose fill shows how much it heals.
void DrawFlask(cairo_t* cr, double w, double h, double fill, double size, TRgb liquid) {
    // Both fill and size run from 0 to 1. At size 1 the radius is 16, and in a 56 px picture the
    // cork's top then lies at about y 2.7, so there is little room for a larger flask.
    const double cx = w / 2, cy = h * 0.62, r = 10 + size * 6;
    cairo_rectangle(cr, cx - 4, cy - r - 12, 8, 10); // neck and cork
    FillOutlined(cr, pal::Paper, 1.0, 0.8);
    cairo_rectangle(cr, cx - 5, cy - r - 16, 10, 5);
    FillOutlined(cr, pal::Wood, 1.0);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    FillOutlined(cr, {0.85, 0.9, 0.95}, 1.6, 0.45);
    // The clip keeps the liquid 2 px inside the glass and cuts off the rectangle's overrun below.
    // The restore removes it again before the sheen is drawn.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r - 2, 0, kTau);
    cairo_clip(cr);
    // The surface lies at cy + r - 2 * r * fill: with r 13 and fill 0.7 that is 5.2 px above the
    // centre.
    cairo_rectangle(cr, cx - r, cy + r - 2 * r * fill, 2 * r, 2 * r);
    SetColor(cr, liquid, 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
    Sheen(cr, cx, cy, r, 0.6);
}

// A stimulant injector ("doping"): blue for the light dose, violet for the heavy one.
void DrawInjector(cairo_t* cr, double w, double h, TRgb liquid, int bands) {
    // The injector is laid out along the local x axis and turned so that its needle points to the
    // upper right. The plunger's corners come about 27 px from the centre, just within half of the
    // 56 px picture.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -M_PI / 4);
    RoundedRect(cr, -22, -6, 34, 12, 3);
    FillOutlined(cr, {0.85, 0.9, 0.95}, 1.4, 0.7);
    cairo_rectangle(cr, -20, -4, 28, 8);
    SetColor(cr, liquid);
    cairo_fill(cr);
    // The liquid spans -20 to 8, so bands at -16, -8 and 0 fit; a fourth would start where the
    // liquid ends.
    for (int k = 0; k < bands; ++k) {
        cairo_rectangle(cr, -16 + k * 8, -6, 2, 12);
        SetColor(cr, pal::Ink, 0.6);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 12, -2, 14, 4); // needle guard
    FillOutlined(cr, pal::Steel, 1.0);
    cairo_rectangle(cr, -30, -8, 8, 16); // plunger
    FillOutlined(cr, pal::Gunmetal, 1.2);
    cairo_restore(cr);
    Glow(cr, w / 2, h / 2, 16, liquid, 0.35);
}

// One picture still to be painted. Paint receives the pattern's index, and Count says how many
// patterns the picture has.
struct TItemRow {
    std::string Name;
    int Width, Height, Count;
    TPatternPainter Paint;
};

// Centred in its cell, armour keeps a margin of 6 px at the sides, a gun 2 px, and a helm 2 px in
// its smaller cell. Enlarging these sizes uses up that margin.
constexpr int kArmorW = 72, kArmorH = 66, kHelmW = 52, kHelmH = 50, kGunW = 80, kGunH = 46, kSmall = 48;

// The painter runs only later, from DrawItemImages, when these parameters are gone, so the lambda
// must capture by value. The same holds for the other row builders below.
TItemRow Armor(std::string name, int tier, TRgb body, TRgb trim, bool unique) {
    return {std::move(name), kArmorW, kArmorH, 1, [=](cairo_t* cr, int) {
                DrawArmor(cr, kArmorW, kArmorH, tier, body, trim);
                if (unique) UniqueMark(cr, kArmorW, kArmorH);
            }};
}

TItemRow Helm(std::string name, int tier, TRgb body, TRgb trim, bool unique) {
    return {std::move(name), kHelmW, kHelmH, 1, [=](cairo_t* cr, int) {
                DrawHelm(cr, kHelmW, kHelmH, tier, body, trim);
                if (unique) UniqueMark(cr, kHelmW, kHelmH);
            }};
}

TItemRow Firearm(std::string name, TGun kind, TRgb wood, TRgb metal, bool unique) {
    return {std::move(name), kGunW, kGunH, 1, [=](cairo_t* cr, int) {
                DrawFirearm(cr, kGunW, kGunH, kind, wood, metal);
                if (unique) UniqueMark(cr, kGunW, kGunH);
            }};
}

TItemRow EnergyGun(std::string name, int type, TRgb body, TRgb glow, bool unique) {
    return {std::move(name), kGunW, kGunH, 1, [=](cairo_t* cr, int) {
                DrawEnergyGun(cr, kGunW, kGunH, type, body, glow);
                if (unique) UniqueMark(cr, kGunW, kGunH);
            }};
}

TItemRow Amulet(std::string name, int shape, TRgb gem, TRgb metal, bool unique) {
    return {std::move(name), kSmall, kSmall, 1, [=](cairo_t* cr, int) {
                DrawAmulet(cr, kSmall, kSmall, shape, gem, metal);
                if (unique) UniqueMark(cr, kSmall, kSmall);
            }};
}

// The "artifacts" picture indexes this table directly with its pattern number, so its count of 6
// must not exceed the table's size. The other users reduce their index modulo 6.
constexpr std::array<TRgb, 6> kGems = {{{0.9, 0.15, 0.15},
                                        {0.2, 0.8, 0.3},
                                        {0.25, 0.5, 1.0},
                                        {0.95, 0.8, 0.2},
                                        {0.7, 0.3, 0.9},
                                        {0.3, 0.9, 0.9}}};

// Fill and size are picked by hand for each flask and are not computed from the number in the
// name, so a new strength needs its own pair.
void AddConsumables(std::vector<TItemRow>& items) {
    const TRgb red{0.85, 0.08, 0.08};
    items.push_back(
        {"HEALTH_25", 40, 56, 1, [=](cairo_t* cr, int) { DrawFlask(cr, 40, 56, 0.35, 0.0, red); }});
    items.push_back(
        {"health_75", 40, 56, 1, [=](cairo_t* cr, int) { DrawFlask(cr, 40, 56, 0.7, 0.5, red); }});
    items.push_back(
        {"health_100", 40, 56, 1, [=](cairo_t* cr, int) { DrawFlask(cr, 40, 56, 1.0, 1.0, red); }});
    items.push_back(
        {"mana_75", 56, 56, 1, [](cairo_t* cr, int) { DrawInjector(cr, 56, 56, pal::Energy, 1); }});
    items.push_back({"mana_50", 56, 56, 1, [](cairo_t* cr, int) {
                         DrawInjector(cr, 56, 56, {0.65, 0.3, 1.0}, 3);
                     }});
}

void AddRandomGear(std::vector<TItemRow>& items) {
    // The position in this list is the armour's tier and its material, so armor_6 is the plain
    // leather vest and armor_60 the crimson one with core and guards. The loop's 7 must match the
    // list.
    const int armorValues[] = {6, 12, 20, 30, 40, 50, 60};
    for (int t = 0; t < 7; ++t)
        items.push_back(
            Armor("armor_" + std::to_string(armorValues[t]), t, Material(t), Shade(Material(t), 1.3), false));
    for (int t = 0; t < 5; ++t)
        items.push_back(
            Helm("helm_" + std::to_string(5 * (t + 1)), t, Material(t + 1), Material(t + 3), false));
    items.push_back({"artifacts", kSmall, kSmall, 6, [](cairo_t* cr, int p) {
                         DrawAmulet(cr, kSmall, kSmall, p, kGems[std::size_t(p)], pal::Steel);
                     }});
    // The order fixes the numbering: gun_1 is the Rifle and gun_9 the Minigun. Reordering the
    // entries changes which picture a name gets.
    const TGun guns[] = {TGun::Rifle,       TGun::Assault, TGun::Smg,    TGun::Shotgun, TGun::Sniper,
                         TGun::AutoShotgun, TGun::Carbine, TGun::Hammer, TGun::Minigun};
    for (int t = 0; t < 9; ++t)
        items.push_back(Firearm("gun_" + std::to_string(t + 1), guns[t], t % 2 ? pal::Gunmetal : pal::Wood,
                                Material(3 + t % 3), false));
    // There are seven guns but six gems, so energy_7 takes its tint from the same gem as energy_1;
    // the bodies still differ.
    for (int t = 0; t < 7; ++t)
        items.push_back(EnergyGun("energy_" + std::to_string(t + 1), t, Material(2 + t),
                                  Mix(pal::Energy, kGems[std::size_t(t % 6)], 0.4), false));
}

void AddUniques(std::vector<TItemRow>& items) {
    // The three numbered loops share one run of names, u_1 to u_31, so their bounds must meet
    // without gap or overlap. Tiers here stay within 2 to 6: u_5 gets 2 and u_4 gets 6.
    for (int u = 1; u <= 13; ++u)
        items.push_back(Armor("u_" + std::to_string(u), 2 + u % 5, Material(u + 4), Material(u + 9), true));
    // Tiers run from 1 to 4, so no unique helm is the plain cap: u_16 gets 1 and u_15 gets 4.
    for (int u = 14; u <= 21; ++u)
        items.push_back(Helm("u_" + std::to_string(u), 1 + u % 4, Material(u), Material(u + 5), true));
    const TGun guns[] = {TGun::Rifle, TGun::Sniper, TGun::Shotgun, TGun::Minigun, TGun::Assault};
    // Odd numbers become energy guns, even ones firearms. For even u, u / 2 runs from 11 to 15, so
    // each entry of guns is used exactly once: u_22 is the Sniper and u_30 the Rifle.
    for (int u = 22; u <= 31; ++u) {
        const std::string name = "u_" + std::to_string(u);
        if (u % 2)
            items.push_back(EnergyGun(name, u % 7, Material(u), kGems[std::size_t(u % 6)], true));
        else
            items.push_back(Firearm(name, guns[(u / 2) % 5], Material(u + 2), Material(u), true));
    }
    items.push_back({"bazooka", kGunW, kGunH, 1, [](cairo_t* cr, int) {
                         DrawBazooka(cr, kGunW, kGunH);
                         UniqueMark(cr, kGunW, kGunH);
                     }});
    for (int a = 1; a <= 12; ++a)
        items.push_back(
            Amulet("a_" + std::to_string(a), a, Material(a + 6), a % 2 ? pal::Gold : pal::Steel, true));
}

} // namespace

// Rows are collected first and then painted in the same order: 5 consumables, 29 random pieces and
// 44 uniques, 78 in all. A picture with several patterns, such as "artifacts", counts as one
// entry.
art::TArtList DrawItemImages() {
    std::vector<TItemRow> items;
    AddConsumables(items);
    AddRandomGear(items);
    AddUniques(items);
    art::TArtList list;
    for (const TItemRow& item : items)
        list.push_back({item.Name, PaintPatterns(item.Width, item.Height, item.Count, item.Paint)});
    return list;
}

} // namespace mkdata
