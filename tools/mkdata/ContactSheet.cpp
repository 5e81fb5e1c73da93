// Every image record of the four archives on one sheet, read back with the game's own reader,
// so what is reviewed is what the game will load.
#include "tools/mkdata/ImageArchives.h"
#include "tools/mkdata/MkData.h"

#include "platform/archive/VTDb.h"
#include "platform/render/AGFImage.h"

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
constexpr TGridLayout kGridLayouts[] = {{"MenuBack", 5},     {"Authors", 4}, {"gamemenu", 4}, {"trading", 3},
                                        {"DialogWindow", 2}, {"32", 2},      {"33", 2},       {"34", 2}};

int GridColumns(const std::string& name, int patternCount) {
    for (const TGridLayout& layout : kGridLayouts)
        if (name == layout.Name) return layout.Columns;
    return std::min(patternCount, kMaxColumns);
}

struct TCell {
    std::string Name;
    std::string Title;
    std::string Caption;
    plat::TAGFImage Image;
    double Scale = 1;
    int Columns = 1, Rows = 1;
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Heading = false;
};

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
        heading.Title = std::string(setting.File) + " — " + std::to_string(db.RecordCount()) + " records";
        cells.push_back(std::move(heading));
        for (int i = 0; i < db.RecordCount(); ++i) {
            TCell cell;
            cell.Name = db.RecordName(i);
            cell.Title = std::to_string(i) + ": " + cell.Name;
            std::vector<std::uint8_t> bytes;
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
    if (image.Empty()) {
        cell.Width = 180;
        cell.Height = kLabelHeight + 20;
        return;
    }
    const double side = std::max(image.PatternWidth(), image.PatternHeight());
    cell.Scale = std::min(2.0, kThumbSide / side);
    cell.Columns = GridColumns(cell.Name, image.PatternCount());
    cell.Rows = (image.PatternCount() + cell.Columns - 1) / cell.Columns;
    const int w = int(image.PatternWidth() * cell.Scale) + 2, h = int(image.PatternHeight() * cell.Scale) + 2;
    cell.Width = std::max(180, cell.Columns * w + 8);
    cell.Height = kLabelHeight + cell.Rows * h + 8;
}

int LayOut(std::vector<TCell>& cells) {
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (TCell& cell : cells) {
        MeasureCell(cell);
        if (cell.Heading || x + cell.Width > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + (rowHeight ? kMargin : 0);
            rowHeight = 0;
        }
        cell.X = x;
        cell.Y = y;
        x += cell.Width + kMargin;
        rowHeight = std::max(rowHeight, cell.Height);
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
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const plat::TColor t = texels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            const std::uint32_t a = plat::AlphaOf(t);
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(plat::RedOf(t)) << 16 | pre(plat::GreenOf(t)) << 8 | pre(plat::BlueOf(t));
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.36, 0.38, 0.40);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.44, 0.46, 0.48);
    for (double cy = y; cy < y + h; cy += 8)
        for (double cx = x + (int((cy - y) / 8) % 2) * 8; cx < x + w; cx += 16)
            cairo_rectangle(cr, cx, cy, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void DrawCell(cairo_t* cr, const TCell& cell) {
    if (cell.Heading) {
        cairo_set_source_rgb(cr, 0.96, 0.70, 0.22);
        Text(cr, cell.Title, cell.X, cell.Y + 28, 24, true);
        return;
    }
    cairo_set_source_rgb(cr, 0.17, 0.18, 0.21);
    cairo_rectangle(cr, cell.X, cell.Y, cell.Width, cell.Height);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    Text(cr, cell.Title, cell.X + 4, cell.Y + 13, 12, true);
    cairo_set_source_rgb(cr, 0.70, 0.75, 0.80);
    Text(cr, cell.Caption, cell.X + 4, cell.Y + 26, 11, false);
    const plat::TAGFImage& image = cell.Image;
    const int w = int(image.PatternWidth() * cell.Scale) + 2, h = int(image.PatternHeight() * cell.Scale) + 2;
    for (int p = 0; p < image.PatternCount(); ++p) {
        const double x = cell.X + 4 + (p % cell.Columns) * w,
                     y = cell.Y + kLabelHeight + (p / cell.Columns) * h;
        Checker(cr, x, y, w - 2, h - 2);
        TSurface pattern = PatternSurface(image, p);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, cell.Scale, cell.Scale);
        cairo_set_source_surface(cr, pattern.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

} // namespace

void WriteContactSheet(const TBuildContext& context, const std::filesystem::path& png) {
    std::vector<TCell> cells = ReadCells(context);
    const int height = LayOut(cells);
    TSurface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.10, 0.11, 0.13);
    cairo_paint(cr);
    for (const TCell& cell : cells) DrawCell(cr, cell);
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(sheet.get(), png.string().c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write the contact sheet " + png.string());
}

} // namespace mkdata
