// Menus, boxes, the HUD and the windows, drawn at zoom 1 at fixed screen positions. The game
// writes its texts into them in black, so every place that carries text is a light field on
// the steel-blue panels; the frames sit where the game's click zones are.
#include "tools/mkdata/ImageCatalog.h"

#include <cmath>
#include <string>

namespace mkdata {
namespace {

using namespace art;

constexpr double kTau = 2 * M_PI;
const TRgb kPanel = pal::UiMid;
// The windows the hover box opens over: dark enough that its grey fill stays dark.
const TRgb kDarkPanel = Shade(pal::UiDark, 0.6);

// A button slot the game writes a word into; hover pictures are drawn over it.
void ButtonSlot(cairo_t* cr, double x, double y, double w, double h) {
    Inset(cr, x, y, w, h, 1.0);
    cairo_rectangle(cr, x + 3, y + h - 4, w - 6, 1);
    SetColor(cr, pal::Amber, 0.5);
    cairo_fill(cr);
}

void CheckSlot(cairo_t* cr, double x, double y) {
    Inset(cr, x, y, 15, 15, 1.0);
}

void Rivets(cairo_t* cr, double w, double h) {
    for (const double x : {7.0, w - 7})
        for (const double y : {7.0, h - 7}) {
            cairo_arc(cr, x, y, 2, 0, kTau);
            FillOutlined(cr, pal::Steel, 0.8);
        }
}

void TitleBar(cairo_t* cr, double x, double y, double w) {
    RoundedRect(cr, x, y, w, 18, 3);
    SetColor(cr, pal::UiDark, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 4, y + 15, w - 8, 1.5);
    SetColor(cr, pal::Amber, 0.8);
    cairo_fill(cr);
}

// A panel whose title strip holds the game's light title text; the body stays light.
void Window(cairo_t* cr, double w, double h) {
    Panel(cr, 0, 0, w, h, kPanel);
    Rivets(cr, w, h);
}

// ---- full-screen backgrounds --------------------------------------------------------------

void Backdrop(cairo_t* cr, double w, double h, std::uint32_t seed) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.5, h * 0.42, 40, w * 0.5, h * 0.5, w * 0.7);
    const TRgb inner = Shade(pal::UiMid, 0.95), outer = Shade(pal::UiDark, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, inner.R, inner.G, inner.B);
    cairo_pattern_add_color_stop_rgb(g, 1, outer.R, outer.G, outer.B);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (double x = 0; x <= w; x += 40) { // a faint tactical grid
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, h);
    }
    for (double y = 0; y <= h; y += 40) {
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, w, y + 0.5);
    }
    SetColor(cr, pal::UiLight, 0.12);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TArtRandom rnd(seed);
    for (int k = 0; k < 120; ++k) { // dust motes
        cairo_arc(cr, rnd.Range(0, w), rnd.Range(0, h), rnd.Range(0.5, 1.6), 0, kTau);
        SetColor(cr, pal::Paper, rnd.Range(0.05, 0.3));
        cairo_fill(cr);
    }
}

// A transport plane seen from above, nose down the local y axis.
void Aircraft(cairo_t* cr) {
    const TRgb hull = Shade(pal::UiLight, 1.25);
    cairo_move_to(cr, -62, -6); // wings, swept back
    cairo_line_to(cr, 62, -6);
    cairo_line_to(cr, 58, 8);
    cairo_line_to(cr, -58, 8);
    cairo_close_path(cr);
    FillOutlined(cr, Shade(hull, 0.9), 2);
    cairo_move_to(cr, -22, -44); // tailplane
    cairo_line_to(cr, 22, -44);
    cairo_line_to(cr, 20, -36);
    cairo_line_to(cr, -20, -36);
    cairo_close_path(cr);
    FillOutlined(cr, Shade(hull, 0.9), 1.6);
    RoundedRect(cr, -9, -50, 18, 96, 9); // fuselage
    FillOutlined(cr, hull, 2);
    for (const int side : {-1, 1}) { // engines
        RoundedRect(cr, side * 28 - 5, -2, 10, 20, 4);
        FillOutlined(cr, pal::Gunmetal, 1.4);
    }
    Glow(cr, 30, 12, 16, pal::Amber, 0.9); // the right engine burns
    cairo_rectangle(cr, -5, 34, 10, 6);    // cockpit glass
    SetColor(cr, pal::UiDark);
    cairo_fill(cr);
}

