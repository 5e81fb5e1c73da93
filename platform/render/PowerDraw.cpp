#include "platform/render/PowerDraw.h"

#include "platform/backend/Backend.h"
#include "platform/render/AGFImage.h"
#include "platform/render/RasterBlend.h"
#include "platform/render/RasterHull.h"
#include "platform/render/RasterPolygon.h"
#include "platform/render/RasterSample.h"
#include "platform/render/RasterVector.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <variant>

namespace plat {

namespace {

constexpr TColor kWhite = 0xFFFFFFFFu;
constexpr TColor kOpaque = 0xFF000000u;
constexpr TColor kRgbMask = 0x00FFFFFFu;

__extension__ using TInt128 = __int128;

// The sampled row is filled in whole vector blocks (its scratch has the room), which spares the
// sampler a partial last block; the blend takes only the span's own pixels.
constexpr int WholeBlocks(int n) {
    return (n + kVectorBlock - 1) / kVectorBlock * kVectorBlock;
}

TFramebuffer MakeFrame() {
    TFramebuffer frame;
    frame.Width = kFrameWidth;
    frame.Height = kFrameHeight;
    frame.Pixels.assign(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, kOpaque);
    return frame;
}

// The colour i/steps of the way from a to b, each channel truncated toward a.
TColor LerpColor(TColor a, TColor b, std::int64_t i, std::int64_t steps) {
    if (steps <= 0) return a;
    TColor result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::int64_t ca = (a >> shift) & 0xFF;
        const std::int64_t cb = (b >> shift) & 0xFF;
        result |= static_cast<TColor>(ca + (cb - ca) * i / steps) << shift;
    }
    return result;
}

// What a span is filled with: a texture sampled through two planes (texel units) and tinted by
// the vertex colour, which is one colour or, when Varying, one plane per channel.
struct TPaint {
    TEffect Effect;
    TTexture Texture; // no texels: an untextured primitive
    bool Bilinear = false;
    TPlane U;
    TPlane V;
    // The planes' steps along a row in 16.16, the same for every span: worked out once.
    std::int64_t DU = 0;
    std::int64_t DV = 0;
    bool Varying = false;
    TColor Color = kWhite;
    std::array<TPlane, 4> Channels{}; // red, green, blue, alpha
    bool Textured() const { return Texture.Texels != nullptr; }
};

// Whether the vertex colour changes a texel: white leaves it, and so does any alpha unless the
// effect code is odd.
bool Tinted(const TPaint& paint) {
    return (paint.Color & kRgbMask) != kRgbMask || (paint.Effect.VertexAlpha && (paint.Color >> 24) != 0xFF);
}

void SetTexturePlanes(TPaint& paint, const TPlane& u, const TPlane& v) {
    paint.U = u;
    paint.V = v;
    paint.DU = ToFixed(u.DX);
    paint.DV = ToFixed(v.DX);
}

TSpanCoords SpanCoords(double px, double py, const TPaint& paint) {
    return {ToFixed(paint.U.At(px, py)), ToFixed(paint.V.At(px, py)), paint.DU, paint.DV};
}

// A polygon's rows are taken this many at a time: their spans, start coordinates and cuts are
// each worked out for all of them in one loop.
constexpr int kRowPart = 64;

struct TRowPart {
    std::int32_t X0[kRowPart];
    std::int32_t N[kRowPart];
    std::int64_t U[kRowPart];
    std::int64_t V[kRowPart];
    std::int32_t First[kRowPart];
    std::int32_t Shown[kRowPart];
};

// The pattern's own row under the span where it maps texel for pixel (zoom 1, no turn; a
// bilinear sample on a texel centre is that texel); null where it must be sampled.
const TColor* DirectRow(const TSpanCoords& c, int n, const TPaint& paint) {
    const TTexture& t = paint.Texture;
    const std::int64_t col = c.U >> 16;
    const std::int64_t row = c.V >> 16;
    const bool onCentres = !paint.Bilinear || ((c.U & 0xFFFF) == 0x8000 && (c.V & 0xFFFF) == 0x8000);
    const bool direct = c.DU == kFixedOne && c.DV == 0 && onCentres && row >= 0 && row < t.Height &&
                        col >= 0 && col + n <= t.Width;
    return direct ? t.Texels + row * t.Width + col : nullptr;
}

// What one drawing thread keeps between calls: scratch rows of one span (sampled texels,
// interpolated vertex colours), the spans of one primitive, and the patterns kept sampled.
struct TDrawScratch {
    std::vector<TColor> Texels;
    std::vector<TColor> Colors;
    std::vector<TSampleSpan> Spans;
    TScaledTileCache Tiles;
    std::vector<TColor> Band; // the rows of a band drawn for the sink alone
};

// Draws primitives into the rows [top, bottom) of the frame: a band of it, whose pixels come out
// exactly as the whole frame's would. Every coordinate is worked out from the primitive alone,
// never from where the band starts, and only the writing is held to the band.
class TCanvas {
public:
    // `rows` holds the band's rows, `frame`'s width apart: the frame's own or a buffer of the band.
    TCanvas(const TFramebuffer& frame, TDrawScratch& scratch, int top, int bottom, TColor* rows)
        : frame_(frame), texels_(scratch.Texels), colors_(scratch.Colors), spans_(scratch.Spans),
          tiles_(scratch.Tiles), top_(top), bottom_(bottom), rows_(rows) {}

    void Span(int y, int x0, int x1, const TPaint& paint);
    void TexturedSpan(int y, int x0, int x1, const TPaint& paint, const TSpanCoords& coords);
    void Polygon(const TConvexPolygon& polygon, const TPaint& paint);
    void Rect(const TRect& rect, const TPaint& paint);
    void CachedRect(const TRect& rect, const TPaint& paint, std::uint64_t revision);
    void Pixel(std::int64_t x, std::int64_t y, TColor color, TBlendKind blend);
    // The pixel at (x, y) in the rows this canvas writes; nullptr off them.
    TColor* PixelAt(std::int64_t x, std::int64_t y) {
        if (x < 0 || y < top_ || x >= Width() || y >= bottom_) return nullptr;
        return RowStart(static_cast<int>(y), static_cast<int>(x));
    }
    void Row(std::int64_t y, std::int64_t x0, std::int64_t x1, TColor color, TBlendKind blend);

    int Width() const { return frame_.Width; }
    // The rows [Top, Bottom) this canvas writes: the lines and outlines walk only the steps that
    // may reach them, so that a band does not walk a whole line to draw its share of it.
    int Top() const { return top_; }
    int Bottom() const { return bottom_; }
    int Height() const { return frame_.Height; }

private:
    const TColor* Texels(const TSpanCoords& c, int n, const TPaint& paint);
    template <typename Rows> void TexturedRows(Rows& rows, int first, int last, const TPaint& paint);
    template <typename Rows, typename SpanFn>
    void ShownSpans(Rows& rows, int first, int last, const TPaint& paint, const THullCut* cut, SpanFn&& span);
    template <typename Rows>
    void BatchedSpans(Rows& rows, int first, int last, const TPaint& paint, const THullCut* cut);
    bool DirectRows(int x0, int x1, int y0, int y1, const TPaint& paint);
    void BlendTexels(const TBlendRows& rows, const TPaint& paint);
    void FillChannels(TColor* out, int n, double px, double py, const TPaint& paint) const;
    TColor* RowStart(int y, int x) {
        return rows_ + static_cast<std::ptrdiff_t>(y - top_) * frame_.Width + x;
    }

