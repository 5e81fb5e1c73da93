#include "engine/Draw.h"

#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/TickTiming.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"

#include <vector>

long double Zoom = 1.0L;

namespace {

// The zoomed left and top edges, shared by the box and the rotated routines' centres.
long double ZoomedX(int x, long double zoom) {
    return x * zoom + (400 - zoom * 400);
}

long double ZoomedY(int y, long double zoom) {
    return y * zoom + (300 - zoom * 300);
}

void DrawRotatedQuad(const plat::TAGFImage* image, int pattern, int boxW, int boxH, int pivotX, int pivotY,
                     int cx, int cy, int angle, plat::TColor color, int effect) {
    const plat::TQuad quad = plat::RotatedQuad(boxW, boxH, pivotX, pivotY, cx, cy, DegToAngle256(angle));
    PowerDraw->TextureMap(image, quad, plat::Color4(color), pattern, effect);
}

// The zoomed centre of the image's own box at (x, y), the pivot of both rotated routines.
plat::TPoint RotationCentre(const plat::TAGFImage& image, int x, int y, long double zoom) {
    return {plat::TruncTo32(ZoomedX(x, zoom) + image.PatternWidth() * zoom / 2),
            plat::TruncTo32(ZoomedY(y, zoom) + image.PatternHeight() * zoom / 2)};
}

bool CanDraw(const plat::TAGFImage* image) {
    return image && PowerDraw;
}

plat::TRect ScreenBounds() {
    return {0, 0, ScreenWidth, ScreenHeight};
}

} // namespace

plat::TRect ScaledBounds(int x, int y, int w, int h, long double zoom) {
    const std::int32_t left = plat::TruncTo32(ZoomedX(x, zoom));
    const std::int32_t top = plat::TruncTo32(ZoomedY(y, zoom));
    const std::int32_t width = plat::TruncTo32(w * zoom);
    const std::int32_t height = plat::TruncTo32(h * zoom);
    return {left, top, plat::Wrap32(std::int64_t{left} + width), plat::Wrap32(std::int64_t{top} + height)};
}

void BeginFrame(plat::TColor color) {
    PowerDraw->Clear(color);
    PowerDraw->BeginScene();
}

void EndFrame() {
    PowerDraw->EndScene();
    PowerDraw->Present();
    MarkTickPresented();
}

plat::TColor AlphaColor(int alpha) {
    return 0x00FFFFFFu | static_cast<plat::TColor>(static_cast<std::uint32_t>(alpha) << 24);
}

void DrawImage(const plat::TAGFImage* image, int x, int y, int pattern, long double zoom) {
    if (!CanDraw(image)) return;
    const plat::TRect box = ScaledBounds(x, y, image->PatternWidth(), image->PatternHeight(), zoom);
    PowerDraw->RenderImage(image, box, pattern, kEffectBlend);
}

void DrawImageAlpha(const plat::TAGFImage* image, int x, int y, int pattern, int alpha, long double zoom) {
    if (!CanDraw(image)) return;
    const plat::TRect box = ScaledBounds(x, y, image->PatternWidth(), image->PatternHeight(), zoom);
    PowerDraw->RenderImageColor(image, box, pattern, AlphaColor(alpha), kEffectBlendAlpha);
}

void DrawImageAdd(const plat::TAGFImage* image, int x, int y, plat::TColor color, long double zoom) {
    if (!CanDraw(image)) return;
    const plat::TRect box = ScaledBounds(x, y, image->PatternWidth(), image->PatternHeight(), zoom);
    PowerDraw->RenderImageColor(image, box, 0, color, kEffectLight);
}

// The row test comes before the drawing, so Columns 0 moves the whole grid one row down.
void DrawPatternGrid(const plat::TAGFImage* image, int columns, int x, int y, int alpha, long double zoom) {
    if (!CanDraw(image)) return;
    int col = 0;
    int row = 0;
    for (int p = 0; p < image->PatternCount(); ++p) {
        if (col == columns) {
            col = 0;
            ++row;
        }
        const int px = plat::AddWrap(x, plat::MulWrap(col, image->PatternWidth()));
        const int py = plat::AddWrap(y, plat::MulWrap(row, image->PatternHeight()));
        if (alpha != 0) {
            DrawImageAlpha(image, px, py, p, alpha, zoom);
        } else {
            DrawImage(image, px, py, p, zoom);
        }
        ++col;
    }
}

