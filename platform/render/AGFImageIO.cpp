// Loading images from the archives and from bitmap files. The image record (type 1):
//   i32 pattern width, i32 pattern height, i32 pattern count,
//   then width × height × count texels of u32 0xAABBGGRR, pattern after pattern, rows top-down.
// Texels stay 32-bit whatever texture format is asked; drawing is always 32-bit here.
#include "platform/archive/ByteStream.h"
#include "platform/archive/VTDb.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Bitmap.h"

namespace plat {

namespace {

// Far beyond any image of the game, and small enough that the texel count cannot overflow.
constexpr std::int32_t kMaxPatternSide = 16384;

} // namespace

std::vector<std::uint8_t> EncodeImageRecord(const TAGFImage& image) {
    TByteWriter out;
    out.I32(image.PatternWidth());
    out.I32(image.PatternHeight());
    out.I32(image.PatternCount());
    for (const TColor texel : image.Texels()) out.U32(texel);
    return out.Take();
}

bool DecodeImageRecord(std::span<const std::uint8_t> bytes, TAGFImage& image) {
    image.Assign(0, 0, 0, {});
    TByteReader in(bytes);
    const std::int32_t width = in.I32();
    const std::int32_t height = in.I32();
    const std::int32_t count = in.I32();
    if (!in.Ok() || width <= 0 || height <= 0 || count <= 0) return false;
    if (width > kMaxPatternSide || height > kMaxPatternSide) return false;
    const std::size_t perPattern = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Checked before allocating, so a damaged count cannot ask for gigabytes.
    if (static_cast<std::size_t>(count) > in.Left() / 4 / perPattern) return false;
    const std::size_t total = perPattern * static_cast<std::size_t>(count);
    if (in.Left() != total * 4) return false;

    std::vector<TColor> texels(total);
    for (TColor& texel : texels) texel = in.U32();
    image.Assign(width, height, count, std::move(texels));
    return true;
}

int TAGFImage::LoadFromVTDb(const TVTDb& db, std::string_view key, std::uint32_t /*texFormat*/) {
    Assign(0, 0, 0, {});
    std::vector<std::uint8_t> bytes;
    if (!db.ReadRecord(key, bytes)) return kImageRecordMissing;
    return DecodeImageRecord(bytes, *this) ? 0 : kImageRecordDamaged;
}

// The bitmap is always one pattern of its full size: map pictures larger than the texture
// size the game asks for must still show whole.
int TAGFImage::LoadFromFile(const std::string& path, int /*patternWidth*/, int /*patternHeight*/,
                            int /*textureWidth*/, int /*textureHeight*/, std::uint32_t /*texFormat*/) {
    Assign(0, 0, 0, {});
    TBitmap bitmap;
    if (!LoadBitmapFile(path, bitmap)) return kImageFileUnreadable;
    Assign(bitmap.Width, bitmap.Height, 1, std::move(bitmap.Pixels));
    return Empty() ? kImageFileUnreadable : 0;
}

} // namespace plat