    const TFramebuffer& frame_;
    std::vector<TColor>& texels_;
    std::vector<TColor>& colors_;
    std::vector<TSampleSpan>& spans_;
    TScaledTileCache& tiles_;
    int top_ = 0;
    int bottom_ = 0;
    TColor* rows_ = nullptr; // row top_'s first pixel
};

// The rows of an axis-aligned rect, walked as a polygon's are: each the same run of pixels.
struct TRectRows {
    std::int32_t X0 = 0;
    std::int32_t N = 0;
    void Walk(int rows, std::int32_t* x0, std::int32_t* n) const {
        std::fill_n(x0, rows, X0);
        std::fill_n(n, rows, N);
    }
};

// Sprites blended by alpha: all their spans go to one kernel call. A primitive that maps
// texel for pixel along its rows is left to the spans, which copy straight from the pattern.
bool Batched(const TPaint& paint) {
    return paint.Textured() && !paint.Varying && paint.Effect.Blend == TBlendKind::Alpha &&
           !(paint.DU == kFixedOne && paint.DV == 0);
}

void TCanvas::Span(int y, int x0, int x1, const TPaint& paint) {
    const int n = x1 - x0;
    if (n <= 0) return;
    const double px = x0 + 0.5;
    const double py = y + 0.5;
    TColor* dst = RowStart(y, x0);
    const TBlendKind blend = paint.Effect.Blend;
    if (!paint.Textured()) {
        if (!paint.Varying) {
            BlendRowsColor({dst, 0, nullptr, 0, n, 1}, blend, paint.Color);
            return;
        }
        FillChannels(colors_.data(), n, px, py, paint);
        BlendRow(dst, colors_.data(), n, blend);
        return;
    }
    TexturedSpan(y, x0, x1, paint, SpanCoords(px, py, paint));
}

void TCanvas::TexturedSpan(int y, int x0, int x1, const TPaint& paint, const TSpanCoords& coords) {
    const int n = x1 - x0;
    const double px = x0 + 0.5;
    const double py = y + 0.5;
    TColor* dst = RowStart(y, x0);
    const TBlendKind blend = paint.Effect.Blend;
    if (!paint.Varying && paint.Effect.Blend == TBlendKind::Alpha && !Tinted(paint)) {
        // Turned sprites: sampled and blended in one pass.
        if (const TColor* row = DirectRow(coords, n, paint))
            BlendRow(dst, row, n, blend);
        else
            SampleAlphaBlend(paint.Texture, coords, n, paint.Bilinear, dst);
        return;
    }
    const TColor* texels = Texels(coords, n, paint);
    if (paint.Varying) {
        // Per-pixel tints need their own row; sampled texels already sit in the scratch row.
        if (texels != texels_.data()) std::copy_n(texels, n, texels_.data());
        FillChannels(colors_.data(), n, px, py, paint);
        ModulateRowVarying(texels_.data(), colors_.data(), n, paint.Effect.VertexAlpha);
        BlendRow(dst, texels_.data(), n, blend);
        return;
    }
    BlendTexels({dst, 0, texels, 0, n, 1}, paint);
}

// The texels under the span: the pattern's own row, or sampled into the scratch row.
const TColor* TCanvas::Texels(const TSpanCoords& c, int n, const TPaint& paint) {
    if (const TColor* row = DirectRow(c, n, paint)) return row;
    if (paint.Bilinear)
        SampleBilinear(paint.Texture, c, WholeBlocks(n), texels_.data());
    else
        SampleNearest(paint.Texture, c, WholeBlocks(n), texels_.data());
    return texels_.data();
}

void TCanvas::FillChannels(TColor* out, int n, double px, double py, const TPaint& paint) const {
    std::fill_n(out, n, TColor{0});
    for (int k = 0; k < 4; ++k) {
        const TPlane& plane = paint.Channels[static_cast<std::size_t>(k)];
        const std::int64_t start = ToFixed(plane.At(px, py)) + kFixedOne / 2;
        const std::int64_t step = ToFixed(plane.DX);
        for (int i = 0; i < n; ++i) {
            const std::int64_t v = std::clamp<std::int64_t>((start + step * i) >> 16, 0, 255);
            out[i] |= static_cast<TColor>(v) << (8 * k);
        }
    }
}

void TCanvas::Polygon(const TConvexPolygon& polygon, const TPaint& paint) {
    int first = 0;
    int last = -1;
    polygon.Rows(Height(), first, last);
    first = std::max(first, top_);
    last = std::min(last, bottom_ - 1);
    if (first > last) return;
    TConvexPolygon::TRowWalker rows(polygon, first, Width());
    if (paint.Textured() && !paint.Varying) return TexturedRows(rows, first, last, paint);
    for (int y = first; y <= last; ++y) {
        int x0 = 0;
        int x1 = 0;
        if (rows.Next(x0, x1)) Span(y, x0, x1, paint);
    }
}

// The rows [first, last] of a one-colour textured primitive, each cut to what of its pattern
// may show (per-pixel tints take their start from the pixel's place, so those are never cut):
// sprites blended by alpha in one kernel call, any other effect span by span.
template <typename Rows> void TCanvas::TexturedRows(Rows& rows, int first, int last, const TPaint& paint) {
    const TTexelHull* hull =
        paint.Texture.Hulls != nullptr ? HullFor(*paint.Texture.Hulls, paint.Effect.Blend) : nullptr;
    std::optional<THullCut> cut;
    if (hull != nullptr) cut.emplace(*hull, paint.Texture.Width, paint.Texture.Height, paint.DU, paint.DV);
    if (Batched(paint)) return BatchedSpans(rows, first, last, paint, cut ? &*cut : nullptr);
    ShownSpans(rows, first, last, paint, cut ? &*cut : nullptr,
               [&](int y, int x, int n, std::int64_t u, std::int64_t v) {
                   TexturedSpan(y, x, x + n, paint, {u, v, paint.DU, paint.DV});
               });
}

// The spans of the primitive's rows, a part of rows at a time, each cut to what may show of it:
// the clear pixels at either end are left out, and the start moves on by whole steps, so every
// pixel drawn takes the very sample it would have taken in the whole span. Each is handed on
// as span(y, x, n, u, v): n pixels from x on, the first sampled at (u, v).
template <typename Rows, typename SpanFn>
void TCanvas::ShownSpans(Rows& rows, int first, int last, const TPaint& paint, const THullCut* cut,
                         SpanFn&& span) {
    TRowPart part;
    for (int y = first; y <= last; y += kRowPart) {
        const int count = std::min(kRowPart, last - y + 1);
        rows.Walk(count, part.X0, part.N);
        RowStarts(paint.U, paint.V, y, count, part.X0, part.U, part.V);
        if (cut != nullptr) {
            cut->Cut(count, part.U, part.V, part.N, part.First, part.Shown);
        } else {
            std::fill_n(part.First, count, 0);
            std::copy_n(part.N, count, part.Shown);
        }
        for (int r = 0; r < count; ++r) {
            const std::int32_t from = part.First[r];
            if (part.Shown[r] > 0)
                span(y + r, part.X0[r] + from, part.Shown[r], part.U[r] + paint.DU * from,
                     part.V[r] + paint.DV * from);
        }
    }
}

// The spans of the polygon's rows, gathered as ShownSpans gives them, then sampled and blended
// in one kernel call.
template <typename Rows>
void TCanvas::BatchedSpans(Rows& rows, int first, int last, const TPaint& paint, const THullCut* cut) {
    // Room for a span on every row, kept from call to call.
    const auto rowCount = static_cast<std::size_t>(last - first + 1);
    if (spans_.size() < rowCount) spans_.resize(rowCount);
    TSampleSpan* const spans = spans_.data();
    int kept = 0;
    ShownSpans(rows, first, last, paint, cut, [&](int y, int x, int n, std::int64_t u, std::int64_t v) {
        spans[kept++] = {RowStart(y, x), u, v, n};
    });
    TSpanBatch batch;
    batch.Texture = paint.Texture;
    batch.DU = paint.DU;
    batch.DV = paint.DV;
    batch.Bilinear = paint.Bilinear;
    batch.Tinted = Tinted(paint);
    batch.Tint = paint.Color;
    batch.AlphaToo = paint.Effect.VertexAlpha;
    batch.Spans = spans;
    batch.Count = kept;
    SampleBlendSpans(batch);
}

void TCanvas::Rect(const TRect& rect, const TPaint& paint) {
    const int x0 = std::max(rect.Left, 0);
    const int x1 = std::min(rect.Right, Width());
    const int y0 = std::max(rect.Top, 0);
    const int y1 = std::min(rect.Bottom, Height());
    if (x0 >= x1 || y0 >= y1) return;
    const int from = std::max(y0, top_);
    const int to = std::min(y1, bottom_);
    if (!paint.Textured() && !paint.Varying) {
        if (from < to)
            BlendRowsColor({RowStart(from, x0), Width(), nullptr, 0, x1 - x0, to - from}, paint.Effect.Blend,
                           paint.Color);
        return;
    }
    if (paint.Textured() && !paint.Varying) {
        if (DirectRows(x0, x1, y0, y1, paint) || from >= to) return;
        TRectRows rows{x0, x1 - x0};
        return TexturedRows(rows, from, to - 1, paint);
    }
    for (int y = from; y < to; ++y) Span(y, x0, x1, paint);
}

// An axis-aligned pattern from the cache of sampled tiles. The cache holds exactly the samples
// the spans would take: a row's U depends only on the distance from the clipped left edge, and
// each row's V is checked against the cached one, so a row that rounds differently (a far
// position) is sampled as ever.
void TCanvas::CachedRect(const TRect& rect, const TPaint& paint, std::uint64_t revision) {
    const int x0 = std::max(rect.Left, 0);
    const int x1 = std::min(rect.Right, Width());
    const int y0 = std::max(rect.Top, 0);
    const int y1 = std::min(rect.Bottom, Height());
    if (x0 >= x1 || y0 >= y1) return;
    const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
    const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
    const bool cacheable = paint.Textured() && !paint.Varying && !Tinted(paint) && paint.U.DY == 0 &&
                           paint.V.DX == 0 && width * height <= TScaledTileCache::kMaxPixels;
    if (!cacheable) {
        Rect(rect, paint);
        return;
    }
    if (DirectRows(x0, x1, y0, y1, paint)) return;
    const double px = x0 + 0.5;
    const TSpanCoords first = SpanCoords(px, y0 + 0.5, paint);
    const TScaledTileKey key{paint.Texture.Texels,
                             revision,
                             paint.Texture.Width,
                             paint.Texture.Height,
                             paint.Bilinear,
                             static_cast<int>(width),
                             static_cast<int>(height),
                             x0 - rect.Left,
                             first.U,
                             first.DU};
    const auto rowV = [&](int y) { return ToFixed(paint.V.At(px, y + 0.5)); };
    const TScaledTile& tile = tiles_.Get(key, [&](int k) { return rowV(rect.Top + k); });
    const int n = x1 - x0;
    const TBlendKind blend = paint.Effect.Blend;
    // Blending an opaque texel by its alpha gives the texel, so such rows are copied.
    const auto kindOf = [&](int y) {
        return blend == TBlendKind::Alpha && tile.Opaque[static_cast<std::size_t>(y - rect.Top)]
                   ? TBlendKind::Replace
                   : blend;
    };
    const auto cached = [&](int y) { return rowV(y) == tile.V[static_cast<std::size_t>(y - rect.Top)]; };
    const int to = std::min(y1, bottom_);
    for (int y = std::max(y0, top_); y < to;) {
        if (!cached(y)) {
            Span(y++, x0, x1, paint);
            continue;
        }
        const TBlendKind kind = kindOf(y);
        int end = y + 1;
        while (end < to && kindOf(end) == kind && cached(end)) ++end;
        BlendRows({RowStart(y, x0), Width(), tile.Row(y - rect.Top), tile.Stride, n, end - y}, kind);
        y = end;
    }
}

// Patterns drawn texel for pixel this wide or wider have their clear sides cut off, this many
// rows at a time: narrower ones (glyphs, bullets) would spend more on the cuts than they save.
constexpr int kLeastRowCut = 32;
constexpr int kRowCutRows = 8;

// A pattern drawn texel for pixel: the rows of the pattern go straight to the blend, with the
// row set up once for the whole rect. Gives the same pixels as the spans would.
bool TCanvas::DirectRows(int x0, int x1, int y0, int y1, const TPaint& paint) {
    const TTexture& t = paint.Texture;
    const double px = x0 + 0.5;
    const double py = y0 + 0.5;
    const std::int64_t u = ToFixed(paint.U.At(px, py));
    const std::int64_t v = ToFixed(paint.V.At(px, py));
    const bool unitSteps = ToFixed(paint.U.DX) == kFixedOne && ToFixed(paint.U.DY) == 0 &&
                           ToFixed(paint.V.DX) == 0 && ToFixed(paint.V.DY) == kFixedOne;
    const bool onCentres = !paint.Bilinear || ((u & 0xFFFF) == 0x8000 && (v & 0xFFFF) == 0x8000);
    const std::int64_t col = u >> 16;
    const std::int64_t row = v >> 16;
    const int n = x1 - x0;
    if (!unitSteps || !onCentres || col < 0 || col + n > t.Width || row < 0 || row + (y1 - y0) > t.Height)
        return false;
    const int from = std::max(y0, top_);
    const int to = std::min(y1, bottom_);
    // Row y of the rect, its first `skipped` columns left out, is these texels of the pattern.
    const auto texelsAt = [&](int y, std::int32_t skipped) {
        return t.Texels + (row + y - y0) * t.Width + col + skipped;
    };
    const std::vector<TRowRun>* runs =
        t.Hulls != nullptr ? RowRunsFor(*t.Hulls, paint.Effect.Blend) : nullptr;
    if (runs == nullptr || n < kLeastRowCut) {
        if (from < to)
            BlendTexels({RowStart(from, x0), Width(), texelsAt(from, 0), t.Width, n, to - from}, paint);
        return true;
    }
    // A few rows at a time, cut to the texels that show on any of them: the ones either side
    // would leave the frame as it is.
    for (int y = from; y < to; y += kRowCutRows) {
        const int end = std::min(to, y + kRowCutRows);
        std::int32_t first = n;
        std::int32_t last = -1;
        for (int k = y; k < end; ++k) {
            const TRowRun& r = (*runs)[static_cast<std::size_t>(row + k - y0)];
            if (r.First > r.Last) continue;
            first = std::min(first, r.First - static_cast<std::int32_t>(col));
            last = std::max(last, r.Last - static_cast<std::int32_t>(col));
        }
        first = std::max(first, 0);
        last = std::min(last, n - 1);
        if (first <= last)
            BlendTexels(
                {RowStart(y, x0 + first), Width(), texelsAt(y, first), t.Width, last - first + 1, end - y},
                paint);
    }
    return true;
}

void TCanvas::BlendTexels(const TBlendRows& rows, const TPaint& paint) {
    if (Tinted(paint))
        BlendRowsTinted(rows, paint.Effect.Blend, paint.Color, paint.Effect.VertexAlpha);
    else
        BlendRows(rows, paint.Effect.Blend);
}

void TCanvas::Pixel(std::int64_t x, std::int64_t y, TColor color, TBlendKind blend) {
    if (TColor* pixel = PixelAt(x, y)) BlendRow(pixel, &color, 1, blend);
}

void TCanvas::Row(std::int64_t y, std::int64_t x0, std::int64_t x1, TColor color, TBlendKind blend) {
    if (y < top_ || y >= bottom_) return;
    const auto from = static_cast<int>(std::clamp<std::int64_t>(x0, 0, Width()));
    const auto to = static_cast<int>(std::clamp<std::int64_t>(x1, 0, Width()));
    if (from < to)
        BlendRowsColor({RowStart(static_cast<int>(y), from), 0, nullptr, 0, to - from, 1}, blend, color);
}

// The corner values of one attribute, in the quad's corner order.
using TCorners = std::array<double, 4>;

TCorners Channel(const TColor4& colors, int k) {
    TCorners c{};
    for (std::size_t i = 0; i < 4; ++i) c[i] = static_cast<double>((colors[i] >> (8 * k)) & 0xFF);
    return c;
}

struct TQuadPaint {
    TPaint Paint;
    TColor4 Colors{};
    TCorners U{};
    TCorners V{};
};

// Sets the planes of `paint` from the corners a, b, c of the quad.
void SetPlanes(TPaint& paint, const TQuadPaint& q, const std::array<TSnappedPoint, 4>& p,
               std::array<std::size_t, 3> idx) {
    const std::array<TSnappedPoint, 3> tri{p[idx[0]], p[idx[1]], p[idx[2]]};
    const auto plane = [&](const TCorners& v) { return PlaneThrough(tri, v[idx[0]], v[idx[1]], v[idx[2]]); };
    SetTexturePlanes(paint, plane(q.U), plane(q.V));
    if (paint.Varying)
        for (int k = 0; k < 4; ++k) paint.Channels[static_cast<std::size_t>(k)] = plane(Channel(q.Colors, k));
}

bool CornersAffine(const TCorners& v) {
    return v[0] + v[2] == v[1] + v[3];
}

// A quad is one polygon when it is convex and every attribute is a single plane over it;
// otherwise it is the two triangles (0, 1, 2) and (0, 2, 3), as a fan of a device would draw it.
void DrawQuad(TCanvas& canvas, const std::array<TSnappedPoint, 4>& p, const TQuadPaint& q) {
    TPaint paint = q.Paint;
    paint.Varying =
        !std::all_of(q.Colors.begin(), q.Colors.end(), [&](TColor c) { return c == q.Colors[0]; });
    paint.Color = q.Colors[0];
    const bool parallelogram = p[0].X + p[2].X == p[1].X + p[3].X && p[0].Y + p[2].Y == p[1].Y + p[3].Y;
    bool colorsAffine = true;
    for (int k = 0; k < 4; ++k) colorsAffine = colorsAffine && CornersAffine(Channel(q.Colors, k));
    const bool flat = !paint.Textured() && !paint.Varying;
    if (IsConvexQuad(p) && (flat || (parallelogram && colorsAffine))) {
        SetPlanes(paint, q, p, {0, 1, 3});
        canvas.Polygon(TConvexPolygon(p.data(), 4), paint);
        return;
    }
    for (const std::array<std::size_t, 3> tri : {std::array<std::size_t, 3>{0, 1, 2}, {0, 2, 3}}) {
        SetPlanes(paint, q, p, tri);
        const std::array<TSnappedPoint, 3> v{p[tri[0]], p[tri[1]], p[tri[2]]};
        canvas.Polygon(TConvexPolygon(v.data(), 3), paint);
    }
}

// An image stretched over a rect: texel u at pixel centre x + 0.5 is
// (x + 0.5 − Left) · width / (Right − Left).
void SetRectPlanes(TPaint& paint, const TRect& dest) {
    const double sx =
        static_cast<double>(paint.Texture.Width) / (static_cast<double>(dest.Right) - dest.Left);
    const double sy =
        static_cast<double>(paint.Texture.Height) / (static_cast<double>(dest.Bottom) - dest.Top);
    SetTexturePlanes(paint, {-static_cast<double>(dest.Left) * sx, sx, 0},
                     {-static_cast<double>(dest.Top) * sy, 0, sy});
}

bool SnapQuad(const TQuad& quad, std::array<TSnappedPoint, 4>& out) {
    for (std::size_t i = 0; i < 4; ++i)
        if (!SnapPoint(quad[i], out[i])) return false;
    return true;
}

TQuad RectQuad(const TRect& r) {
    const double l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
    return {TPointF{l, t}, TPointF{rt, t}, TPointF{rt, b}, TPointF{l, b}};
}

bool RectEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// floor(n / den) for den > 0.
std::int64_t FloorQuotient(TInt128 n, TInt128 den) {
    TInt128 q = n / den;
    if (n % den != 0 && n < 0) --q;
    return static_cast<std::int64_t>(q);
}

// floor(n / den) for n = start, start + step, start + 2·step, …: the quotient and the remainder
// move on by the step's own, so the pixels of a line take no division each. den > 0.
class TFloorSteps {
public:
    TFloorSteps() = default;
    TFloorSteps(TInt128 start, std::int64_t step, std::int64_t den)
        : den_(den), quotient_(FloorQuotient(start, den)),
          rest_(static_cast<std::int64_t>(start - TInt128{quotient_} * den)),
          stepQuotient_(FloorQuotient(step, den)), stepRest_(step - stepQuotient_ * den) {}
    std::int64_t Value() const { return quotient_; }
    void Next() {
        quotient_ += stepQuotient_;
        rest_ += stepRest_;
        if (rest_ >= den_) {
            rest_ -= den_;
            ++quotient_;
        }
    }

private:
    std::int64_t den_ = 1;
    std::int64_t quotient_ = 0;
    std::int64_t rest_ = 0; // in [0, den)
    std::int64_t stepQuotient_ = 0;
    std::int64_t stepRest_ = 0;
};

// The colours LerpColor(a, b, i, steps) for i = first, first + 1, …: each channel's share
// (cb − ca)·i / steps, truncated toward zero, is its distance's floor division signed. steps > 0.
class TColorSteps {
public:
    TColorSteps(TColor a, TColor b, std::int64_t first, std::int64_t steps) {
        for (std::size_t k = 0; k < channels_.size(); ++k) {
            const int shift = static_cast<int>(k) * 8;
            const std::int64_t ca = (a >> shift) & 0xFF;
            const std::int64_t distance = ((b >> shift) & 0xFF) - ca;
            const std::int64_t length = std::abs(distance);
            channels_[k] = {ca, distance < 0 ? -1 : 1, TFloorSteps(TInt128{length} * first, length, steps)};
        }
    }
    TColor Value() const {
        TColor result = 0;
        for (std::size_t k = 0; k < channels_.size(); ++k) {
            const TChannel& c = channels_[k];
            result |= static_cast<TColor>(c.From + c.Sign * c.Share.Value()) << (k * 8);
        }
        return result;
    }
    void Next() {
        for (TChannel& c : channels_) c.Share.Next();
    }

private:
    struct TChannel {
        std::int64_t From = 0;
        std::int64_t Sign = 1;
        TFloorSteps Share;
    };
    std::array<TChannel, 4> channels_{};
};

std::int64_t ISqrt(std::int64_t v) { // v ≥ 0
    auto s = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(v)));
    while (s > 0 && s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
}

