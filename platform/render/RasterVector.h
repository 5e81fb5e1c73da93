// Hot pixel loops are compiled once per vector width and the widest the processor has is
// picked at load time, so a build for any x86-64 still blends eight or sixteen pixels a step
// where it can. Put ZEN_VECTOR_CLONES on the function holding the loop, and mark what it
// calls ZEN_INLINE so the loop body is compiled for each width too.
#pragma once

#define ZEN_VECTOR_CLONES [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#define ZEN_INLINE [[gnu::always_inline]] inline

#include <algorithm>

namespace plat {

// Loops run in blocks of a fixed count, which GCC turns into whole vectors on every width;
// a short row (a glyph, the tip of a turned sprite) would otherwise fall to a scalar tail.
inline constexpr int kVectorBlock = 16;

// Calls block(offset, out) for every kVectorBlock pixels of n; `out` is where those pixels go.
// The last, partial block is computed into a local row and only its n pixels copied out, so
// `block` may always work on a whole block.
template <typename T, typename BlockFn> ZEN_INLINE void ForEachBlock(T* out, int n, BlockFn block) {
    int i = 0;
    for (; i + kVectorBlock <= n; i += kVectorBlock) block(i, out + i);
    if (i == n) return;
    T tail[kVectorBlock]{};
    std::copy_n(out + i, n - i, tail);
    block(i, tail);
    std::copy_n(tail, n - i, out + i);
}

// The same for a loop that reads a source row beside the row it writes.
template <typename T, typename BlockFn>
ZEN_INLINE void ForEachBlock(T* out, const T* in, int n, BlockFn block) {
    int i = 0;
    for (; i + kVectorBlock <= n; i += kVectorBlock) block(out + i, in + i);
    if (i == n) return;
    T outTail[kVectorBlock]{};
    T inTail[kVectorBlock]{};
    std::copy_n(out + i, n - i, outTail);
    std::copy_n(in + i, n - i, inTail);
    block(outTail, inTail);
    std::copy_n(outTail, n - i, out + i);
}

} // namespace plat
