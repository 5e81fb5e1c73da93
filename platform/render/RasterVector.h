// Hot pixel loops are compiled once per vector width and the widest the processor has is
// picked at load time, so a build for any x86-64 still blends eight or sixteen pixels a step
// where it can. Put ZEN_VECTOR_CLONES on the function holding the loop, and mark what it
// calls ZEN_INLINE so the loop body is compiled for each width too.
#pragma once

#define ZEN_VECTOR_CLONES [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#define ZEN_INLINE [[gnu::always_inline]] inline
