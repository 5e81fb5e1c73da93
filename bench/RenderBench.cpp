// The renderer against SDL's own software renderer doing the same work, one pair per effect
// code and quad kind (BM_<case>/ours and BM_<case>/sdl), the turned sprites' nearest-gather
// floor at the running vector width, and one synthetic game frame.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/AGFImage.h"
#include "platform/render/FontFile.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/render/RasterHull.h"
#include "platform/render/RasterPixel.h"
#include "platform/render/RasterPolygon.h"
#include "platform/render/RasterSampleKernels.h"
#include "platform/render/RasterSimd.h"
#include "platform/render/RasterVector.h"
#include "tests/support/DiscPattern.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace plat;

constexpr int kQuadsPerIteration = 16;

// How each effect code is asked of both renderers: our colour, and SDL's nearest blend mode
// with the colour and alpha modulation that gives the same (or the closest) result.
struct TEffectSetup {
    int Effect;
    TColor Color;
    SDL_BlendMode Mode;
    Uint8 R, G, B, A;
};

const TEffectSetup kEffects[] = {
    {0, 0xFFFFFFFF, SDL_BLENDMODE_NONE, 255, 255, 255, 255},
    {2, 0xFFFFFFFF, SDL_BLENDMODE_ADD, 255, 255, 255, 255},
    {4, 0x0FFFFFFF, SDL_BLENDMODE_BLEND, 255, 255, 255, 255},
    {5, 0x80FFFFFF, SDL_BLENDMODE_BLEND, 255, 255, 255, 128},
    {10, 0xFF40A0FF, SDL_BLENDMODE_ADD, 255, 160, 64, 255},
    {16, 0xFFFFFFFF, SDL_BLENDMODE_MOD, 255, 255, 255, 255},
    // Darkening by alpha: SDL blends black at that alpha, which is the same sum.
    {37, 0x80FFFFFF, SDL_BLENDMODE_BLEND, 0, 0, 0, 128},
};

enum class TShape { Axis, Rotated };

struct TCase {
    const char* Name;
    TShape Shape;
    int Size;
};

const TCase kCases[] = {
    {"Quad32", TShape::Axis, 32}, {"Quad128", TShape::Axis, 128}, {"Rotated64", TShape::Rotated, 64}};

// The quads of one iteration: a 4×4 grid over the screen, each turned by its own angle.
int QuadX(int i) {
    return 40 + (i % 4) * 180;
}
int QuadY(int i) {
    return 30 + (i / 4) * 140;
}
int QuadAngle256(int i) {
    return 5 + i * 13;
}

void SetItems(benchmark::State& state, int size) {
    state.SetItemsProcessed(state.iterations() * kQuadsPerIteration * size * size);
}

void Ours(benchmark::State& state, TCase c, TEffectSetup e, bool bilinear) {
    TPowerDraw draw;
    draw.Antialias = bilinear;
    draw.Clear(0x00405060);
    const TAGFImage image = zentest::DiscImage(c.Size);
    for (auto _ : state) {
        for (int i = 0; i < kQuadsPerIteration; ++i) {
            if (c.Shape == TShape::Axis)
                draw.RenderImageColor(&image, Bounds(QuadX(i), QuadY(i), c.Size, c.Size), 0, e.Color,
                                      e.Effect);
            else
                draw.TextureMap(&image,
                                RotatedQuad(c.Size, c.Size, c.Size / 2, c.Size / 2, QuadX(i) + c.Size / 2,
                                            QuadY(i) + c.Size / 2, QuadAngle256(i)),
                                Color4(e.Color), 0, e.Effect);
        }
        benchmark::DoNotOptimize(draw.BackBuffer().Pixels.data());
        benchmark::ClobberMemory();
    }
    SetItems(state, c.Size);
}

struct TSdlTarget {
    SDL_Surface* Surface = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    ~TSdlTarget() {
        if (Texture) SDL_DestroyTexture(Texture);
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Surface) SDL_FreeSurface(Surface);
    }
};

