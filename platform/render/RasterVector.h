// Hot pixel loops are compiled once per vector width and the widest the processor has is
// picked at load time, so a build for any x86-64 still blends eight or sixteen pixels a step
// where it can. Put ZEN_VECTOR_CLONES on the function holding the loop, and mark what it
// calls ZEN_INLINE (or ZEN_INLINE_LAMBDA) so the loop body is compiled for each width too.
#pragma once

#ifdef ZEN_NO_VECTOR_CLONES // one build for the compiler's own target (checks each width alone)
#define ZEN_VECTOR_CLONES
#else
#if defined(__clang__)
// clang names the AVX-512 level after a processor of that level.
#define ZEN_VECTOR_CLONES [[gnu::target_clones("arch=skylake-avx512", "avx2", "default")]]
#else
#define ZEN_VECTOR_CLONES [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#endif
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

// The explicit kernels of the hottest loops (sampling, alpha blending), one set per vector width;
// the widest the processor has is picked at load time. Each set can also be called by name, so
// tests hold every set against the baseline on any machine that has it.
enum class TKernels { Baseline, Avx2, Avx512 };

inline bool KernelsAvailable(TKernels kernels) {
    switch (kernels) {
    case TKernels::Avx2:
        return __builtin_cpu_supports("avx2");
    case TKernels::Avx512:
        // The level's own name is GCC's alone; its AVX-512 features are known to every compiler.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512vl");
    default:
        return true;
    }
}

} // namespace plat