// ---- the recorded drawing calls ----

// A rect of one colour, or of a pattern stretched over it (tinted by the colour). The paint's
// planes follow from the rect and the pattern's size, so they are worked out where it is drawn.
struct TRectCommand {
    TRect Rect;
    TTexture Texture; // no texels: a plain colour
    TColor Color = kWhite;
    TEffect Effect;
    bool Bilinear = false;
    bool Cached = false;
    bool Hides = false; // every pixel of the rect comes out the same whatever was under it
    std::uint64_t Revision = 0;
};
// A quad of four colours, textured by a whole pattern or not.
struct TQuadCommand {
    std::array<TSnappedPoint, 4> Points;
    TColor4 Colors{};
    TTexture Texture; // no texels: colours only
    TEffect Effect;
    bool Bilinear = false;
};
struct TClearCommand {
    TColor Color = 0;
};
struct TWireCommand {
    TRect Rect;
    TColor C1, C2, C3, C4;
    TBlendKind Blend;
};
struct TLineCommand {
    int X1, Y1, X2, Y2;
    TColor Color1, Color2;
    TBlendKind Blend;
};
struct TSmoothLineCommand {
    double X1, Y1, X2, Y2;
    TColor Color;
};
struct TPixelCommand {
    int X, Y;
    TColor Color;
    TBlendKind Blend;
};
struct TCircleCommand {
    int X, Y, Radius;
    TColor Color;
    TBlendKind Blend;
};