void DrawRotated(const plat::TAGFImage* image, int x, int y, int pattern, int angle, plat::TColor color,
                 long double zoom) {
    if (!CanDraw(image)) return;
    const int pw = image->PatternWidth();
    const int ph = image->PatternHeight();
    const plat::TPoint centre = RotationCentre(*image, x, y, zoom);
    DrawRotatedQuad(image, pattern, plat::TruncTo32(pw * zoom), plat::TruncTo32(ph * zoom),
                    plat::TruncTo32(pw / 2.0L * zoom), plat::TruncTo32(ph / 2.0L * zoom), centre.X, centre.Y,
                    angle, color, kEffectBlend);
}

// The shadow turns about the centre of the image's own box, not of its stretched one.
void DrawRotatedShadow(const plat::TAGFImage* image, int x, int y, int width, int height, int pattern,
                       int alpha, int angle, long double zoom) {
    if (!CanDraw(image)) return;
    const plat::TPoint centre = RotationCentre(*image, x, y, zoom);
    DrawRotatedQuad(image, pattern, plat::TruncTo32(width * zoom), plat::TruncTo32(height * zoom),
                    plat::TruncTo32(width * zoom / 2), plat::TruncTo32(height * zoom / 2), centre.X, centre.Y,
                    angle, AlphaColor(alpha), kEffectShadow);
}

namespace {

// One column's (or row's) edges on screen.
struct TTileEdges {
    std::int32_t Start;
    std::int32_t End;
};

// The edges of every tile along one axis that reach into [screenStart, screenEnd): the same
// truncations ScaledBounds makes, once per column or row instead of once per tile. A floor
// moved near the ends of the integers wraps its tiles' places, as every position does.
template <typename Zoomed>
std::vector<TTileEdges> TilesOnScreen(int origin, int pitch, int size, int last, long double zoom,
                                      std::int32_t screenStart, std::int32_t screenEnd, Zoomed zoomed) {
    std::vector<TTileEdges> edges;
    const std::int32_t scaledSize = plat::TruncTo32(size * zoom);
    for (int i = 0; i <= last; ++i) {
        const std::int32_t start =
            plat::TruncTo32(zoomed(plat::AddWrap(origin, plat::MulWrap(i, pitch)), zoom));
        const std::int32_t end = plat::Wrap32(std::int64_t{start} + scaledSize);
        if (start < screenEnd && end > screenStart) edges.push_back({start, end});
    }
    return edges;
}

} // namespace

// A tile is on screen when both its columns and its rows reach it, so the floor is culled by
// column and by row before any tile's rectangle is made; the tiles drawn, and their order, stay.
void DrawTiledCulled(const plat::TAGFImage* image, int x, int y, int lastRow, int lastCol, int effect,
                     int overlap, long double zoom) {
    if (!CanDraw(image)) return;
    const int pw = image->PatternWidth();
    const int ph = image->PatternHeight();
    const plat::TRect screen = ScreenBounds();
    const std::vector<TTileEdges> columns = TilesOnScreen(plat::SubWrap(x, overlap), pw, pw + overlap,
                                                          lastCol, zoom, screen.Left, screen.Right, ZoomedX);
    if (columns.empty()) return;
    const std::vector<TTileEdges> rows = TilesOnScreen(plat::SubWrap(y, overlap), ph, ph + overlap, lastRow,
                                                       zoom, screen.Top, screen.Bottom, ZoomedY);
    for (const TTileEdges& row : rows)
        for (const TTileEdges& column : columns)
            PowerDraw->RenderTile(image, {column.Start, row.Start, column.End, row.End}, 0, effect);
}

void DrawText(const std::string& text, int x, int y, plat::TColor color, int fontKind, bool centered) {
    const plat::TPowerFont* font = fontKind == kSmallFont ? PowerFont : PowerFontBold;
    if (!font) return;
    const int left = centered ? x - font->TextWidth(text) / 2 : x;
    font->TextOut(text, left, y, color);
}

int DegToAngle256(int degrees) {
    const auto turned = static_cast<std::int32_t>(static_cast<std::uint32_t>(degrees) * 256u);
    return turned / 360;
}

bool RectsOverlap(const plat::TRect& a, const plat::TRect& b) {
    return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}

bool RectOnScreen(const plat::TRect& r) {
    return RectsOverlap(r, ScreenBounds());
}

void ResetDraw() {
    Zoom = 1.0L;
}