// SDL's texture gets the texels in the surface's own ARGB order, so its blitters take their
// fastest path with no channel swizzle.
std::vector<Uint32> ToArgb(const std::vector<TColor>& texels) {
    std::vector<Uint32> argb;
    for (const TColor t : texels)
        argb.push_back(static_cast<Uint32>(AlphaOf(t)) << 24 | static_cast<Uint32>(RedOf(t)) << 16 |
                       static_cast<Uint32>(GreenOf(t)) << 8 | BlueOf(t));
    return argb;
}

void Sdl(benchmark::State& state, TCase c, TEffectSetup e) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    TSdlTarget t;
    t.Surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    t.Renderer = t.Surface ? SDL_CreateSoftwareRenderer(t.Surface) : nullptr;
    t.Texture = t.Renderer ? SDL_CreateTexture(t.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               c.Size, c.Size)
                           : nullptr;
    if (t.Texture == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<Uint32> texels = ToArgb(zentest::DiscTexels(c.Size));
    SDL_UpdateTexture(t.Texture, nullptr, texels.data(), c.Size * 4);
    SDL_SetTextureBlendMode(t.Texture, e.Mode);
    SDL_SetTextureColorMod(t.Texture, e.R, e.G, e.B);
    SDL_SetTextureAlphaMod(t.Texture, e.A);
    SDL_SetRenderDrawColor(t.Renderer, 0x60, 0x50, 0x40, 255);
    SDL_RenderClear(t.Renderer);
    SDL_RenderFlush(t.Renderer);
    for (auto _ : state) {
        for (int i = 0; i < kQuadsPerIteration; ++i) {
            const SDL_Rect dst{QuadX(i), QuadY(i), c.Size, c.Size};
            if (c.Shape == TShape::Axis)
                SDL_RenderCopy(t.Renderer, t.Texture, nullptr, &dst);
            else
                SDL_RenderCopyEx(t.Renderer, t.Texture, nullptr, &dst, QuadAngle256(i) * 360.0 / 256.0,
                                 nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(t.Renderer);
        benchmark::DoNotOptimize(t.Surface->pixels);
        benchmark::ClobberMemory();
    }
    SetItems(state, c.Size);
}

// ---- the turned quads' nearest-gather floor ----
// The least a turned quad drawn by nearest sampling can cost at a vector width: the same spans
// the canvas draws (each row cut to what of the pattern may show), each pixel's texel index and
// its gather at that width, and nothing else: no blend, no load or store of the frame. The
// renderer's own time over this one's is what the blend and the set-up of its spans cost.

// One span's samples: n pixels from (X, Y) on, the first at (U, V) in 16.16 texel units.
struct TGatherSpan {
    int X, Y;
    std::int64_t U, V;
    int N;
    bool Inside; // every sample lies in the pattern, so no index needs holding to it
};

// The spans of one polygon, which all step alike.
struct TGatherPolygon {
    std::int64_t DU = 0, DV = 0;
    std::vector<TGatherSpan> Spans;
};

struct TGatherSpans {
    TTexture Texture;
    std::vector<TGatherPolygon> Polygons;
};

// The rows of one polygon of the quad, walked and cut as the canvas walks and cuts them.
void CollectRows(const TConvexPolygon& polygon, const TPlane& u, const TPlane& v, const THullCut& cut,
                 const TTexture& t, TGatherPolygon& out) {
    constexpr int kRows = 64;
    int first = 0;
    int last = -1;
    polygon.Rows(600, first, last);
    if (first > last) return;
    TConvexPolygon::TRowWalker walker(polygon, first, 800);
    for (int y = first; y <= last; y += kRows) {
        const int count = std::min(kRows, last - y + 1);
        std::int32_t x0[kRows], n[kRows], from[kRows], shown[kRows];
        std::int64_t us[kRows], vs[kRows];
        walker.Walk(count, x0, n);
        RowStarts(u, v, y, count, x0, us, vs);
        cut.Cut(count, us, vs, n, from, shown);
        for (int r = 0; r < count; ++r) {
            if (shown[r] <= 0) continue;
            const std::int64_t su = us[r] + out.DU * from[r];
            const std::int64_t sv = vs[r] + out.DV * from[r];
            const bool inside =
                SamplesInside(su, out.DU, shown[r], t.Width) && SamplesInside(sv, out.DV, shown[r], t.Height);
            out.Spans.push_back({x0[r] + from[r], y + r, su, sv, shown[r], inside});
        }
    }
}

// The spans of a quad with the pattern's corners on its corners in order, as the renderer cuts
// it: one polygon when convex and a parallelogram once snapped, else the triangles 0 1 2 and 0 2 3.
void CollectQuad(const TQuad& quad, const TPatternHulls& hulls, TGatherSpans& out) {
    std::array<TSnappedPoint, 4> p;
    for (std::size_t i = 0; i < 4; ++i)
        if (!SnapPoint(quad[i], p[i])) return;
    const double w = out.Texture.Width;
    const double h = out.Texture.Height;
    const std::array<double, 4> us{0, w, w, 0};
    const std::array<double, 4> vs{0, 0, h, h};
    const auto polygon = [&](std::array<std::size_t, 3> idx, const TConvexPolygon& shape) {
        const std::array<TSnappedPoint, 3> tri{p[idx[0]], p[idx[1]], p[idx[2]]};
        const TPlane u = PlaneThrough(tri, us[idx[0]], us[idx[1]], us[idx[2]]);
        const TPlane v = PlaneThrough(tri, vs[idx[0]], vs[idx[1]], vs[idx[2]]);
        TGatherPolygon& spans = out.Polygons.emplace_back();
        spans.DU = ToFixed(u.DX);
        spans.DV = ToFixed(v.DX);
        const THullCut cut(*HullFor(hulls, TBlendKind::Alpha), out.Texture.Width, out.Texture.Height,
                           spans.DU, spans.DV);
        CollectRows(shape, u, v, cut, out.Texture, spans);
    };
    const bool parallelogram = p[0].X + p[2].X == p[1].X + p[3].X && p[0].Y + p[2].Y == p[1].Y + p[3].Y;
    if (IsConvexQuad(p) && parallelogram) return polygon({0, 1, 3}, TConvexPolygon(p.data(), 4));
    for (const std::array<std::size_t, 3> idx : {std::array<std::size_t, 3>{0, 1, 2}, {0, 2, 3}}) {
        const std::array<TSnappedPoint, 3> tri{p[idx[0]], p[idx[1]], p[idx[2]]};
        polygon(idx, TConvexPolygon(tri.data(), 3));
    }
}

// One texel index a lane: held to the pattern unless the span lies inside it.
template <bool Hold> std::int32_t TexelIndex(std::int32_t u, std::int32_t v, const TTexture& t) {
    std::int32_t x = u >> 16;
    std::int32_t y = v >> 16;
    if constexpr (Hold) {
        x = std::clamp(x, 0, t.Width - 1);
        y = std::clamp(y, 0, t.Height - 1);
    }
    return y * t.Width + x;
}

std::uint32_t GatherPlain(const TTexture& t, const TGatherPolygon& s) {
    std::uint32_t sum = 0;
    for (const TGatherSpan& span : s.Spans)
        for (int i = 0; i < span.N; ++i) {
            const auto u = static_cast<std::int32_t>(span.U + s.DU * i);
            const auto v = static_cast<std::int32_t>(span.V + s.DV * i);
            sum ^= t.Texels[span.Inside ? TexelIndex<false>(u, v, t) : TexelIndex<true>(u, v, t)];
        }
    return sum;
}

[[gnu::target("avx2")]] __m256i Index8(__m256i u, __m256i v, bool hold, const TTexture& t) {
    __m256i x = _mm256_srai_epi32(u, 16);
    __m256i y = _mm256_srai_epi32(v, 16);
    if (hold) {
        const __m256i zero = _mm256_setzero_si256();
        x = _mm256_min_epi32(_mm256_max_epi32(x, zero), _mm256_set1_epi32(t.Width - 1));
        y = _mm256_min_epi32(_mm256_max_epi32(y, zero), _mm256_set1_epi32(t.Height - 1));
    }
    return _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(t.Width)), x);
}