// A command holds copies of everything it draws from, and the list a hold on its image's texels
// and hulls: an image changed or gone before the list is drawn still gives the pixels of the call.
using TCommand = std::variant<TRectCommand, TQuadCommand, TClearCommand, TWireCommand, TLineCommand,
                              TSmoothLineCommand, TPixelCommand, TCircleCommand>;

void Draw(TCanvas& canvas, const TRectCommand& c) {
    TPaint paint;
    paint.Effect = c.Effect;
    paint.Texture = c.Texture;
    paint.Bilinear = c.Bilinear;
    paint.Color = c.Color;
    if (paint.Textured()) SetRectPlanes(paint, c.Rect);
    if (c.Cached)
        canvas.CachedRect(c.Rect, paint, c.Revision);
    else
        canvas.Rect(c.Rect, paint);
}

// The pattern's corners go to the quad's corners in order: top-left, top-right, bottom-right,
// bottom-left.
void Draw(TCanvas& canvas, const TQuadCommand& c) {
    TQuadPaint q;
    q.Paint.Effect = c.Effect;
    q.Paint.Texture = c.Texture;
    q.Paint.Bilinear = c.Bilinear;
    q.Colors = c.Colors;
    if (q.Paint.Textured()) {
        const double w = c.Texture.Width;
        const double h = c.Texture.Height;
        q.U = {0, w, w, 0};
        q.V = {0, 0, h, h};
    }
    DrawQuad(canvas, c.Points, q);
}

void Draw(TCanvas& canvas, const TClearCommand& c) {
    TPaint paint;
    paint.Color = c.Color | kOpaque; // effect 0: the colour replaces every pixel
    canvas.Rect({0, 0, canvas.Width(), canvas.Height()}, paint);
}

// The outline is the ring of pixels just inside [Left, Right) × [Top, Bottom), each pixel drawn
// once, so an added outline has no brighter corners. Colours run from corner to corner.
void Draw(TCanvas& canvas, const TWireCommand& c) {
    const TRect& rect = c.Rect;
    const std::int64_t l = rect.Left, t = rect.Top, r = rect.Right - std::int64_t{1},
                       b = rect.Bottom - std::int64_t{1};
    const auto row = [&](std::int64_t y, TColor from, TColor to) {
        const std::int64_t x0 = std::max<std::int64_t>(l, 0),
                           x1 = std::min<std::int64_t>(r, canvas.Width() - 1);
        for (std::int64_t x = x0; x <= x1; ++x)
            canvas.Pixel(x, y, LerpColor(from, to, x - l, r - l), c.Blend);
    };
    const auto column = [&](std::int64_t x, TColor from, TColor to) {
        const std::int64_t y0 = std::max<std::int64_t>({t + 1, 0, canvas.Top()}),
                           y1 = std::min<std::int64_t>({b - 1, canvas.Height() - 1, canvas.Bottom() - 1});
        for (std::int64_t y = y0; y <= y1; ++y)
            canvas.Pixel(x, y, LerpColor(from, to, y - t, b - t), c.Blend);
    };
    if (t >= canvas.Top() && t < canvas.Bottom()) row(t, c.C1, c.C2);
    if (b > t && b >= canvas.Top() && b < canvas.Bottom()) row(b, c.C4, c.C3);
    if (l >= 0 && l < canvas.Width()) column(l, c.C1, c.C4);
    if (r > l && r >= 0 && r < canvas.Width()) column(r, c.C2, c.C3);
}

// Narrows the steps [first, last] of a line to those whose pixel may lie in the canvas's rows,
// keeping every one that does: a row-major line's row is its step's own, and an x-major line's row
// is within one of minor + i·dMinor / steps, so its steps are taken with two to spare.
void HoldLineToRows(const TCanvas& canvas, bool xMajor, std::int64_t major, std::int64_t minor,
                    std::int64_t dMinor, int sign, std::int64_t steps, std::int64_t& first,
                    std::int64_t& last) {
    const std::int64_t top = canvas.Top();
    const std::int64_t bottom = canvas.Bottom(); // past the last row
    if (!xMajor) {
        first = std::max(first, sign > 0 ? top - major : major - (bottom - 1));
        last = std::min(last, sign > 0 ? bottom - 1 - major : major - top);
        return;
    }
    if (dMinor == 0) {
        if (minor < top || minor >= bottom) last = first - 1;
        return;
    }
    const TInt128 a = TInt128{top - 1 - minor} * steps / dMinor;
    const TInt128 b = TInt128{bottom - minor} * steps / dMinor;
    const TInt128 from = std::min(a, b) - 2;
    const TInt128 to = std::max(a, b) + 2;
    if (from > first) first = from > last ? last + 1 : static_cast<std::int64_t>(from);
    if (to < last) last = to < first ? first - 1 : static_cast<std::int64_t>(to);
}

// Points blended a batch at a time, in one call for many. The points of a batch must be
// different pixels, as a line's are: each of its steps moves along the major axis.
class TPointBatch {
public:
    explicit TPointBatch(TBlendKind blend) : blend_(blend) {}
    void Add(TColor* pixel, TColor color) {
        if (pixel == nullptr) return;
        pixels_[static_cast<std::size_t>(held_)] = pixel;
        colors_[static_cast<std::size_t>(held_)] = color;
        if (++held_ == kSize) Flush();
    }
    void Flush() {
        if (held_ > 0) BlendScattered(pixels_.data(), colors_.data(), held_, blend_);
        held_ = 0;
    }

private:
    static constexpr int kSize = 64;
    TBlendKind blend_;
    int held_ = 0;
    std::array<TColor*, kSize> pixels_{};
    std::array<TColor, kSize> colors_{};
};

