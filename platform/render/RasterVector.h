// Hot pixel loops are compiled once per vector width, and the width they run at is picked as
// the program runs: the widest the processor has, unless capped (ZEN_VECTOR_WIDTH, or
// CapKernels in the tests), so every width can be run and held against the plain one on a
// processor that has more. A loop the compiler widens is written as a lambda marked
// ZEN_INLINE_LAMBDA and handed to AtWidth; what it calls is marked ZEN_INLINE, so the whole loop
// body is compiled for each width too.
#pragma once

// The targets of the explicit kernels and of the loops compiled for each width.
#define ZEN_TARGET_AVX2 "avx2"
#if defined(__clang__)
// clang names the AVX-512 level after a processor of that level.
#define ZEN_TARGET_AVX512 "arch=skylake-avx512"
#else
#define ZEN_TARGET_AVX512 "arch=x86-64-v4"
#endif
#define ZEN_INLINE [[gnu::always_inline]] inline
// The same for a lambda, written after its parameter list: a lambda's body is a function of
// its own and would otherwise be compiled for the baseline only.
#define ZEN_INLINE_LAMBDA __attribute__((always_inline))

namespace plat {

// Loops run in blocks of a fixed count, which GCC turns into whole vectors on every width;
// a short row (a glyph, the tip of a turned sprite) would otherwise fall to a scalar tail.
inline constexpr int kVectorBlock = 16;

// Calls block(offset, count) over a row of n pixels: whole blocks of kVectorBlock (count is then
// the constant kVectorBlock), and a last, partial block. A block touches only its first
// `count` pixels (`if (k < count)` around each load and store), which processors with masked
// loads and stores do in whole vectors too.
template <typename BlockFn> ZEN_INLINE void ForEachBlock(int n, BlockFn block) {
    int i = 0;
    for (; i + kVectorBlock <= n; i += kVectorBlock) block(i, kVectorBlock);
    if (i < n) block(i, n - i);
}

// The vector widths of the kernels, narrowest first: plain (the baseline x86-64, no AVX), AVX2
// (eight pixels a vector) and AVX-512 (sixteen).
enum class TKernels { Baseline, Avx2, Avx512 };

// Whether the processor has the width.
bool KernelsAvailable(TKernels kernels);
// The width every routine that dispatches on the processor runs at: the widest the processor
// has, capped by the setting ZEN_VECTOR_WIDTH (plain, avx2 or avx512), read once.
TKernels ActiveKernels();
// Caps the width from now on at `widest` (the processor's own widest where it has less), in
// place of the setting.
void CapKernels(TKernels widest);
// "plain", "AVX2", "AVX-512".
const char* KernelsName(TKernels kernels);

template <typename LoopFn> [[gnu::target(ZEN_TARGET_AVX512)]] void RunAvx512(const LoopFn& loop) {
    loop();
}
template <typename LoopFn> [[gnu::target(ZEN_TARGET_AVX2)]] void RunAvx2(const LoopFn& loop) {
    loop();
}

// Runs `loop` (a ZEN_INLINE_LAMBDA) compiled for the width.
template <typename LoopFn> ZEN_INLINE void AtWidth(TKernels kernels, const LoopFn& loop) {
    switch (kernels) {
    case TKernels::Avx512:
        return RunAvx512(loop);
    case TKernels::Avx2:
        return RunAvx2(loop);
    case TKernels::Baseline:
        return loop();
    }
}

} // namespace plat