// Eight lanes a step; the lanes past the span's end are masked off, as the renderer's are.
[[gnu::target("avx2")]] std::uint32_t GatherAvx2(const TTexture& t, const TGatherPolygon& s) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const auto* texels = reinterpret_cast<const int*>(t.Texels);
    const __m256i laneU = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(s.DU)), lanes);
    const __m256i laneV = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(s.DV)), lanes);
    const __m256i stepU = _mm256_set1_epi32(static_cast<std::int32_t>(s.DU * 8));
    const __m256i stepV = _mm256_set1_epi32(static_cast<std::int32_t>(s.DV * 8));
    __m256i sum = _mm256_setzero_si256();
    for (const TGatherSpan& span : s.Spans) {
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(span.U)), laneU);
        __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(span.V)), laneV);
        for (int offset = 0; offset < span.N; offset += 8) {
            const __m256i index = Index8(u, v, !span.Inside, t);
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(span.N - offset), lanes);
            sum = _mm256_xor_si256(
                sum, _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), texels, index, mask, 4));
            u = _mm256_add_epi32(u, stepU);
            v = _mm256_add_epi32(v, stepV);
        }
    }
    const __m128i half = _mm_xor_si128(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(half) ^ _mm_extract_epi32(half, 1) ^
                                      _mm_extract_epi32(half, 2) ^ _mm_extract_epi32(half, 3));
}