// The last point is left out, so lines joined end to start blend their joints once.
void Draw(TCanvas& canvas, const TLineCommand& c) {
    const std::int64_t dx = std::int64_t{c.X2} - c.X1;
    const std::int64_t dy = std::int64_t{c.Y2} - c.Y1;
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) return;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t major = xMajor ? c.X1 : c.Y1;
    const std::int64_t minor = xMajor ? c.Y1 : c.X1;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const int sign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t limit = xMajor ? canvas.Width() : canvas.Height();
    // Only the steps whose major coordinate lies on the screen are walked.
    std::int64_t first = sign > 0 ? -major : major - (limit - 1);
    std::int64_t last = sign > 0 ? limit - 1 - major : major;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, steps - 1);
    HoldLineToRows(canvas, xMajor, major, minor, dMinor, sign, steps, first, last);
    if (first > last) return;
    // Step i's minor offset is i·dMinor / steps rounded, halves upward: floor((2·i·dMinor + steps)
    // / 2·steps). Its colour is LerpColor's at i.
    TFloorSteps offset(TInt128{first} * 2 * dMinor + steps, 2 * dMinor, 2 * steps);
    TColorSteps colors(c.Color1, c.Color2, first, steps);
    TPointBatch points(c.Blend);
    for (std::int64_t i = first; i <= last; ++i, offset.Next(), colors.Next()) {
        const std::int64_t a = major + sign * i;
        const std::int64_t m = minor + offset.Value();
        points.Add(xMajor ? canvas.PixelAt(a, m) : canvas.PixelAt(m, a), colors.Value());
    }
    points.Flush();
}

// Narrows the steps [from, to] of a smooth line to those whose two pixels may reach the canvas's
// rows, keeping every one that does: a steep line's step is its row; otherwise the rows are
// floor(y) and the one below, y running straight from y1, so the steps are taken with two to spare.
void HoldSmoothLineToRows(const TCanvas& canvas, bool steep, double x1, double y1, double gradient,
                          std::int64_t& from, std::int64_t& to) {
    if (steep) {
        from = std::max<std::int64_t>(from, canvas.Top());
        to = std::min<std::int64_t>(to, canvas.Bottom() - 1);
        return;
    }
    if (gradient == 0) {
        const double row = std::floor(y1);
        if (row + 1 < canvas.Top() || row >= canvas.Bottom()) to = from - 1;
        return;
    }
    const double a = x1 + (canvas.Top() - 1 - y1) / gradient;
    const double b = x1 + (canvas.Bottom() - y1) / gradient;
    const double first = std::floor(std::min(a, b)) - 2;
    const double last = std::ceil(std::max(a, b)) + 2;
    if (first > static_cast<double>(from))
        from = first > static_cast<double>(to) ? to + 1 : static_cast<std::int64_t>(first);
    if (last < static_cast<double>(to))
        to = last < static_cast<double>(from) ? from - 1 : static_cast<std::int64_t>(last);
}

// Wu's antialiased line: each step covers the two pixels nearest the true line in proportion
// to their distance. The colour's alpha plays no part; coverage is the alpha.
void Draw(TCanvas& canvas, const TSmoothLineCommand& c) {
    double x1 = c.X1, y1 = c.Y1, x2 = c.X2, y2 = c.Y2;
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
    const auto hold = [](double v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit) - 0.5; };
    x1 = hold(x1), y1 = hold(y1), x2 = hold(x2), y2 = hold(y2); // whole numbers are pixel centres now
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    if (steep) std::swap(x1, y1), std::swap(x2, y2);
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const double dx = x2 - x1;
    if (dx == 0) return;
    const double gradient = (y2 - y1) / dx;
    const auto plot = [&](std::int64_t major, std::int64_t minor, double coverage) {
        const auto alpha = static_cast<TColor>(std::lround(std::clamp(coverage, 0.0, 1.0) * 255.0));
        if (alpha == 0) return;
        const TColor src = (c.Color & kRgbMask) | alpha << 24;
        if (steep)
            canvas.Pixel(minor, major, src, TBlendKind::Alpha);
        else
            canvas.Pixel(major, minor, src, TBlendKind::Alpha);
    };
    const auto first = static_cast<std::int64_t>(std::floor(x1 + 0.5));
    const auto last = static_cast<std::int64_t>(std::floor(x2 + 0.5));
    const std::int64_t screen = steep ? canvas.Height() : canvas.Width();
    std::int64_t from = std::max<std::int64_t>(first, 0);
    std::int64_t to = std::min(last, screen - 1);
    HoldSmoothLineToRows(canvas, steep, x1, y1, gradient, from, to);
    for (std::int64_t x = from; x <= to; ++x) {
        // The end pixels are covered only by the part of the line that reaches into them.
        double reach = 1.0;
        if (x == first) reach = std::min(reach, static_cast<double>(x) + 0.5 - x1);
        if (x == last) reach = std::min(reach, x2 - (static_cast<double>(x) - 0.5));
        if (first == last) reach = dx;
        const double y = y1 + gradient * (static_cast<double>(x) - x1);
        const double base = std::floor(y);
        const double frac = y - base;
        const auto row = static_cast<std::int64_t>(base);
        plot(x, row, (1.0 - frac) * reach);
        plot(x, row + 1, frac * reach);
    }
}

void Draw(TCanvas& canvas, const TPixelCommand& c) {
    canvas.Pixel(c.X, c.Y, c.Color, c.Blend);
}

// The outline is every pixel whose centre offset (dx, dy) satisfies
// r² − r + 1 ≤ dx² + dy² ≤ r² + r, i.e. lies within half a pixel of the radius. Built row by row,
// it is drawn once per pixel and costs only the rows on screen, whatever the radius.
void Draw(TCanvas& canvas, const TCircleCommand& c) {
    const std::int64_t r = c.Radius;
    if (r == 0) {
        canvas.Pixel(c.X, c.Y, c.Color, c.Blend);
        return;
    }
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{c.Y} - r, canvas.Top());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{c.Y} + r, canvas.Bottom() - 1);
    for (std::int64_t row = top; row <= bottom; ++row) {
        const std::int64_t dy = row - c.Y;
        const std::int64_t outer = r * r + r - dy * dy;
        const std::int64_t inner = r * r - r + 1 - dy * dy;
        if (outer < 0) continue;
        const std::int64_t xo = ISqrt(outer);
        std::int64_t xi = inner <= 0 ? 0 : ISqrt(inner);
        if (xi * xi < inner) ++xi;
        if (xi > xo) continue;
        if (xi == 0) {
            canvas.Row(row, c.X - xo, c.X + xo + 1, c.Color, c.Blend);
        } else {
            canvas.Row(row, c.X - xo, c.X - xi + 1, c.Color, c.Blend);
            canvas.Row(row, c.X + xi, c.X + xo + 1, c.Color, c.Blend);
        }
    }
}

// The rows a command may change, [Top, Bottom) within the frame, and what drawing them costs
// about, for sharing the frame's rows out evenly between the threads.
struct TReach {
    int Top = 0;
    int Bottom = 0;
    double CostPerRow = 0;
};

TReach Held(std::int64_t top, std::int64_t bottom, std::int64_t left, std::int64_t right, double perPixel,
            int width, int height) {
    const auto t = static_cast<int>(std::clamp<std::int64_t>(top, 0, height));
    const auto b = static_cast<int>(std::clamp<std::int64_t>(bottom, 0, height));
    const auto l = std::clamp<std::int64_t>(left, 0, width);
    const auto r = std::clamp<std::int64_t>(right, 0, width);
    return {t, std::max(t, b), static_cast<double>(std::max<std::int64_t>(r - l, 0)) * perPixel};
}

// Sampled texels cost about twice a plain blend, bilinear ones about twice again.
double PixelCost(const TTexture& texture, bool bilinear) {
    return texture.Texels != nullptr ? (bilinear ? 4.0 : 2.0) : 1.0;
}

// Whether a rect's paint gives every pixel it covers a value that does not depend on the pixel
// under it: replaced, or blended by an alpha that is full everywhere (a sampled texel between
// opaque texels is opaque too, and a tint keeps the alpha unless the effect code is odd).
bool Hides(const TRectCommand& c, bool opaqueTexels) {
    if (c.Effect.Blend == TBlendKind::Replace) return true;
    const bool fullTint = !c.Effect.VertexAlpha || c.Color >> 24 == 0xFF;
    const bool fullSource = c.Texture.Texels != nullptr ? opaqueTexels && fullTint : c.Color >> 24 == 0xFF;
    return c.Effect.Blend == TBlendKind::Alpha && fullSource;
}

// Whether the rects in [from, to) together cover the whole frame: cut into slabs of rows at
// their edges, each slab's rows must be covered from left to right.
bool CoverFrame(const std::vector<const TRect*>& rects, int width, int height) {
    std::vector<int> edges{0, height};
    for (const TRect* r : rects) {
        edges.push_back(std::clamp(r->Top, 0, height));
        edges.push_back(std::clamp(r->Bottom, 0, height));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> runs;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        runs.clear();
        for (const TRect* r : rects)
            if (r->Top <= edges[k] && r->Bottom >= edges[k + 1]) runs.emplace_back(r->Left, r->Right);
        std::sort(runs.begin(), runs.end());
        int covered = 0;
        for (const auto& [left, right] : runs) {
            if (left > covered) break;
            covered = std::max(covered, right);
        }
        if (covered < width) return false;
    }
    return true;
}

