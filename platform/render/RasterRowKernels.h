// The row kernels of the blends (RasterBlend.cpp), written once over the vector width in
// RasterRowKernels.cpp, which is compiled once for AVX2 and once for AVX-512: the same lines
// give the eight-pixel and the sixteen-pixel steps. A width's kernels run only where the
// processor has it. Each gives the pixels of BlendRows (or BlendRowsTinted, BlendRowsColor) at
// the plain width.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterBlend.h"

namespace plat {

namespace avx2 {
void AlphaRows(const TBlendRows& rows);
void MultiplyRows(const TBlendRows& rows);
// The colour-add (true) or the alpha blend of tinted sources.
void TintedRows(const TBlendRows& rows, bool colorAdd, TColor tint, bool alphaToo);
void ColorAlphaRows(const TBlendRows& rows, TColor color);
} // namespace avx2

namespace avx512 {
void AlphaRows(const TBlendRows& rows);
void MultiplyRows(const TBlendRows& rows);
void TintedRows(const TBlendRows& rows, bool colorAdd, TColor tint, bool alphaToo);
void ColorAlphaRows(const TBlendRows& rows, TColor color);
} // namespace avx512

} // namespace plat