[[gnu::target(ZEN_TARGET_AVX512)]] __m512i Index16(__m512i u, __m512i v, bool hold, const TTexture& t) {
    __m512i x = _mm512_srai_epi32(u, 16);
    __m512i y = _mm512_srai_epi32(v, 16);
    if (hold) {
        const __m512i zero = _mm512_setzero_si512();
        x = _mm512_min_epi32(_mm512_max_epi32(x, zero), _mm512_set1_epi32(t.Width - 1));
        y = _mm512_min_epi32(_mm512_max_epi32(y, zero), _mm512_set1_epi32(t.Height - 1));
    }
    return _mm512_add_epi32(_mm512_mullo_epi32(y, _mm512_set1_epi32(t.Width)), x);
}

// Sixteen lanes a step, the lanes past the span's end masked off.
[[gnu::target(ZEN_TARGET_AVX512)]] std::uint32_t GatherAvx512(const TTexture& t, const TGatherPolygon& s) {
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i laneU = _mm512_mullo_epi32(_mm512_set1_epi32(static_cast<std::int32_t>(s.DU)), lanes);
    const __m512i laneV = _mm512_mullo_epi32(_mm512_set1_epi32(static_cast<std::int32_t>(s.DV)), lanes);
    const __m512i stepU = _mm512_set1_epi32(static_cast<std::int32_t>(s.DU * 16));
    const __m512i stepV = _mm512_set1_epi32(static_cast<std::int32_t>(s.DV * 16));
    __m512i sum = _mm512_setzero_si512();
    for (const TGatherSpan& span : s.Spans) {
        __m512i u = _mm512_add_epi32(_mm512_set1_epi32(static_cast<std::int32_t>(span.U)), laneU);
        __m512i v = _mm512_add_epi32(_mm512_set1_epi32(static_cast<std::int32_t>(span.V)), laneV);
        for (int offset = 0; offset < span.N; offset += 16) {
            const __m512i index = Index16(u, v, !span.Inside, t);
            const int left = span.N - offset;
            const auto mask = static_cast<__mmask16>(left >= 16 ? 0xFFFF : (1u << left) - 1);
            sum = _mm512_xor_si512(
                sum, _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), mask, index, t.Texels, 4));
            u = _mm512_add_epi32(u, stepU);
            v = _mm512_add_epi32(v, stepV);
        }
    }
    alignas(64) std::uint32_t lanesOut[16];
    _mm512_store_si512(lanesOut, sum);
    std::uint32_t all = 0;
    for (const std::uint32_t lane : lanesOut) all ^= lane;
    return all;
}