TReach ReachOf(const TCommand& command, int width, int height) {
    constexpr double kOutline = 0.01; // lines and outlines: a few pixels a row
    if (const auto* c = std::get_if<TRectCommand>(&command))
        return Held(c->Rect.Top, c->Rect.Bottom, c->Rect.Left, c->Rect.Right,
                    PixelCost(c->Texture, c->Bilinear), width, height);
    if (const auto* c = std::get_if<TQuadCommand>(&command)) {
        std::int64_t minX = c->Points[0].X, maxX = minX, minY = c->Points[0].Y, maxY = minY;
        for (const TSnappedPoint& p : c->Points) {
            minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        }
        // Half the box: a turned quad covers about that much of it.
        return Held(minY / kSubpixel - 1, maxY / kSubpixel + 2, minX / kSubpixel - 1, maxX / kSubpixel + 2,
                    0.5 * PixelCost(c->Texture, c->Bilinear), width, height);
    }
    if (std::holds_alternative<TClearCommand>(command)) return Held(0, height, 0, width, 0.25, width, height);
    return Held(0, height, 0, width, kOutline, width, height);
}

} // namespace

// The calls recorded since the list was last drawn, and the threads that draw it. The frame is
// cut into bands of rows of about even estimated cost, a few for every thread, and each thread
// takes the next band not yet taken and draws every command that reaches it: a thread slowed by
// a heavy band or by the machine leaves more bands to the others.
class TDrawList {
public:
    explicit TDrawList(int height) : height_(height) {}
    ~TDrawList() { StopWorkers(); }

    std::vector<TCommand> Commands;

    // Keeps the content of `image` whose pattern texels start at `texels` until the list is drawn.
    void Hold(const TColor* texels, const TAGFImage& image);
    // Draws the list on up to `threads` threads: one for every `costPerThread` of its estimated
    // cost, and always at least one. With a sink, every row of the frame is handed to it once,
    // as soon as its band is drawn (all at once when the list is empty).
    void Draw(TFramebuffer& frame, int threads, double costPerThread, const TRowSink& sink = {});
    // Whether the list, drawn as it stands, needs the pixels already in the frame: all but a list
    // that starts with a clear.
    bool NeedsFrame() const;
    // Draws a list that needs no pixels of the frame for the sink alone: each thread draws its
    // bands in rows of its own, which stay in its core's cache from the first command to the
    // sink, and the frame, which gives the size, is left as it was. The list is then kept, to be
    // drawn again wherever its pixels are wanted. False, drawing nothing, without a sink or for a
    // list that needs the frame.
    bool DrawForSinkOnly(TFramebuffer& frame, int threads, double costPerThread, const TRowSink& sink);
    // The kept list drawn into `frame`, then let go; the list being recorded waits meanwhile.
    void DrawKept(TFramebuffer& frame, int threads, double costPerThread);
    void DropKept();

private:
    bool ClearHidden(int width) const;
    double EstimateRows(int width);
    void SplitRows(int threads, double total);
    void CacheBands(bool shortList);
    void DrawBand(int band, TDrawScratch& scratch);
    void DrawBands(int thread, std::uint32_t generation);
    void StartWorkers(int count);
    void SteerWorkers();
    void StopWorkers();
    void Work(int thread, std::uint32_t seen);
    void Drawn();

    // A ticket holds the generation of the list being drawn, the number of its bands and the
    // next band to take, so that a thread can never take a band of a list it was not woken for.
    static std::uint64_t Ticket(std::uint32_t generation, int bands, int next) {
        return std::uint64_t{generation} << 32 | static_cast<std::uint64_t>(bands) << 16 |
               static_cast<std::uint64_t>(next);
    }

    int height_;
    TFramebuffer* frame_ = nullptr;
    const TRowSink* sink_ = nullptr; // where the list being drawn hands its finished bands
    bool sinkOnly_ = false;          // the bands are drawn in the threads' own rows, not the frame's
    std::size_t first_ = 0;          // the commands drawn start here: 1 where the opening clear is hidden
    std::vector<int> edges_;         // band k is the rows [edges_[k], edges_[k + 1])
    std::vector<TReach> reach_;      // the rows each command may change
    std::vector<double> rowCost_;
    std::vector<TDrawScratch> scratch_; // one for each thread
    // The contents the commands draw from, each held once or a few times: a content is looked up
    // by its texels in a small table of those held, so a pattern drawn again and again costs no
    // second hold. A held content's texels cannot be another's, so a match is always its own.
    std::vector<std::shared_ptr<const void>> holds_;
    static constexpr std::size_t kHeldSlots = 256;
    std::array<const TColor*, kHeldSlots> held_{};
    // The list last drawn for the sink alone, with its holds.
    std::vector<TCommand> keptCommands_;
    std::vector<std::shared_ptr<const void>> keptHolds_;
    std::vector<std::thread> workers_;
    cpu_set_t cores_{};    // the cores the program may run on, read when the workers start
    int steeredFrom_ = -1; // the core the workers were last kept off, -1 for none
    std::atomic<std::uint32_t> generation_{0}; // moves on once for every list handed to the workers
    std::atomic<std::uint64_t> ticket_{0};
    std::atomic<int> bandsDone_{0};
    std::atomic<bool> stopping_{false};
};

// The bands' shares of the estimated cost: each takes this part of what is left for every
// thread, so that the first bands are long and the last ones, taken while the other threads
// finish theirs, are short; but none below the least share, which would cost more in set-up than
// it evens out.
constexpr double kShareOfTheRest = 0.5;
constexpr double kLeastShare = 1.0 / 16;
// The most bands a ticket holds.
constexpr int kMostBands = 0xFFFF;

// The rows each command reaches and the estimated cost of each row; gives the whole list's.
double TDrawList::EstimateRows(int width) {
    rowCost_.assign(static_cast<std::size_t>(height_) + 1, 0.0);
    reach_.resize(Commands.size());
    for (std::size_t i = first_; i < Commands.size(); ++i) {
        const TReach reach = ReachOf(Commands[i], width, height_);
        reach_[i] = reach;
        if (reach.Top >= reach.Bottom) continue;
        rowCost_[static_cast<std::size_t>(reach.Top)] += reach.CostPerRow;
        rowCost_[static_cast<std::size_t>(reach.Bottom)] -= reach.CostPerRow;
    }
    double total = 0;
    double running = 0;
    for (int y = 0; y < height_; ++y) {
        running += rowCost_[static_cast<std::size_t>(y)];
        rowCost_[static_cast<std::size_t>(y)] = running;
        total += running;
    }
    return total;
}

// The rows where the bands end, shared out by estimated cost as above.
void TDrawList::SplitRows(int threads, double total) {
    edges_.assign(1, 0);
    double done = 0;
    double goal = 0;
    int y = 0;
    while (y < height_ && static_cast<int>(edges_.size()) < kMostBands) {
        const double rest = total - goal;
        goal += std::max(rest * kShareOfTheRest / threads, total * kLeastShare / threads);
        while (y < height_ && done + rowCost_[static_cast<std::size_t>(y)] <= goal)
            done += rowCost_[static_cast<std::size_t>(y++)];
        if (goal >= total) y = height_;
        if (y > edges_.back()) edges_.push_back(y);
    }
    if (edges_.back() != height_) edges_.push_back(height_);
}

// A band draws only the commands that reach its rows: the others would change none of them.
void TDrawList::DrawBand(int band, TDrawScratch& scratch) {
    const int top = edges_[static_cast<std::size_t>(band)];
    const int bottom = edges_[static_cast<std::size_t>(band) + 1];
    if (top >= bottom) return;
    const auto width = static_cast<std::size_t>(frame_->Width);
    TColor* rows = frame_->Pixels.data() + static_cast<std::size_t>(top) * width;
    if (sinkOnly_) {
        scratch.Band.resize(static_cast<std::size_t>(bottom - top) * width);
        rows = scratch.Band.data();
    }
    TCanvas canvas(*frame_, scratch, top, bottom, rows);
    const bool whole = reach_.empty();
    for (std::size_t i = first_; i < Commands.size(); ++i) {
        if (!whole && (reach_[i].Bottom <= top || reach_[i].Top >= bottom)) continue;
        std::visit([&](const auto& c) { plat::Draw(canvas, c); }, Commands[i]);
    }
    if (sink_ != nullptr && *sink_) (*sink_)(rows, frame_->Width, top, bottom);
}

// Takes bands of the list of `generation` until none is left. A band's drawing is done before
// it counts as done, and the list is cleared only once every band is done.
void TDrawList::DrawBands(int thread, std::uint32_t generation) {
    std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
    for (;;) {
        const auto bands = static_cast<int>(ticket >> 16 & 0xFFFF);
        const auto next = static_cast<int>(ticket & 0xFFFF);
        if (ticket >> 32 != generation || next >= bands) return;
        if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            continue;
        DrawBand(next, scratch_[static_cast<std::size_t>(thread)]);
        if (bandsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == bands) bandsDone_.notify_one();
        ticket = ticket_.load(std::memory_order_acquire);
    }
}

// `seen` is the generation the worker was started at: it waits for the next list, never takes
// a list handed out before it was there.
void TDrawList::Work(int thread, std::uint32_t seen) {
    for (;;) {
        generation_.wait(seen, std::memory_order_acquire);
        seen = generation_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_acquire)) return;
        DrawBands(thread, seen);
    }
}

void TDrawList::StartWorkers(int count) {
    StopWorkers();
    stopping_.store(false);
    const std::uint32_t now = generation_.load();
    for (int thread = 1; thread <= count; ++thread)
        workers_.emplace_back([this, thread, now] { Work(thread, now); });
    CPU_ZERO(&cores_);
    if (sched_getaffinity(0, sizeof cores_, &cores_) != 0) CPU_ZERO(&cores_);
    steeredFrom_ = -1;
}

