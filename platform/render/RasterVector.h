// Hot pixel loops are compiled once per vector width and the widest the processor has is
// picked at load time, so a build for any x86-64 still blends eight or sixteen pixels a step
// where it can. Put ZEN_VECTOR_CLONES on the function holding the loop, and mark what it
// calls ZEN_INLINE (or ZEN_INLINE_LAMBDA) so the loop body is compiled for each width too.
#pragma once

#ifdef ZEN_NO_VECTOR_CLONES // one build for the compiler's own target (checks each width alone)
#define ZEN_VECTOR_CLONES
#else
#define ZEN_VECTOR_CLONES [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#endif
#define ZEN_INLINE [[gnu::always_inline]] inline
// The same for a lambda, written after its parameter list: a lambda's body is a function of
// its own and would otherwise be compiled for the baseline only.
#define ZEN_INLINE_LAMBDA __attribute__((always_inline))

#include <algorithm>

namespace plat {

// Loops run in blocks of a fixed count, which GCC turns into whole vectors on every width;
// a short row (a glyph, the tip of a turned sprite) would otherwise fall to a scalar tail.
inline constexpr int kVectorBlock = 16;

// Copies count < kVectorBlock elements; a fixed-length loop that masked stores can do, where a
// library copy call would cost more than the few pixels it moves.
template <typename T> ZEN_INLINE void CopyShort(const T* from, int count, T* to) {
    for (int k = 0; k < kVectorBlock; ++k)
        if (k < count) to[k] = from[k];
}

// Calls block(offset, out) for every kVectorBlock pixels of n; `out` is where those pixels go.
// The last, partial block is computed into a local row and only its n pixels copied out, so
// `block` may always work on a whole block; it must write every pixel of the block.
template <typename T, typename BlockFn> ZEN_INLINE void ForEachBlock(T* out, int n, BlockFn block) {
    int i = 0;
    for (; i + kVectorBlock <= n; i += kVectorBlock) block(i, out + i);
    if (i == n) return;
    T tail[kVectorBlock]{};
    block(i, tail);
    CopyShort(tail, n - i, out + i);
}

// The same for a loop that changes its row in place: block(offset, pixels).
template <typename T, typename BlockFn> ZEN_INLINE void ForEachBlockInPlace(T* row, int n, BlockFn block) {
    int i = 0;
    for (; i + kVectorBlock <= n; i += kVectorBlock) block(i, row + i);
    if (i == n) return;
    T tail[kVectorBlock]{};
    CopyShort(row + i, n - i, tail);
    block(i, tail);
    CopyShort(tail, n - i, row + i);
}

// The same for a loop that reads a source row beside the row it writes.
template <typename T, typename BlockFn>
ZEN_INLINE void ForEachBlock(T* out, const T* in, int n, BlockFn block) {
    int i = 0;
    for (; i + kVectorBlock <= n; i += kVectorBlock) block(out + i, in + i);
    if (i == n) return;
    T outTail[kVectorBlock]{};
    T inTail[kVectorBlock]{};
    CopyShort(out + i, n - i, outTail);
    CopyShort(in + i, n - i, inTail);
    block(outTail, inTail);
    CopyShort(outTail, n - i, out + i);
}

} // namespace plat