std::uint32_t GatherAtWidth(const TTexture& t, const TGatherPolygon& s) {
    switch (ActiveKernels()) {
    case TKernels::Avx512:
        return GatherAvx512(t, s);
    case TKernels::Avx2:
        return GatherAvx2(t, s);
    case TKernels::Baseline:
        return GatherPlain(t, s);
    }
    return 0;
}

std::uint32_t GatherAll(const TGatherSpans& s) {
    std::uint32_t sum = 0;
    for (const TGatherPolygon& polygon : s.Polygons) sum ^= GatherAtWidth(s.Texture, polygon);
    return sum;
}

// The spans' nearest samples blended as the renderer blends them, over the frame it starts from.
std::vector<TColor> DrawnBySpans(const TGatherSpans& s, TColor background) {
    std::vector<TColor> frame(800 * 600, background);
    const TTexture& t = s.Texture;
    for (const TGatherPolygon& polygon : s.Polygons)
        for (const TGatherSpan& span : polygon.Spans)
            for (int i = 0; i < span.N; ++i) {
                const auto u = static_cast<std::int32_t>(span.U + polygon.DU * i);
                const auto v = static_cast<std::int32_t>(span.V + polygon.DV * i);
                TColor& pixel = frame[static_cast<std::size_t>(span.Y * 800 + span.X + i)];
                pixel = AlphaPixel(t.Texels[TexelIndex<true>(u, v, t)], pixel);
            }
    return frame;
}

// The case's quads as the renderer's turned-quad pair draws them; the counter "pixels" is the
// number of samples a pass gathers. The spans are first held against the renderer's own frame:
// blended as it blends, they must give its every pixel.
void NearestGatherFloor(benchmark::State& state, TCase c) {
    const TAGFImage image = zentest::DiscImage(c.Size);
    TGatherSpans spans;
    spans.Texture = {image.PatternTexels(0), image.PatternWidth(), image.PatternHeight(), nullptr};
    for (int i = 0; i < kQuadsPerIteration; ++i)
        CollectQuad(RotatedQuad(c.Size, c.Size, c.Size / 2, c.Size / 2, QuadX(i) + c.Size / 2,
                                QuadY(i) + c.Size / 2, QuadAngle256(i)),
                    *image.PatternHulls(0), spans);
    TPowerDraw draw;
    draw.Antialias = false;
    draw.Clear(0x00405060);
    for (int i = 0; i < kQuadsPerIteration; ++i)
        draw.TextureMap(&image,
                        RotatedQuad(c.Size, c.Size, c.Size / 2, c.Size / 2, QuadX(i) + c.Size / 2,
                                    QuadY(i) + c.Size / 2, QuadAngle256(i)),
                        Color4(0x0FFFFFFF), 0, 4);
    if (DrawnBySpans(spans, 0xFF405060) != draw.BackBuffer().Pixels) {
        state.SkipWithError("the spans do not give the renderer's pixels");
        return;
    }
    std::int64_t pixels = 0;
    for (const TGatherPolygon& polygon : spans.Polygons)
        for (const TGatherSpan& s : polygon.Spans) pixels += s.N;
    for (auto _ : state) benchmark::DoNotOptimize(GatherAll(spans));
    state.counters["polygons"] = static_cast<double>(spans.Polygons.size());
    state.counters["pixels"] = static_cast<double>(pixels);
    state.SetLabel(KernelsName(ActiveKernels()));
    SetItems(state, c.Size);
}