// A worker woken from the drawing thread is queued by the scheduler on that thread's own core,
// where it waits for the drawing thread's time slice to end (milliseconds) while another core
// stays idle: the two then draw one after the other. Keeping the woken workers off the calling
// thread's core sends them to another at once. Only when the calling thread has moved is the
// workers' set changed; with a single core allowed there is nowhere else to go.
void TDrawList::SteerWorkers() {
    const int here = sched_getcpu();
    if (here < 0 || here == steeredFrom_ || CPU_COUNT(&cores_) < 2) return;
    cpu_set_t others = cores_;
    CPU_CLR(here, &others);
    for (std::thread& worker : workers_)
        pthread_setaffinity_np(worker.native_handle(), sizeof others, &others);
    steeredFrom_ = here;
}

void TDrawList::StopWorkers() {
    if (workers_.empty()) return;
    stopping_.store(true, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

// A short list (a call outside a frame, a nearly empty frame) is drawn whole on the calling
// thread: handing it out would cost more than it draws.
constexpr std::size_t kShortList = 16;

// The rows of a band that one thread draws of a longer list: a band's pixels (320 KB) stay in the
// core's own cache through every command that reaches them, where the whole frame would go out to
// memory and back between one full-screen command and the next.
constexpr int kCacheBandRows = 100;

// The bands one thread draws the list in: the whole frame for a short list, else bands of
// kCacheBandRows, each drawing the commands EstimateRows found reaching it.
void TDrawList::CacheBands(bool shortList) {
    if (shortList) {
        edges_ = {0, height_};
        reach_.clear();
        return;
    }
    edges_.clear();
    for (int y = 0; y < height_; y += kCacheBandRows) edges_.push_back(y);
    edges_.push_back(height_);
}

// Sharing a list costs the wake-up of each thread and the wait for its last band: in the program
// in its window, on a frame as light as a walk on the first map's (about 2.7 million), a second
// thread cost more time and CPU than it saved. A list takes a thread for every `costPerThread` of its cost,
// so a light frame stays on the calling thread and a heavy one is shared; 0 or less shares every list.
int ThreadsFor(double total, int threads, double costPerThread) {
    if (costPerThread <= 0) return threads;
    return static_cast<int>(std::clamp(total / costPerThread, 1.0, static_cast<double>(threads)));
}

// A clear at the start of the list goes unseen where the rects drawn after it hide every pixel
// of the frame (the floor of a map larger than the view): a hiding rect sets each of its pixels
// whatever was under it, so neither the clear nor anything drawn between the two shows there,
// and the clear is not drawn. The commands drawn before a pixel's hiding rect are still drawn:
// what they leave is replaced all the same.
bool TDrawList::ClearHidden(int width) const {
    if (!std::holds_alternative<TClearCommand>(Commands.front())) return false;
    std::vector<const TRect*> hiding;
    for (std::size_t i = 1; i < Commands.size(); ++i) {
        const auto* rect = std::get_if<TRectCommand>(&Commands[i]);
        if (rect != nullptr && rect->Hides) hiding.push_back(&rect->Rect);
    }
    return !hiding.empty() && CoverFrame(hiding, width, height_);
}

void TDrawList::Hold(const TColor* texels, const TAGFImage& image) {
    // The high bits of a Fibonacci product: the low bits of a heap address are mostly alike.
    const std::size_t slot =
        static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(texels) * 0x9E3779B97F4A7C15u) >> 56) %
        kHeldSlots;
    if (held_[slot] == texels) return;
    held_[slot] = texels;
    holds_.push_back(image.Hold());
}

void TDrawList::Drawn() {
    sink_ = nullptr;
    if (sinkOnly_) {
        // Traded rather than moved: the list recorded next reuses the room of the one let go.
        Commands.swap(keptCommands_);
        holds_.swap(keptHolds_);
    }
    Commands.clear();
    holds_.clear();
    held_.fill(nullptr);
}

bool TDrawList::NeedsFrame() const {
    return Commands.empty() || !std::holds_alternative<TClearCommand>(Commands.front());
}

bool TDrawList::DrawForSinkOnly(TFramebuffer& frame, int threads, double costPerThread,
                                const TRowSink& sink) {
    if (!sink || NeedsFrame()) return false;
    sinkOnly_ = true;
    Draw(frame, threads, costPerThread, sink);
    sinkOnly_ = false;
    return true;
}

void TDrawList::DrawKept(TFramebuffer& frame, int threads, double costPerThread) {
    if (keptCommands_.empty()) return;
    const std::array<const TColor*, kHeldSlots> held = held_;
    Commands.swap(keptCommands_);
    holds_.swap(keptHolds_);
    Draw(frame, threads, costPerThread);
    Commands.swap(keptCommands_);
    holds_.swap(keptHolds_);
    held_ = held;
}

void TDrawList::DropKept() {
    keptCommands_.clear();
    keptHolds_.clear();
}

void TDrawList::Draw(TFramebuffer& frame, int threads, double costPerThread, const TRowSink& sink) {
    if (Commands.empty()) {
        if (sink) sink(frame.Pixels.data(), frame.Width, 0, frame.Height);
        return;
    }
    frame_ = &frame;
    sink_ = &sink;
    first_ = ClearHidden(frame.Width) ? 1 : 0;
    const int most = std::clamp(threads, 1, std::max(height_, 1));
    const bool shortList = Commands.size() < kShortList;
    const double total = shortList ? 0 : EstimateRows(frame.Width);
    const int used = shortList ? 1 : ThreadsFor(total, most, costPerThread);
    // Every worker has its scratch, woken for this list or not: a worker started with this list,
    // or not yet asleep after the last one, may take a band of it too.
    const auto scratchCount = static_cast<std::size_t>(used == 1 ? 1 : most);
    if (scratch_.size() < scratchCount) scratch_.resize(scratchCount);
    for (TDrawScratch& s : scratch_) {
        s.Texels.resize(static_cast<std::size_t>(WholeBlocks(frame.Width)));
        s.Colors.resize(static_cast<std::size_t>(frame.Width));
    }
    if (used == 1) {
        CacheBands(shortList);
        for (int band = 0; band + 1 < static_cast<int>(edges_.size()); ++band) DrawBand(band, scratch_[0]);
        Drawn();
        return;
    }
    if (workers_.size() != static_cast<std::size_t>(most - 1)) StartWorkers(most - 1);
    SplitRows(used, total);
    const auto bands = static_cast<int>(edges_.size()) - 1;
    bandsDone_.store(0, std::memory_order_relaxed);
    const std::uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
    ticket_.store(Ticket(generation, bands, 0), std::memory_order_release);
    generation_.store(generation, std::memory_order_release);
    SteerWorkers();
    // Only the workers this list wants are woken; the others sleep on through it.
    for (int woken = 1; woken < used; ++woken) generation_.notify_one();
    DrawBands(0, generation);
    for (int done = bandsDone_.load(std::memory_order_acquire); done != bands;
         done = bandsDone_.load(std::memory_order_acquire))
        bandsDone_.wait(done, std::memory_order_acquire);
    Drawn();
}

// One drawing thread for every core the program may run on (its affinity, which a launcher may
// have narrowed), up to four: the other cores stay with the audio and the display server.
static int DefaultDrawThreads() {
    constexpr int kMostDrawThreads = 4;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                           ? CPU_COUNT(&cores)
                           : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(usable, 1, kMostDrawThreads);
}

TPowerDraw::TPowerDraw()
    : DrawThreads(DefaultDrawThreads()), back_(MakeFrame()), front_(MakeFrame()),
      presented_(front_, back_,
                 [this](TFramebuffer& frame) { list_->DrawKept(frame, DrawThreads, DrawCostPerThread); }),
      list_(std::make_unique<TDrawList>(kFrameHeight)) {
    for (std::size_t i = 0; i < gammaRamp_.size(); ++i) gammaRamp_[i] = static_cast<std::uint8_t>(i);
}

TPowerDraw::~TPowerDraw() = default;

int TPowerDraw::Initialize() {
    return Backend().VideoAvailable() ? kOk : kErrorNoVideo;
}

int TPowerDraw::InitializeDevice() {
    if (Width <= 0 || Height <= 0) return kErrorBadMode;
    TWindowSettings settings;
    settings.Caption = Caption;
    settings.Width = Width;
    settings.Height = Height;
    settings.Windowed = Windowed;
    settings.VSync = VSync;
    if (Backend().OpenWindow(settings) != 0) return kErrorNoOutput;
    deviceOpen_ = true;
    return kOk;
}

void TPowerDraw::Finalize() {
    if (deviceOpen_) Backend().CloseWindow();
    deviceOpen_ = false;
}

std::string TPowerDraw::ErrorText(int code) {
    switch (code) {
    case kOk:
        return "No error";
    case kErrorNoOutput:
        return "The game window could not be opened";
    case kErrorBadMode:
        return "The screen size is not supported";
    case kErrorNoVideo:
        return "No display is available";
    default:
        return "Unknown video error " + std::to_string(code);
    }
}

std::uint32_t TPowerDraw::TextureFormat() const {
    return BitDepth == TBitDepth::bd32 ? kTexFormatA8R8G8B8 : kTexFormatA4R4G4B4;
}