// The crash-site emblem above the menu panel: a falling craft with its smoke trail.
void Emblem(cairo_t* cr, double cx, double cy) {
    cairo_arc(cr, cx, cy, 120, 0, kTau);
    SetColor(cr, pal::Amber, 0.08);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 120, 0, kTau);
    SetColor(cr, pal::Amber, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 104, 0, kTau);
    SetColor(cr, pal::UiLight, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int k = 0; k < 7; ++k) // the smoke trail
        Glow(cr, cx - 90 + k * 18, cy - 70 + k * 14, 14 + k * 2, Shade(pal::Steel, 0.8), 0.4);
    cairo_save(cr);
    cairo_translate(cr, cx + 30, cy + 24);
    cairo_rotate(cr, -0.91); // diving to the lower right, at the end of its smoke trail
    Aircraft(cr);
    cairo_restore(cr);
}

void PaintMenuBack(cairo_t* cr) {
    Backdrop(cr, 800, 600, 11);
    Emblem(cr, 400, 150);
    BannerText(cr, "ZENTHARO", 403, 273, 54, pal::Ink, 0.6); // the title over a drop shadow
    BannerText(cr, "ZENTHARO", 400, 270, 54, Shade(pal::UiLight, 1.5));
    cairo_rectangle(cr, 0, 560, 800, 40); // ground line behind the smoke
    SetColor(cr, pal::Ink, 0.35);
    cairo_fill(cr);
}

// A tall pillar at the side of the credits, with the crash-site emblem and a column of lamps.
void CreditsPillar(cairo_t* cr, double x, double w) {
    Panel(cr, x, 24, w, 552, Shade(pal::UiDark, 0.8));
    DarkInset(cr, x + 12, 40, w - 24, 520, 0.9);
    for (int k = 0; k < 6; ++k) Glow(cr, x + w / 2, 330 + 40 * k, 9, pal::Amber, 0.6);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, 170);
    cairo_scale(cr, 0.5, 0.5);
    Emblem(cr, 0, 0);
    cairo_restore(cr);
}

// The credits roll up the middle of the screen, over the full height, in steel blue: the
// picture keeps that column a plain dark field and puts its emblem and frames at the sides.
void PaintAuthors(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 600);
    const TRgb top = Shade(pal::UiDark, 0.35), bottom = Shade(pal::UiDark, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, top.R, top.G, top.B);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.R, bottom.G, bottom.B);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    CreditsPillar(cr, 14, 150);
    CreditsPillar(cr, 636, 150);
}

// The game writes a skill's code in the bold font, centred across the top of its cell.
constexpr int kSkillCodeSize = 14;

// A skill cell of 36 × 30. The game writes the skill's code across its top and its level at
// its lower right, in black (grey while it cannot be learned), so only a light field as wide
// as the code and one for the level's two digits are light; the rest of the cell is dark,
// since the hover box opens over the cells and writes in white.
void SkillTile(cairo_t* cr, double x, double y, const char* code) {
    RoundedRect(cr, x, y, 36, 30, 3);
    FillOutlined(cr, Shade(pal::UiDark, 0.75), 1.5);
    const double codeWidth = BannerTextWidth(code, kSkillCodeSize) + 4;
    Inset(cr, x + 18 - codeWidth / 2, y + 1, codeWidth, 13, 1);
    Inset(cr, x + 21, y + 17, 12, 11, 1);
}

struct TSkillCell {
    int Y;
    const char* Code;
};