// ---- the synthetic game frame ----

struct TFrameScene {
    TAGFImage Tile = zentest::DiscImage(64);
    TAGFImage Sprite = zentest::DiscImage(64);
    TAGFImage Light = zentest::DiscImage(128);
    TPowerFont Font;
    bool FontLoaded = false;
    TAGFImage Glyph;
    struct TSprite {
        int X, Y, Angle;
    };
    std::vector<TSprite> Sprites;
    std::vector<TSprite> Lights;
};

// A font of 7×12 block glyphs, written to a file and read back by the font loader.
bool LoadBenchFont(TFrameScene& scene, TPowerDraw& draw) {
    TFontFile file;
    file.LineHeight = 12;
    for (int code = 32; code < 256; ++code) {
        TFontGlyph& g = file.Glyphs[static_cast<std::size_t>(code)];
        g.Advance = 8;
        g.Width = 7;
        g.Height = 12;
        for (int i = 0; i < 7 * 12; ++i)
            g.Alpha.push_back(static_cast<std::uint8_t>((i * 37 + code) % 3 ? 255 : 0));
    }
    const std::string path = "/tmp/zentharo-render-bench.fnt";
    scene.Font.PowerDraw = &draw;
    const bool ok = SaveFontFile(path, file) && scene.Font.LoadFromFile(path, draw.TextureFormat()) == 0;
    std::remove(path.c_str());
    return ok;
}

void DrawFloor(TPowerDraw& draw, const TAGFImage& tile, int originX, int originY) {
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 50; ++col) {
            const TRect box = Bounds(originX + col * 64, originY + row * 64, 64, 64);
            const bool onScreen = box.Left < 800 && box.Right > 0 && box.Top < 600 && box.Bottom > 0;
            if (onScreen) draw.RenderImage(&tile, box, 0, 4);
        }
}

void DrawText(TPowerDraw& draw, TFrameScene& scene) {
    static const std::string line = "Gold 1250  Level 14  Experience 83412/90000  Ammo 30/120";
    for (int i = 0; i < 40; ++i) {
        const int y = 5 + i * 14;
        if (scene.FontLoaded) {
            scene.Font.TextOut(line, 10, y, 0xFFE0E0E0);
            continue;
        }
        for (std::size_t k = 0; k < line.size(); ++k)
            draw.RenderImageColor(&scene.Glyph, Bounds(10 + static_cast<int>(k) * 8, y, 7, 12), 0, 0xFFE0E0E0,
                                  4);
    }
}

// The parts of the frame, in drawing order; BM_FullFrame draws them all, BM_FramePart_<name>
// one at a time, so a slow part can be found.
enum TFramePart { kFloor = 1, kSprites = 2, kLights = 4, kOverlays = 8, kText = 16, kAllParts = 31 };

void DrawFrame(TPowerDraw& draw, TFrameScene& scene, int parts) {
    draw.Clear(0);
    draw.BeginScene();
    if (parts & kFloor) DrawFloor(draw, scene.Tile, -1234, -1010);
    if (parts & kSprites)
        for (const auto& s : scene.Sprites)
            draw.TextureMap(&scene.Sprite, RotatedQuad(64, 64, 32, 32, s.X, s.Y, s.Angle), Color4(0x0FFFFFFF),
                            0, 4);
    if (parts & kLights)
        for (const auto& l : scene.Lights)
            draw.RenderImageColor(&scene.Light, Bounds(l.X, l.Y, 128, 128), 0, 0xFF60A0FF, 10);
    if (parts & kOverlays) {
        draw.FillQuad({{{0, 0}, {800, 0}, {800, 600}, {0, 600}}}, Color4(0x6F8C8C8C), 4); // fog
        draw.FillQuad({{{0, 0}, {800, 0}, {800, 600}, {0, 600}}}, Color4(0x78000000), 4); // darkness
    }
    if (parts & kText) DrawText(draw, scene);
    draw.EndScene();
    draw.Present();
}