// A frame that starts with a clear, presented through a backend that takes it band by band, is
// drawn for the backend alone: each band in rows of its own that stay in the core's cache, with
// no frame-sized buffer written or read on the way. The presented frame is then its kept list,
// drawn into the front or the back only where someone needs its pixels: a look at either, or a
// drawing that needs the back's pixels. Any other frame is drawn into the back buffer and stays
// there; the next one is drawn over it. TPresentedFrame keeps where the frame is and makes the
// front from it only when it is needed. A list drawn by the present itself makes the new
// presented frame, so the old one need not be kept.

// Calls inside a frame wait in the list until the frame ends or someone looks; outside one each
// is drawn at once, as if it were a frame of its own. A command is made in its place at the end
// of the list and filled there.
template <typename Command> Command& TPowerDraw::NewCommand() {
    return std::get<Command>(list_->Commands.emplace_back(std::in_place_type<Command>));
}

void TPowerDraw::CommandDone() {
    if (sceneDepth_ == 0) Flush();
}

template <typename Command> void TPowerDraw::Record(const Command& command) {
    NewCommand<Command>() = command;
    CommandDone();
}

// Drawing outside the present changes the back, which may hold the presented frame: the front
// takes it first. A list that starts with a clear needs none of the back's pixels: the front then
// trades buffers with the back where the back holds the presented frame, and a kept list stays
// kept for the front. Any other list is drawn over the presented frame.
void TPowerDraw::Flush() const {
    if (list_->Commands.empty()) return;
    presented_.BeforeDrawingIntoBack(list_->NeedsFrame());
    list_->Draw(back_, DrawThreads, DrawCostPerThread);
}

const TFramebuffer& TPowerDraw::BackBuffer() const {
    Flush();
    presented_.PayTheBack();
    return back_;
}

const TFramebuffer& TPowerDraw::FrontBuffer() const {
    presented_.IntoFront();
    return front_;
}

// The caller may change the back's pixels.
TFramebuffer& TPowerDraw::BackBuffer() {
    Flush();
    presented_.PayTheBack();
    presented_.IntoFront();
    return back_;
}

void TPowerDraw::Clear(TColor color) {
    Flush();
    // Held even outside a frame: the frame usually begins right after it, and its floor may
    // hide the whole clear.
    list_->Commands.push_back(TClearCommand{color});
}

void TPowerDraw::BeginScene() {
    if (sceneDepth_++ == 0) primitiveCount_ = 0;
}

// The frame's list is left for its present, which hands the backend each band as it is drawn;
// a look at the frame before then draws it, as ever.
void TPowerDraw::EndScene() {
    if (sceneDepth_ > 0) --sceneDepth_;
}

void TPowerDraw::Present() {
    const TRowSink sink = Backend().BeginPresent(back_.Width, back_.Height, gammaRamp_);
    if (list_->DrawForSinkOnly(back_, DrawThreads, DrawCostPerThread, sink)) {
        presented_.PresentedInKeptList();
    } else {
        if (list_->NeedsFrame()) presented_.PayTheBack();
        list_->Draw(back_, DrawThreads, DrawCostPerThread, sink);
        list_->DropKept();
        presented_.PresentedInBack();
    }
    // With a sink the backend has every row already, and does not read these pixels.
    Backend().Present(back_.Pixels.data(), back_.Width, back_.Height, gammaRamp_);
    ++presentCount_;
}

void TPowerDraw::RenderImage(const TAGFImage* image, const TRect& dest, int pattern, int effect) {
    RenderImageColor(image, dest, pattern, kWhite, effect);
}

// The command of an image over a rect; its planes are left to the drawing.
void TPowerDraw::RecordImageRect(const TAGFImage& image, const TRect& dest, int pattern, TColor color,
                                 int effect, bool cached) {
    const TPatternHulls* hulls = image.PatternHulls(pattern);
    auto& c = NewCommand<TRectCommand>();
    c.Rect = dest;
    // A sprite's spans are cut to what of it shows; a cached tile is sampled whole.
    c.Texture = {image.PatternTexels(pattern), image.PatternWidth(), image.PatternHeight(),
                 CutClearSpans && !cached ? hulls : nullptr};
    c.Color = color;
    c.Effect = DecodeEffect(effect);
    c.Bilinear = Antialias;
    c.Hides = Hides(c, hulls->Opaque);
    if (cached) {
        c.Cached = true;
        c.Revision = image.Revision();
    }
    list_->Hold(c.Texture.Texels, image);
    CommandDone();
}

void TPowerDraw::RenderImageColor(const TAGFImage* image, const TRect& dest, int pattern, TColor color,
                                  int effect) {
    if (image == nullptr || image->Empty()) return;
    ++primitiveCount_;
    if (RectEmpty(dest)) return;
    RecordImageRect(*image, dest, pattern, color, effect, false);
}

void TPowerDraw::RenderTile(const TAGFImage* image, const TRect& dest, int pattern, int effect) {
    if (image == nullptr || image->Empty()) return;
    ++primitiveCount_;
    if (RectEmpty(dest)) return;
    RecordImageRect(*image, dest, pattern, kWhite, effect, true);
}

void TPowerDraw::TextureMap(const TAGFImage* image, const TQuad& quad, const TColor4& colors, int pattern,
                            int effect) {
    if (image == nullptr || image->Empty()) return;
    ++primitiveCount_;
    std::array<TSnappedPoint, 4> points;
    if (!SnapQuad(quad, points)) return;
    auto& c = NewCommand<TQuadCommand>();
    c.Points = points;
    c.Effect = DecodeEffect(effect);
    c.Texture = {image->PatternTexels(pattern), image->PatternWidth(), image->PatternHeight(),
                 CutClearSpans ? image->PatternHulls(pattern) : nullptr};
    c.Bilinear = Antialias;
    c.Colors = colors;
    list_->Hold(c.Texture.Texels, *image);
    CommandDone();
}

void TPowerDraw::FillRect(const TRect& rect, TColor color, int effect) {
    ++primitiveCount_;
    if (RectEmpty(rect)) return;
    TRectCommand c;
    c.Rect = rect;
    c.Color = color;
    c.Effect = DecodeEffect(effect);
    c.Hides = Hides(c, false);
    Record(c);
}

void TPowerDraw::FillRect4(const TRect& rect, const TColor4& colors, int effect) {
    if (RectEmpty(rect)) {
        ++primitiveCount_;
        return;
    }
    FillQuad(RectQuad(rect), colors, effect);
}

void TPowerDraw::FillQuad(const TQuad& quad, const TColor4& colors, int effect) {
    ++primitiveCount_;
    TQuadCommand c;
    if (!SnapQuad(quad, c.Points)) return;
    c.Effect = DecodeEffect(effect);
    c.Colors = colors;
    Record(c);
}

void TPowerDraw::WireRect(const TRect& rect, TColor color, int effect) {
    WireRect4(rect, color, color, color, color, effect);
}

void TPowerDraw::WireRect4(const TRect& rect, TColor c1, TColor c2, TColor c3, TColor c4, int effect) {
    ++primitiveCount_;
    if (RectEmpty(rect)) return;
    Record(TWireCommand{rect, c1, c2, c3, c4, DecodeEffect(effect).Blend});
}

void TPowerDraw::Line(int x1, int y1, int x2, int y2, TColor color1, TColor color2, int effect) {
    ++primitiveCount_;
    Record(TLineCommand{x1, y1, x2, y2, color1, color2, DecodeEffect(effect).Blend});
}

void TPowerDraw::SmoothLine(double x1, double y1, double x2, double y2, TColor color) {
    ++primitiveCount_;
    Record(TSmoothLineCommand{x1, y1, x2, y2, color});
}

void TPowerDraw::PutPixel(int x, int y, TColor color, int effect) {
    ++primitiveCount_;
    Record(TPixelCommand{x, y, color, DecodeEffect(effect).Blend});
}

void TPowerDraw::Circle(int x, int y, int radius, TColor color, int effect) {
    ++primitiveCount_;
    if (radius < 0) return;
    Record(TCircleCommand{x, y, radius, color, DecodeEffect(effect).Blend});
}

// Brightness moves every level by brightness/100 of the full range; contrast scales the levels
// about the middle (1 keeps them). Every value is held to 0..255, so any integers are safe.
void TPowerDraw::SetGamma(int brightness, int contrast) {
    for (std::size_t i = 0; i < gammaRamp_.size(); ++i) {
        const double level = static_cast<double>(i) / 255.0;
        const double v = (level - 0.5) * contrast + 0.5 + brightness / 100.0;
        gammaRamp_[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    }
}

TQuad RotatedQuad(int w, int h, int px, int py, int cx, int cy, int angle256) {
    const int angle = ((angle256 % 256) + 256) % 256;
    // Quarter turns come out exact, so a turned pattern still maps texel for pixel.
    double c = 0;
    double s = 0;
    switch (angle) {
    case 0:
        c = 1;
        break;
    case 64:
        s = 1;
        break;
    case 128:
        c = -1;
        break;
    case 192:
        s = -1;
        break;
    default: {
        const double theta = 2.0 * 3.14159265358979323846 * angle / 256.0;
        c = std::cos(theta);
        s = std::sin(theta);
    }
    }
    const auto place = [&](double x, double y) {
        // With y downwards, this turn is clockwise on screen.
        return TPointF{cx + x * c - y * s, cy + x * s + y * c};
    };
    const double l = -static_cast<double>(px), t = -static_cast<double>(py);
    const double r = l + w, b = t + h;
    return {place(l, t), place(r, t), place(r, b), place(l, b)};
}

} // namespace plat
