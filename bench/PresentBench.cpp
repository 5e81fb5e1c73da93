// Presenting one 800×600 frame through the SDL backend's window framebuffer (the path taken
// where no GPU is present), to the X server named by DISPLAY, e.g. under Xvfb:
//   Xvfb :9 -screen 0 1024x768x24 & DISPLAY=:9 taskset -c 4,5 build/bench/PresentBench
// Without a display SDL's offscreen window takes the frame, and only the conversion into the
// window's pixels is measured. ZEN_PRESENT=accelerated measures the renderer's texture path
// instead (SDL_RENDER_DRIVER picks the renderer). The frame comes out of a drawing that has just gone through
// the caches, as in play.
#include "platform/backend/sdl/SdlBackend.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// More than the caches hold, walked a line at a time, so the frame is read from memory.
void EvictCaches(std::vector<char>& sweep) {
    for (std::size_t i = 0; i < sweep.size(); i += 64) ++sweep[i];
    benchmark::DoNotOptimize(sweep.data());
}

void BM_PresentToWindowFramebuffer(benchmark::State& state) {
    setenv("ZEN_PRESENT", "framebuffer", 0);
    plat::TSdlBackend backend;
    plat::TWindowSettings settings;
    settings.Caption = "PresentBench";
    if (!backend.Start() || backend.OpenWindow(settings) != 0) {
        state.SkipWithError("SDL opened no window");
        return;
    }
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth * kHeight));
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::array<std::uint8_t, 256> identity{};
    for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<std::uint8_t>(i);
    std::vector<char> sweep(32u << 20);
    for (auto _ : state) {
        state.PauseTiming();
        EvictCaches(sweep);
        state.ResumeTiming();
        backend.Present(frame.data(), kWidth, kHeight, identity);
    }
    backend.CloseWindow();
}
BENCHMARK(BM_PresentToWindowFramebuffer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
