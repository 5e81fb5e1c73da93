// A bitmap file's bytes, as the map pictures and quest item pictures are decoded.
#include "fuzz/FuzzSupport.h"
#include "platform/system/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::TBitmap bitmap;
    if (!plat::DecodeBitmap({data, size}, bitmap)) {
        if (!bitmap.Pixels.empty() || bitmap.Width != 0) zen::fuzz::Broken("a refused bitmap is empty");
        return 0;
    }
    if (bitmap.Pixels.size() !=
        static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height))
        zen::fuzz::Broken("a bitmap holds width x height texels");
    // Even at one bit a texel, the pixels of an uncompressed file must all be in it; run-length
    // codes stand for more, up to the decoder's bound.
    const bool runLength =
        size >= 34 && (data[30] == 1 || data[30] == 2) && data[31] == 0 && data[32] == 0 && data[33] == 0;
    const std::uint64_t most = runLength ? plat::kMaxRunLengthTexels : std::uint64_t{size} * 8;
    if (bitmap.Pixels.size() > most) zen::fuzz::Broken("no bitmap decodes to more texels than it may hold");
    for (const plat::TColor texel : bitmap.Pixels)
        if (texel >> 24 != 0xFF) zen::fuzz::Broken("a decoded bitmap is opaque");
    return 0;
}