// Skill cells joined by the branch they are learned along.
template <std::size_t N> void SkillColumn(cairo_t* cr, double x, const TSkillCell (&cells)[N]) {
    cairo_move_to(cr, x + 18, cells[0].Y + 15);
    cairo_line_to(cr, x + 18, cells[N - 1].Y + 15);
    SetColor(cr, pal::UiLight, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (const TSkillCell& cell : cells) SkillTile(cr, x, cell.Y, cell.Code);
}

// The character screen: frames for everything the game draws over it. The hover box adds its
// grey to the picture and writes in white, so the panels are dark round the few light fields
// that take the game's black texts; the item cells are dark too.
void PaintGameMenu(cairo_t* cr) {
    Backdrop(cr, 800, 600, 13);
    Panel(cr, 16, 16, 330, 568, kDarkPanel);  // quest, attributes and skills
    Panel(cr, 352, 16, 432, 568, kDarkPanel); // equipment and backpack
    Inset(cr, 28, 32, 306, 56);               // quest title and text
    Inset(cr, 28, 146, 306, 78);              // attributes and stats; the game draws the "+" boxes itself
    DarkInset(cr, 28, 228, 306, 340);         // skill tree; its cells carry the black codes
    const TSkillCell middle[] = {{227, "WM"}, {269, "GM"}, {343, "PM"}, {428, "SS"}};
    const TSkillCell left[] = {{237, "FR"}, {276, "Ra"}, {320, "WP"}, {363, "PG"},
                               {408, "MC"}, {452, "Bl"}, {490, "MF"}, {530, "FB"}};
    const TSkillCell right[] = {{237, "MP"}, {276, "MS"}, {320, "FC"}, {363, "PE"},
                                {408, "ES"}, {452, "RE"}, {491, "HR"}, {530, "Ar"}};
    SkillColumn(cr, 130, middle);
    SkillColumn(cr, 52, left);
    SkillColumn(cr, 208, right);
    Inset(cr, 122, 532, 50, 20); // free points
    // equipment: armor, helm (56 × 55), weapon, two amulets
    DarkInset(cr, 367, 155, 84, 75, 1);
    DarkInset(cr, 380, 91, 56, 55, 1);
    DarkInset(cr, 469, 123, 84, 75, 1);
    DarkInset(cr, 576, 123, 84, 75, 1);
    DarkInset(cr, 676, 123, 84, 75, 1);
    for (const int y : {281, 370})
        for (const int x : {368, 464, 559, 654}) DarkInset(cr, x, y, 84, 75, 1);
    Inset(cr, 670, 450, 108, 24); // credits
}

// The trader's half, drawn over the character screen; the right part stays out of the
// picture so the backpack shows through.
void PaintTrading(cairo_t* cr) {
    Panel(cr, 16, 16, 318, 568, Shade(kDarkPanel, 0.95));
    Inset(cr, 28, 32, 228, 56); // prices
    ButtonSlot(cr, 262, 77, 53, 26);
    const int xs[] = {37, 132, 227}, ys[] = {184, 290, 396};
    for (const int y : ys)
        for (const int x : xs) DarkInset(cr, x, y, 84, 75, 1);
}

// ---- boxes --------------------------------------------------------------------------------

void PaintMainMenu(cairo_t* cr, int) {
    Window(cr, 176, 232);
    for (int k = 0; k < 6; ++k) ButtonSlot(cr, 29, 35 + 29 * k, 120, 27);
}

void PaintGameTypeSelect(cairo_t* cr, int) {
    Window(cr, 176, 180);
    ButtonSlot(cr, 29, 35, 120, 27);
    ButtonSlot(cr, 29, 64, 120, 27);
    for (int k = 0; k < 3; ++k) {
        Inset(cr, 22, 104 + 25 * k, 112, 20);
        CheckSlot(cr, 140, 108 + 25 * k);
    }
}

void PaintHighLight(cairo_t* cr, int p) {
    RoundedRect(cr, 1, 1, 13, 13, 2);
    if (p == 0) { // chosen: a lit amber mark
        SetColor(cr, pal::Amber);
        cairo_fill(cr);
        cairo_move_to(cr, 3.5, 7.5);
        cairo_line_to(cr, 6.5, 11);
        cairo_line_to(cr, 11.5, 3.5);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        SetColor(cr, pal::Ink, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void PaintFileLoad(cairo_t* cr, int) {
    Window(cr, 240, 200);
    TitleBar(cr, 12, 6, 216);
    Inset(cr, 14, 26, 212, 19);     // the title, in black like every text on these boxes
    Inset(cr, 16, 46, 190, 106, 1); // the file rows
    Inset(cr, 204, 44, 18, 108, 1); // scroll bar's track
    ButtonSlot(cr, 92, 160, 54, 26);
}

void PaintArrows(cairo_t* cr, int p) {
    RoundedRect(cr, 0.5, 0.5, 12, 13, 2);
    FillOutlined(cr, pal::UiLight, 1);
    const double tip = p == 0 ? 10.5 : 3.5, base = p == 0 ? 4 : 10;
    cairo_move_to(cr, 3, base);
    cairo_line_to(cr, 10, base);
    cairo_line_to(cr, 6.5, tip);
    cairo_close_path(cr);
    SetColor(cr, pal::Ink);
    cairo_fill(cr);
}

// Hover highlights, alpha-blended at about a fifth: a warm glow that brightens the slot.
void PaintBlend(cairo_t* cr, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.75, 0.3, 1);
    RoundedRect(cr, 0, 0, w, h, 3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void PaintOptions(cairo_t* cr, int) {
    Window(cr, 240, 240);
    ButtonSlot(cr, 13, 30, 213, 33);
    ButtonSlot(cr, 13, 67, 213, 33);
    for (int k = 0; k < 3; ++k) {
        Inset(cr, 12, 114 + 20 * k, 182, 18);
        CheckSlot(cr, 200, 118 + 20 * k);
    }
    ButtonSlot(cr, 92, 197, 54, 26);
}

void PaintConSelect(cairo_t* cr, int) {
    Window(cr, 250, 70);
    Inset(cr, 6, 24, 238, 28, 1);
}

void PaintPrompt(cairo_t* cr, int) {
    Window(cr, 250, 110);
    Inset(cr, 12, 12, 226, 48);
    ButtonSlot(cr, 41, 69, 54, 26);
    ButtonSlot(cr, 153, 69, 54, 26);
}

void PaintErrorBox(cairo_t* cr, int) {
    Window(cr, 250, 110);
    TitleBar(cr, 10, 6, 230);
    Inset(cr, 12, 28, 226, 16); // title
    Inset(cr, 12, 47, 226, 16); // message
    ButtonSlot(cr, 98, 69, 54, 26);
}

void PaintDialogWindow(cairo_t* cr) {
    Window(cr, 368, 224);
    Inset(cr, 8, 25, 86, 106, 1); // the face
    Inset(cr, 96, 36, 264, 140);  // 11 lines of text
    ButtonSlot(cr, 157, 185, 53, 26);
}

// The menu cursor: an arrow with its point at the top-left pixel; a glint runs along it.
void PaintCursor(cairo_t* cr, int p) {
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 0.5, 22);
    cairo_line_to(cr, 6, 17);
    cairo_line_to(cr, 10, 26);
    cairo_line_to(cr, 14, 24);
    cairo_line_to(cr, 10, 15.5);
    cairo_line_to(cr, 17, 15.5);
    cairo_close_path(cr);
    FillOutlined(cr, Mix(pal::Paper, pal::Amber, 0.25 + 0.25 * std::sin(kTau * p / 11)), 1.4);
    const double t = p / 10.0;
    Glow(cr, 2 + 8 * t, 2 + 14 * t, 5, {1, 1, 1}, 0.8);
}

void PaintGameCursor(cairo_t* cr, int) {
    cairo_arc(cr, 8, 8, 5.5, 0, kTau);
    for (const double a : {0.0, M_PI / 2, M_PI, 3 * M_PI / 2}) {
        cairo_move_to(cr, 8 + std::cos(a) * 3, 8 + std::sin(a) * 3);
        cairo_line_to(cr, 8 + std::cos(a) * 8, 8 + std::sin(a) * 8);
    }
    SetColor(cr, pal::Ink, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    SetColor(cr, {0.4, 1.0, 0.4});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// HUD: the game writes its numbers in red, blue, yellow and white, so the fields are dark.
void PaintStatus(cairo_t* cr, int) {
    Panel(cr, 0, 0, 133, 73, kPanel, 0.95);
    DarkInset(cr, 16, 23, 52, 24); // health, centred on x 41
    DarkInset(cr, 84, 31, 44, 24); // energy, centred on x 106
    cairo_move_to(cr, 41, 21);     // a heart above the health, clear of the stamina box
    cairo_curve_to(cr, 32, 15, 35, 5, 41, 10);
    cairo_curve_to(cr, 47, 5, 50, 15, 41, 21);
    FillOutlined(cr, {0.85, 0.12, 0.1}, 1.2);
    cairo_move_to(cr, 112, 8); // and a bolt above the energy
    cairo_line_to(cr, 104, 18);
    cairo_line_to(cr, 110, 18);
    cairo_line_to(cr, 106, 26);
    cairo_line_to(cr, 116, 14);
    cairo_line_to(cr, 110, 14);
    cairo_close_path(cr);
    FillOutlined(cr, pal::Energy, 1);
}

void PaintStatus2(cairo_t* cr, int) {
    Panel(cr, 0, 0, 30, 40, kPanel, 0.95);
    DarkInset(cr, 2, 2, 26, 36); // the white label and number are centred over it
}

void PaintSkillSelect(cairo_t* cr, int) {
    Panel(cr, 0, 0, 84, 40, kPanel, 0.95);
    Inset(cr, 3, 3, 38, 32, 1);
    Inset(cr, 44, 3, 38, 32, 1);
}

// ---- faces --------------------------------------------------------------------------------

struct TFaceLook {
    TRgb Skin, Hair, Shirt, Extra;
    int Kind; // 0 barney, 1 raider, 2 soldier, 3 player
};

void PaintFace(cairo_t* cr, const TFaceLook& f) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 100);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::UiLight.R, pal::UiLight.G, pal::UiLight.B);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::UiDark.R, pal::UiDark.G, pal::UiDark.B);
    cairo_rectangle(cr, 0, 0, 80, 100);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, 4, 100); // shoulders
    cairo_curve_to(cr, 8, 74, 24, 70, 40, 70);
    cairo_curve_to(cr, 56, 70, 72, 74, 76, 100);
    FillOutlined(cr, f.Shirt, 1.5);
    cairo_rectangle(cr, 33, 60, 14, 14); // neck
    FillOutlined(cr, Shade(f.Skin, 0.85), 1.2);
    Ellipse(cr, 40, 44, 19, 24);
    FillOutlined(cr, f.Skin, 1.5);
    for (const int side : {-1, 1}) { // eyes and brows
        Ellipse(cr, 40 + side * 8, 42, 3, 2);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
        cairo_move_to(cr, 40 + side * 4, 36);
        cairo_line_to(cr, 40 + side * 12, 35 + (f.Kind == 1 ? side * 2 : 0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 33, 56);
    cairo_line_to(cr, 47, 56);
    SetColor(cr, Shade(f.Skin, 0.5));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    switch (f.Kind) {
    case 0: // security cap with the gold badge he wears in the world
        cairo_arc(cr, 40, 30, 20, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillOutlined(cr, f.Hair, 1.4);
        cairo_rectangle(cr, 20, 27, 40, 5);
        FillOutlined(cr, Shade(f.Hair, 0.6), 1.2);
        cairo_arc(cr, 40, 20, 3.5, 0, kTau);
        FillOutlined(cr, f.Extra, 1.0);
        break;
    case 1: // bandana and scar
        cairo_arc(cr, 40, 34, 20, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        FillOutlined(cr, f.Extra, 1.4);
        cairo_move_to(cr, 50, 38);
        cairo_line_to(cr, 54, 52);
        SetColor(cr, {0.6, 0.2, 0.2});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 2: // helmet with headset
        cairo_arc(cr, 40, 34, 22, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillOutlined(cr, f.Hair, 1.5);
        cairo_arc(cr, 20, 46, 5, 0, kTau);
        FillOutlined(cr, pal::Gunmetal, 1.2);
        cairo_move_to(cr, 20, 50);
        cairo_line_to(cr, 32, 58);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    default: // short hair, amber collar of the player's armour
        cairo_arc(cr, 40, 36, 20, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        FillOutlined(cr, f.Hair, 1.3);
        cairo_rectangle(cr, 22, 76, 36, 4);
        SetColor(cr, pal::Amber);
        cairo_fill(cr);
        break;
    }
    Sheen(cr, 36, 40, 18, 0.25);
}

} // namespace

art::TArtList DrawInterfaceImages() {
    art::TArtList list;
    const auto add = [&](const char* name, int w, int h, int count, const TPatternPainter& paint) {
        list.push_back({name, PaintPatterns(w, h, count, paint)});
    };
    const auto blend = [](double w, double h) { return [=](cairo_t* cr, int) { PaintBlend(cr, w, h); }; };
    const auto face = [](TFaceLook look) { return [=](cairo_t* cr, int) { PaintFace(cr, look); }; };
    list.push_back({"MenuBack", PaintSliced(160, 150, 5, 4, PaintMenuBack)});
    add("MainMenu", 176, 232, 1, PaintMainMenu);
    add("MenuButtonBlend", 120, 27, 1, blend(120, 27));
    add("gtselect", 176, 180, 1, PaintGameTypeSelect);
    add("HighLight", 15, 15, 2, PaintHighLight);
    add("gload", 240, 200, 1, PaintFileLoad);
    add("strelki", 13, 14, 2, PaintArrows);
    add("MessageBlend", 54, 26, 1, blend(54, 26));
    add("Options", 240, 240, 1, PaintOptions);
    add("OptionsButtonBlend", 213, 33, 1, blend(213, 33));
    add("ConSelect", 250, 70, 1, PaintConSelect);
    list.push_back({"Authors", PaintSliced(200, 200, 4, 3, PaintAuthors)});
    add("Cursor", 32, 32, 11, PaintCursor);
    add("Prompt", 250, 110, 1, PaintPrompt);
    add("ErrorMessage", 250, 110, 1, PaintErrorBox);
    add("Gamecur", 16, 16, 1, PaintGameCursor);
    add("status", 133, 73, 1, PaintStatus);
    add("status2", 30, 40, 1, PaintStatus2);
    add("skillselect", 84, 40, 1, PaintSkillSelect);
    list.push_back({"DialogWindow", PaintSliced(184, 224, 2, 1, PaintDialogWindow)});
    add("BarneyFace", 80, 100, 1,
        face({{0.86, 0.68, 0.54}, {0.22, 0.34, 0.66}, {0.86, 0.89, 0.94}, pal::TalkGold, 0}));
    add("RaiderFace", 80, 100, 1, face({{0.76, 0.56, 0.40}, {}, {0.55, 0.38, 0.22}, {0.75, 0.16, 0.12}, 1}));
    add("SoldierFace", 80, 100, 1, face({{0.82, 0.64, 0.50}, {0.30, 0.35, 0.22}, {0.36, 0.42, 0.26}, {}, 2}));
    add("PlayerFace", 80, 100, 1, face({{0.88, 0.70, 0.56}, {0.30, 0.22, 0.14}, {0.31, 0.32, 0.35}, {}, 3}));
    list.push_back({"gamemenu", PaintSliced(200, 200, 4, 3, PaintGameMenu)});
    list.push_back({"trading", PaintSliced(112, 150, 3, 4, PaintTrading)});
    return list;
}

art::TArtList DrawMainImages() {
    art::TArtList list = DrawInterfaceImages();
    const auto append = [&](art::TArtList part) {
        for (art::TArtImage& image : part) list.push_back(std::move(image));
    };
    append(DrawWorldImages());
    append(DrawItemImages());
    return list;
}

} // namespace mkdata
