// The renderer against SDL's own software renderer doing the same work, one pair per effect
// code and quad kind (BM_<case>/ours and BM_<case>/sdl), and one synthetic game frame.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/AGFImage.h"
#include "platform/render/FontFile.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "tests/support/DiscPattern.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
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