void FrameBench(benchmark::State& state, int parts) {
    THeadlessBackend headless;
    SetBackend(&headless);
    TPowerDraw draw;
    draw.Antialias = state.range(0) != 0;
    draw.DrawThreads = static_cast<int>(state.range(1));
    TFrameScene scene;
    scene.FontLoaded = LoadBenchFont(scene, draw);
    scene.Glyph.Assign(7, 12, 1, std::vector<TColor>(7 * 12, 0xFFFFFFFF));
    std::mt19937 random(1234);
    for (int i = 0; i < 300; ++i)
        scene.Sprites.push_back({static_cast<int>(random() % 800), static_cast<int>(random() % 600),
                                 static_cast<int>(random() % 256)});
    for (int i = 0; i < 60; ++i)
        scene.Lights.push_back(
            {static_cast<int>(random() % 800) - 64, static_cast<int>(random() % 600) - 64, 0});
    for (auto _ : state) DrawFrame(draw, scene, parts);
    state.counters["font"] = scene.FontLoaded ? 1 : 0;
    SetBackend(nullptr);
}

// The first map's floor while the dynamic camera holds the zoom at 0.824: 128-texel tiles with
// their 2-pixel overlap, drawn 107 pixels wide, through the general sampler or the tile cache.
void ZoomedFloor(benchmark::State& state, bool cached) {
    TPowerDraw draw;
    draw.Antialias = true;
    std::vector<TColor> texels;
    for (int i = 0; i < 128 * 128; ++i) texels.push_back(static_cast<TColor>(i * 2654435761u) | 0xFF000000u);
    TAGFImage tile;
    tile.Assign(128, 128, 1, std::move(texels));
    constexpr int kDrawn = 107;
    for (auto _ : state) {
        for (int top = -40; top < 600; top += kDrawn - 2)
            for (int left = -60; left < 800; left += kDrawn - 2) {
                const TRect box{left, top, left + kDrawn, top + kDrawn};
                if (cached)
                    draw.RenderTile(&tile, box, 0, 4);
                else
                    draw.RenderImage(&tile, box, 0, 4);
            }
        benchmark::DoNotOptimize(draw.BackBuffer().Pixels.data());
        benchmark::ClobberMemory();
    }
}

void RegisterAll() {
    benchmark::RegisterBenchmark("BM_ZoomedFloor/sampled", ZoomedFloor, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ZoomedFloor/cached", ZoomedFloor, true)->Unit(benchmark::kMillisecond);
    for (const TCase& c : kCases)
        for (const TEffectSetup& e : kEffects) {
            const std::string name = std::string("BM_") + c.Name + "_E" + std::to_string(e.Effect);
            benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours, c, e, false);
            benchmark::RegisterBenchmark((name + "/sdl").c_str(), Sdl, c, e);
            if (c.Shape == TShape::Rotated)
                benchmark::RegisterBenchmark((name + "/ours_bilinear").c_str(), Ours, c, e, true);
            if (c.Shape == TShape::Rotated && e.Effect == 4)
                benchmark::RegisterBenchmark((name + "/nearest_gather_floor").c_str(), NearestGatherFloor, c);
        }
    const auto frame = [](const std::string& name, int parts) {
        benchmark::RegisterBenchmark(name.c_str(), FrameBench, parts)
            ->ArgsProduct({{1, 0}, {1, 2}})
            ->ArgNames({"antialias", "threads"})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    frame("BM_FullFrame", kAllParts);
    frame("BM_FramePart_ClearPresent", 0);
    frame("BM_FramePart_Floor", kFloor);
    frame("BM_FramePart_Sprites", kSprites);
    frame("BM_FramePart_Lights", kLights);
    frame("BM_FramePart_Overlays", kOverlays);
    frame("BM_FramePart_Text", kText);
}

} // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
