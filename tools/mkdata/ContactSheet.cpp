// Every image record of the four archives on one sheet, read back with the game's own reader,
// so what is reviewed is what the game will load.
#include "tools/mkdata/ImageArchives.h"
#include "tools/mkdata/MkData.h"

#include "platform/archive/VTDb.h"
#include "platform/render/AGFImage.h"
#include "platform/render/FontFile.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mkdata {
namespace {

constexpr int kSheetWidth = 2400;
constexpr int kMargin = 12;
constexpr int kLabelHeight = 30;
constexpr int kHeadingHeight = 40;
constexpr int kMaxColumns = 10;    // patterns side by side in one cell before it wraps
constexpr double kThumbSide = 112; // a pattern's longer side on the sheet

// Pictures the game draws as a grid of patterns, shown here in the same grid.
struct TGridLayout {
    const char* Name;
    int Columns;
};
// Names are compared whole and case-sensitively with the record names; a picture not listed here
// falls back to a plain row of patterns.
constexpr TGridLayout kGridLayouts[] = {{"MenuBack", 5},     {"Authors", 4}, {"gamemenu", 4}, {"trading", 3},
                                        {"DialogWindow", 2}, {"32", 2},      {"33", 2},       {"34", 2}};

const TGridLayout* GridLayout(const std::string& name) {
    for (const TGridLayout& layout : kGridLayouts)
        if (name == layout.Name) return &layout;
    return nullptr;
}

// A cell is filled in stages: ReadCells sets the texts and image, MeasureCell the scale, grid and
// size, LayOut the position, and DrawCell only reads. Name stays apart from Title because the grid
// lookup needs it without the record number.
struct TCell {
    std::string Name;
    std::string Title;
    std::string Caption;
    plat::TAGFImage Image;
    double Scale = 1;
    int Columns = 1, Rows = 1;
    int Gap = 2; // none for a picture cut into a grid, so it shows whole
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Heading = false;
};

// Yields a heading and then one cell per record, archive by archive, in record order. An archive
// that does not open stops the whole sheet, while a record that fails only gets a caption saying
// so.
std::vector<TCell> ReadCells(const TBuildContext& context) {
    std::vector<TCell> cells;
    for (const TArchiveSetting& setting : kArchiveSettings) {
        plat::TVTDb db;
        db.FileName = (context.GameDir / "Data" / setting.File).string();
        db.Password = setting.Password;
        db.OpenMode = plat::TVTDb::TOpenMode::opRead;
        if (db.Open() != 0) throw std::runtime_error("cannot open " + db.FileName + " for the contact sheet");
        TCell heading;
        heading.Heading = true;
        heading.Title = std::string(setting.File) + ": " + std::to_string(db.RecordCount()) + " records";
        cells.push_back(std::move(heading));
        for (int i = 0; i < db.RecordCount(); ++i) {
            TCell cell;
            cell.Name = db.RecordName(i);
            cell.Title = std::to_string(i) + ": " + cell.Name;
            std::vector<std::uint8_t> bytes;
            // The tests run left to right, so only image records are read and only bytes that were
            // read are decoded. A failing record keeps its cell, so the numbering on the sheet has
            // no holes.
            if (db.RecordType(i) != plat::kRecordTypeImage || !db.ReadRecord(db.RecordName(i), bytes) ||
                !plat::DecodeImageRecord(bytes, cell.Image))
                cell.Caption = "NOT AN IMAGE";
            else
                cell.Caption = "x" + std::to_string(cell.Image.PatternCount()) + "  " +
                               std::to_string(cell.Image.PatternWidth()) + "x" +
                               std::to_string(cell.Image.PatternHeight());
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

void MeasureCell(TCell& cell) {
    if (cell.Heading) {
        cell.Width = kSheetWidth - 2 * kMargin;
        cell.Height = kHeadingHeight;
        return;
    }
    const plat::TAGFImage& image = cell.Image;
    // Without patterns there is no side to divide by, so the cell gets a fixed box with room for
    // its two lines of text.
    if (image.Empty()) {
        cell.Width = 180;
        cell.Height = kLabelHeight + 20;
        return;
    }
    const double side = std::max(image.PatternWidth(), image.PatternHeight());
    // Large patterns shrink and small ones grow at most twofold: a 128-pixel side gives 112 / 128
    // = 0.875, while a 16-pixel side would give 7 and is held at 2.
    cell.Scale = std::min(2.0, kThumbSide / side);
    const TGridLayout* grid = GridLayout(cell.Name);
    cell.Columns = grid ? grid->Columns : std::min(image.PatternCount(), kMaxColumns);
    cell.Gap = grid ? 0 : 2;
    // Rounds up so a part-filled last row counts: 12 patterns in 10 columns give (12 + 9) / 10 = 2
    // rows.
    cell.Rows = (image.PatternCount() + cell.Columns - 1) / cell.Columns;
    // The step from one pattern to the next, gap included. DrawCell works it out again with the
    // same rounding, so the two must change together. A 102x128 pattern at 0.875 gives 89 + 2 = 91
    // across and 112 + 2 = 114 down.
    const int w = int(image.PatternWidth() * cell.Scale) + cell.Gap;
    const int h = int(image.PatternHeight() * cell.Scale) + cell.Gap;
    // The 8 spare pixels leave 4 on each side of the patterns, matching the inset in DrawCell; the
    // minimum of 180 keeps room for the text over narrow pictures. Ten columns of 91 make 918.
    cell.Width = std::max(180, cell.Columns * w + 8);
    cell.Height = kLabelHeight + cell.Rows * h + 8;
}

// Fills rows from left to right, each as tall as its tallest cell, and returns the height used
// with the bottom margin, which is where the font specimens start.
int LayOut(std::vector<TCell>& cells) {
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (TCell& cell : cells) {
        MeasureCell(cell);
        // The right limit is 2400 - 12 = 2388. Cells 918 wide land at x 12 and 942; a third at
        // 1872 would end at 2790, so it starts a new row.
        if (cell.Heading || x + cell.Width > kSheetWidth - kMargin) {
            x = kMargin;
            // The row height is zero only before the first cell, so the first heading sits at the
            // top margin without an extra gap.
            y += rowHeight + (rowHeight ? kMargin : 0);
            rowHeight = 0;
        }
        cell.X = x;
        cell.Y = y;
        x += cell.Width + kMargin;
        rowHeight = std::max(rowHeight, cell.Height);
        // Putting x at the sheet's edge makes the next cell fail the width test above, whatever
        // its size.
        if (cell.Heading) x = kSheetWidth; // a heading takes its row alone
    }
    return y + rowHeight + kMargin;
}

struct TSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using TSurface = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

// One pattern as a premultiplied cairo surface.
TSurface PatternSurface(const plat::TAGFImage& image, int pattern) {
    const int w = image.PatternWidth(), h = image.PatternHeight();
    TSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const plat::TColor* texels = image.PatternTexels(pattern);
    for (int y = 0; y < h; ++y) {
        // Rows are found by cairo's stride, in bytes, and not by the pattern width; the texels
        // themselves are packed without padding.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const plat::TColor t = texels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            const std::uint32_t a = plat::AlphaOf(t);
            // Adding 127 rounds the division to the nearest value: colour 200 at alpha 128 gives
            // 25727 / 255 = 100. Alpha 255 leaves the colour unchanged and alpha 0 makes it 0.
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(plat::RedOf(t)) << 16 | pre(plat::GreenOf(t)) << 8 | pre(plat::BlueOf(t));
        }
    }
    // Cairo must be told that the pixels were written behind its back before it draws from the
    // surface.
    cairo_surface_mark_dirty(s.get());
    return s;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The squares are laid in whole steps of 8 and may overhang the right and bottom edges; the
    // clip cuts them off, and the restore at the end lifts it.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.36, 0.38, 0.40);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.44, 0.46, 0.48);
    // Even rows start at the left edge and odd rows 8 pixels in; with a step of 16 this leaves
    // every other square in the darker ground colour.
    for (double cy = y; cy < y + h; cy += 8)
        for (double cx = x + (int((cy - y) / 8) % 2) * 8; cx < x + w; cx += 16)
            cairo_rectangle(cr, cx, cy, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The sheet is lettered in the game's own fonts, so it needs nothing from the system's font
// configuration and shows the fonts at work.
struct TSheetFonts {
    plat::TFontFile Small, Big;
};

// The glyph's alpha serves as a mask for the caller's current source colour, so one font letters
// the sheet in several colours.
void DrawGlyph(cairo_t* cr, const plat::TFontGlyph& glyph, double x, double y, int scale) {
    if (glyph.Width <= 0 || glyph.Height <= 0) return;
    // Cairo pads A8 rows to its own alignment, so a 5-pixel glyph takes 8 bytes a row and the rows
    // must be copied one by one.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, glyph.Width);
    std::vector<unsigned char> mask(std::size_t(stride) * std::size_t(glyph.Height));
    for (int row = 0; row < glyph.Height; ++row)
        std::copy_n(glyph.Alpha.begin() + std::ptrdiff_t(row) * glyph.Width, glyph.Width,
                    mask.begin() + std::ptrdiff_t(row) * stride);
    // The surface borrows the mask's memory without copying it. The mask is declared first and so
    // outlives it.
    TSurface surface(
        cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_A8, glyph.Width, glyph.Height, stride));
    cairo_save(cr);
    // The offsets are multiplied by hand because this move comes before the scaling.
    cairo_translate(cr, x + glyph.OffsetX * scale, y + glyph.OffsetY * scale);
    cairo_scale(cr, scale, scale);
    cairo_pattern_t* mask_pattern = cairo_pattern_create_for_surface(surface.get());
    // Without this filter the enlarged pixels would be blended into each other.
    cairo_pattern_set_filter(mask_pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, mask_pattern);
    cairo_pattern_destroy(mask_pattern);
    cairo_restore(cr);
}

// Text with its top at y, in the current source colour.
void Text(cairo_t* cr, const plat::TFontFile& font, const std::string& text, double x, double y,
          int scale = 1) {
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
        const plat::TFontGlyph& glyph = font.Glyphs[std::uint8_t(c)];
        DrawGlyph(cr, glyph, x, y, scale);
        x += glyph.Advance * scale;
    }
}

void DrawCell(cairo_t* cr, const TSheetFonts& fonts, const TCell& cell) {
    if (cell.Heading) {
        cairo_set_source_rgb(cr, 0.96, 0.70, 0.22);
        Text(cr, fonts.Big, cell.Title, cell.X, cell.Y + 4, 2);
        return;
    }
    cairo_set_source_rgb(cr, 0.17, 0.18, 0.21);
    cairo_rectangle(cr, cell.X, cell.Y, cell.Width, cell.Height);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    Text(cr, fonts.Small, cell.Title, cell.X + 4, cell.Y + 3);
    cairo_set_source_rgb(cr, 0.70, 0.75, 0.80);
    Text(cr, fonts.Small, cell.Caption, cell.X + 4, cell.Y + 15);
    const plat::TAGFImage& image = cell.Image;
    const int w = int(image.PatternWidth() * cell.Scale) + cell.Gap;
    const int h = int(image.PatternHeight() * cell.Scale) + cell.Gap;
    // Patterns run along the rows: with 10 columns, pattern 11 lands in column 1 of row 1.
    for (int p = 0; p < image.PatternCount(); ++p) {
        const double x = cell.X + 4 + (p % cell.Columns) * w,
                     y = cell.Y + kLabelHeight + (p / cell.Columns) * h;
        Checker(cr, x, y, w - cell.Gap, h - cell.Gap);
        TSurface pattern = PatternSurface(image, p);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, cell.Scale, cell.Scale);
        cairo_set_source_surface(cr, pattern.get(), 0, 0);
        // The filter belongs to the source pattern that the line before created, so it has to be
        // set after it and anew for each pattern.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// The fonts as the game draws them, doubled so each pixel can be judged.
constexpr int kFontScale = 2;
constexpr const char* kFontFiles[] = {"Techno7.fnt", "Techno14.fnt"};

std::vector<std::string> SpecimenLines() {
    std::vector<std::string> lines = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789",
        "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~  Press key for: Ch. Skill  v 1.0.6"};
    // Two lines of 64 bytes each, 0x80 to 0xBF and 0xC0 to 0xFF. The counters are ints, so the
    // last one can reach 0x100 and end the loop.
    for (int first = 0x80; first < 0x100; first += 0x40) {
        std::string line;
        for (int byte = first; byte < first + 0x40; ++byte) line += char(byte);
        lines.push_back(line);
    }
    return lines;
}

// For four lines and a line height of 10 this is 30 + 4 * 14 * 2 + 8 = 150 pixels.
int SpecimenHeight(const plat::TFontFile& font) {
    return kLabelHeight + int(SpecimenLines().size()) * (font.LineHeight + 4) * kFontScale + 8;
}

// Returns the y below the last specimen. With draw false it only measures and never touches cr,
// which may then be null; sharing one function keeps the measured and drawn heights equal.
int DrawFontSpecimens(cairo_t* cr, const TSheetFonts& fonts, int top, bool draw) {
    const std::vector<std::string> lines = SpecimenLines();
    int y = top;
    for (const auto& [file, font] :
         {std::pair{kFontFiles[0], &fonts.Small}, std::pair{kFontFiles[1], &fonts.Big}}) {
        if (draw) {
            cairo_set_source_rgb(cr, 0.96, 0.70, 0.22);
            Text(cr, fonts.Big, std::string(file) + ": line height " + std::to_string(font->LineHeight),
                 kMargin, y);
            cairo_set_source_rgb(cr, 1, 1, 1);
            for (std::size_t line = 0; line < lines.size(); ++line)
                Text(cr, *font, lines[line], kMargin,
                     y + kLabelHeight + double(line) * (font->LineHeight + 4) * kFontScale, kFontScale);
        }
        y += SpecimenHeight(*font) + kMargin;
    }
    return y;
}

// Both fonts must load or the sheet is not made, since its labels as well as its specimens depend
// on them.
TSheetFonts LoadSheetFonts(const TBuildContext& context) {
    TSheetFonts fonts;
    for (const auto& [file, font] :
         {std::pair{kFontFiles[0], &fonts.Small}, std::pair{kFontFiles[1], &fonts.Big}}) {
        const std::filesystem::path path = context.GameDir / "System" / file;
        if (!plat::LoadFontFile(path.string(), *font))
            throw std::runtime_error("cannot letter the contact sheet: " + path.string() + " does not load");
    }
    return fonts;
}

} // namespace

// The order matters: a cairo surface has a fixed size, so the cells are laid out and the specimens
// measured before it is created. The fonts come earlier still, as their line heights decide the
// specimens' height.
void WriteContactSheet(const TBuildContext& context, const std::filesystem::path& png) {
    std::vector<TCell> cells = ReadCells(context);
    const TSheetFonts fonts = LoadSheetFonts(context);
    const int imagesHeight = LayOut(cells);
    const int height = DrawFontSpecimens(nullptr, fonts, imagesHeight, false);
    TSurface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.10, 0.11, 0.13);
    cairo_paint(cr);
    for (const TCell& cell : cells) DrawCell(cr, fonts, cell);
    DrawFontSpecimens(cr, fonts, imagesHeight, true);
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(sheet.get(), png.string().c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write the contact sheet " + png.string());
}

} // namespace mkdata
