#include "platform/system/Bitmap.h"

#include "platform/system/Files.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace plat {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;
// Far beyond any picture of the game; keeps every size computation inside 64 bits.
constexpr std::int64_t kMaxSide = 32768;

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// One colour channel under a bit-field mask, widened or narrowed to 8 bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;

    explicit TChannel(std::uint32_t mask) : Mask(mask) {
        if (mask == 0) return;
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    std::uint8_t Of(std::uint32_t pixel) const {
        if (Max == 0) return 0;
        const std::uint64_t value = (pixel & Mask) >> Shift;
        return static_cast<std::uint8_t>((value * 255 + Max / 2) / Max);
    }
};

struct TLayout {
    std::int64_t Width = 0;
    std::int64_t Height = 0; // always positive; TopDown says the row order
    bool TopDown = false;
    int BitCount = 0;
    std::uint32_t Compression = kCompressionNone;
    std::size_t PixelOffset = 0;
    std::size_t Stride = 0;
    std::vector<TColor> Palette;
    std::uint32_t Masks[3] = {0, 0, 0}; // red, green, blue
};

bool ReadPalette(std::span<const std::uint8_t> b, std::size_t at, std::size_t entryBytes, std::uint32_t used,
                 TLayout& layout) {
    if (layout.BitCount > 8) return true;
    const std::size_t full = std::size_t(1) << layout.BitCount;
    const std::size_t count = used == 0 ? full : std::min<std::size_t>(used, full);
    if (at > b.size() || count > (b.size() - at) / entryBytes) return false;
    layout.Palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = at + i * entryBytes;
        layout.Palette[i] = MakeColor(b[e + 2], b[e + 1], b[e], 255);
    }
    return true;
}

void DefaultMasks(TLayout& layout) {
    if (layout.BitCount == 16) {
        layout.Masks[0] = 0x7C00;
        layout.Masks[1] = 0x03E0;
        layout.Masks[2] = 0x001F;
    } else if (layout.BitCount == 32) {
        layout.Masks[0] = 0xFF0000;
        layout.Masks[1] = 0x00FF00;
        layout.Masks[2] = 0x0000FF;
    }
}

bool ReadCoreHeader(std::span<const std::uint8_t> b, TLayout& layout) {
    const std::size_t at = kFileHeaderBytes;
    if (b.size() < at + kCoreHeaderBytes) return false;
    layout.Width = Le16(b, at + 4);
    layout.Height = Le16(b, at + 6);
    layout.BitCount = static_cast<int>(Le16(b, at + 10));
    if (layout.BitCount != 1 && layout.BitCount != 4 && layout.BitCount != 8 && layout.BitCount != 24)
        return false;
    return ReadPalette(b, at + kCoreHeaderBytes, 3, 0, layout);
}

bool ReadInfoHeader(std::span<const std::uint8_t> b, std::size_t headerBytes, TLayout& layout) {
    const std::size_t at = kFileHeaderBytes;
    if (headerBytes < kInfoHeaderBytes || b.size() < at + headerBytes) return false;
    layout.Width = static_cast<std::int32_t>(Le32(b, at + 4));
    const std::int64_t height = static_cast<std::int32_t>(Le32(b, at + 8));
    layout.TopDown = height < 0;
    layout.Height = height < 0 ? -height : height;
    layout.BitCount = static_cast<int>(Le16(b, at + 14));
    const std::uint32_t compression = Le32(b, at + 16);
    const std::uint32_t colorsUsed = Le32(b, at + 32);
    layout.Compression = compression;

    switch (layout.BitCount) {
    case 1:
    case 24:
        if (compression != kCompressionNone) return false;
        break;
    // Run-length codes run from the bottom row up: a top-down file cannot hold them.
    case 4:
        if (compression != kCompressionNone && (compression != kCompressionRle4 || layout.TopDown))
            return false;
        break;
    case 8:
        if (compression != kCompressionNone && (compression != kCompressionRle8 || layout.TopDown))
            return false;
        break;
    case 16:
    case 32:
        if (compression != kCompressionNone && compression != kCompressionBitFields) return false;
        break;
    default:
        return false;
    }

    DefaultMasks(layout);
    std::size_t paletteAt = at + headerBytes;
    if (compression == kCompressionBitFields) {
        // A plain info header keeps its masks right after it; later headers hold them inside.
        const std::size_t masksAt =
            headerBytes == kInfoHeaderBytes ? at + headerBytes : at + kInfoHeaderBytes;
        if (b.size() < masksAt + 12) return false;
        for (int i = 0; i < 3; ++i) layout.Masks[i] = Le32(b, masksAt + 4 * static_cast<std::size_t>(i));
        if (headerBytes == kInfoHeaderBytes) paletteAt += 12;
    }
    return ReadPalette(b, paletteAt, 4, colorsUsed, layout);
}

bool IsRunLength(const TLayout& layout) {
    return layout.Compression == kCompressionRle8 || layout.Compression == kCompressionRle4;
}

TColor PalettePixel(const TLayout& layout, std::uint32_t index) {
    return index < layout.Palette.size() ? layout.Palette[index] : MakeColor(0, 0, 0, 255);
}

// Pixel i of a byte of two 4-bit pixels, the left one in the high bits.
std::uint8_t Nibble(std::uint8_t pair, std::size_t i) {
    return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// The run-length codes of a 4- or 8-bit file: a count and a value repeat the value (at 4 bits
// its two pixels in turn); a count of 0 is an escape that ends the row (0), ends the picture
// (1), moves right and up by the next two bytes (2), or gives the next n >= 3 pixels as they
// are, packed and padded to a 16-bit word. With `out` (Width x Height, rows top-down, filled
// with palette entry 0 for the pixels the codes skip) the pixels are stored, else only the
// stream is checked. Pixels that fall outside the picture are dropped: writers encode a row's
// padding as pixels too. False for a code cut short and for a stream that ends without its
// end-of-picture code: a damaged stream is never shown in part.
bool ReadRunLength(std::span<const std::uint8_t> stream, const TLayout& layout, TColor* out) {
    const auto width = static_cast<std::size_t>(layout.Width);
    const auto height = static_cast<std::size_t>(layout.Height);
    const bool fourBits = layout.Compression == kCompressionRle4;
    std::size_t at = 0;
    std::size_t x = 0;
    std::size_t y = 0; // rows from the bottom, as the file stores them
    // Every code moves x or y by at most 255, so neither can wrap round.
    const auto put = [&](std::size_t count, auto indexOf) {
        if (out != nullptr && y < height) {
            TColor* row = out + (height - 1 - y) * width;
            for (std::size_t i = 0; i < count && x + i < width; ++i)
                row[x + i] = PalettePixel(layout, indexOf(i));
        }
        x += count;
    };
    while (stream.size() - at >= 2) {
        const std::size_t count = stream[at];
        const std::uint8_t value = stream[at + 1];
        at += 2;
        if (count > 0) {
            put(count, [&](std::size_t i) { return fourBits ? Nibble(value, i) : value; });
            continue;
        }
        if (value == 0) { // end of row
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return true;
        } else if (value == 2) { // move right and up
            if (stream.size() - at < 2) return false;
            const std::size_t right = stream[at];
            const std::size_t up = stream[at + 1];
            at += 2;
            x += right;
            y += up;
        } else { // pixels as they are
            const std::size_t bytes = fourBits ? (value + 1u) / 2 : value;
            const std::size_t padded = bytes + bytes % 2;
            if (stream.size() - at < padded) return false;
            const std::uint8_t* pixels = stream.data() + at;
            put(value, [&](std::size_t i) { return fourBits ? Nibble(pixels[i / 2], i) : pixels[i]; });
            at += padded;
        }
    }
    return false;
}

bool ReadLayout(std::span<const std::uint8_t> b, TLayout& layout) {
    if (b.size() < kFileHeaderBytes + 4 || b[0] != 'B' || b[1] != 'M') return false;
    layout.PixelOffset = Le32(b, 10);
    const std::size_t headerBytes = Le32(b, kFileHeaderBytes);
    const bool read =
        headerBytes == kCoreHeaderBytes ? ReadCoreHeader(b, layout) : ReadInfoHeader(b, headerBytes, layout);
    if (!read || layout.PixelOffset < kFileHeaderBytes + headerBytes) return false;
    if (layout.Width <= 0 || layout.Height <= 0 || layout.Width > kMaxSide || layout.Height > kMaxSide)
        return false;
    if (IsRunLength(layout))
        return layout.PixelOffset <= b.size() &&
               ReadRunLength(b.subspan(layout.PixelOffset), layout, nullptr);
    layout.Stride = static_cast<std::size_t>((layout.Width * layout.BitCount + 31) / 32 * 4);
    // The whole pixel array must be inside the file before anything is allocated for it.
    const std::size_t pixelBytes = layout.Stride * static_cast<std::size_t>(layout.Height);
    return layout.PixelOffset <= b.size() && pixelBytes <= b.size() - layout.PixelOffset;
}

// The index of pixel x in a paletted row of 1, 4 or 8 bits, leftmost pixel in the high bits.
std::uint32_t PaletteIndex(const std::uint8_t* row, std::size_t x, int bitCount) {
    const std::size_t perByte = 8 / static_cast<std::size_t>(bitCount);
    const auto shift =
        static_cast<unsigned>((perByte - 1 - x % perByte) * static_cast<std::size_t>(bitCount));
    return (row[x / perByte] >> shift) & ((1u << bitCount) - 1u);
}

std::uint32_t LittleEndianPixel(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

void DecodeRow(const TLayout& layout, const std::uint8_t* row, TColor* out) {
    const auto width = static_cast<std::size_t>(layout.Width);
    if (layout.BitCount <= 8) {
        for (std::size_t x = 0; x < width; ++x)
            out[x] = PalettePixel(layout, PaletteIndex(row, x, layout.BitCount));
    } else if (layout.BitCount == 24) {
        for (std::size_t x = 0; x < width; ++x, row += 3) out[x] = MakeColor(row[2], row[1], row[0], 255);
    } else {
        const TChannel red(layout.Masks[0]), green(layout.Masks[1]), blue(layout.Masks[2]);
        const int bytes = layout.BitCount / 8;
        for (std::size_t x = 0; x < width; ++x, row += bytes) {
            const std::uint32_t v = LittleEndianPixel(row, bytes);
            out[x] = MakeColor(red.Of(v), green.Of(v), blue.Of(v), 255);
        }
    }
}

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFFu);
    PutLe16(out, v >> 16);
}

} // namespace

bool DecodeBitmap(std::span<const std::uint8_t> bytes, TBitmap& bitmap) {
    bitmap = {};
    TLayout layout;
    if (!ReadLayout(bytes, layout)) return false;
    const auto width = static_cast<std::size_t>(layout.Width);
    const auto height = static_cast<std::size_t>(layout.Height);
    if (IsRunLength(layout)) {
        if (layout.Width * layout.Height > kMaxRunLengthTexels) return false;
        bitmap.Pixels.assign(width * height, PalettePixel(layout, 0));
        // The layout's check walked the whole stream already: it is complete.
        ReadRunLength(std::span(bytes).subspan(layout.PixelOffset), layout, bitmap.Pixels.data());
        bitmap.Width = static_cast<int>(layout.Width);
        bitmap.Height = static_cast<int>(layout.Height);
        return true;
    }
    bitmap.Pixels.resize(width * height);
    for (std::size_t fileRow = 0; fileRow < height; ++fileRow) {
        const std::size_t y = layout.TopDown ? fileRow : height - 1 - fileRow;
        DecodeRow(layout, bytes.data() + layout.PixelOffset + fileRow * layout.Stride,
                  bitmap.Pixels.data() + y * width);
    }
    bitmap.Width = static_cast<int>(layout.Width);
    bitmap.Height = static_cast<int>(layout.Height);
    return true;
}

bool LoadBitmapFile(const std::string& path, TBitmap& bitmap) {
    bitmap = {};
    std::vector<std::uint8_t> bytes;
    return ReadFileBytes(path, bytes) && DecodeBitmap(bytes, bitmap);
}

bool ReadBitmapSize(const std::string& path, int& width, int& height) {
    std::vector<std::uint8_t> bytes;
    TLayout layout;
    if (!ReadFileBytes(path, bytes) || !ReadLayout(bytes, layout))
        throw EInOutError("Cannot read the bitmap " + path);
    width = static_cast<int>(layout.Width);
    height = static_cast<int>(layout.Height);
    return true;
}

std::vector<std::uint8_t> EncodeBitmap(const TColor* pixels, int width, int height, int bitCount) {
    const int bytesPerPixel = bitCount == 32 ? 4 : 3;
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t h = static_cast<std::size_t>(std::max(height, 0));
    const std::size_t stride = (w * static_cast<std::size_t>(bytesPerPixel) + 3) / 4 * 4;
    const std::size_t offset = kFileHeaderBytes + kInfoHeaderBytes;
    const std::size_t total = offset + stride * h;

    std::vector<std::uint8_t> out;
    out.reserve(total);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, static_cast<std::uint32_t>(total));
    PutLe32(out, 0);
    PutLe32(out, static_cast<std::uint32_t>(offset));
    PutLe32(out, static_cast<std::uint32_t>(kInfoHeaderBytes));
    PutLe32(out, static_cast<std::uint32_t>(w));
    PutLe32(out, static_cast<std::uint32_t>(h)); // positive: bottom-up
    PutLe16(out, 1);                             // planes
    PutLe16(out, static_cast<std::uint32_t>(bytesPerPixel * 8));
    PutLe32(out, kCompressionNone);
    PutLe32(out, static_cast<std::uint32_t>(stride * h));
    for (int i = 0; i < 4; ++i) PutLe32(out, 0); // resolution and palette counts

    for (std::size_t fileRow = 0; fileRow < h; ++fileRow) {
        const TColor* row = pixels + (h - 1 - fileRow) * w;
        for (std::size_t x = 0; x < w; ++x) {
            out.push_back(BlueOf(row[x]));
            out.push_back(GreenOf(row[x]));
            out.push_back(RedOf(row[x]));
            if (bytesPerPixel == 4) out.push_back(AlphaOf(row[x]));
        }
        out.resize(out.size() + stride - w * static_cast<std::size_t>(bytesPerPixel), 0);
    }
    return out;
}

void TDIB::SetSize(int width, int height, int bitCount) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    bitCount_ = bitCount == 32 ? 32 : 24;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   MakeColor(0, 0, 0, 255));
}

void TDIB::CopyFrom(const TColor* pixels, int width, int height) {
    if (pixels == nullptr) return;
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    for (int y = 0; y < h; ++y) {
        const TColor* from = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::copy(from, from + std::max(w, 0), pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
    }
}

void TDIB::SaveToFile(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = EncodeBitmap(pixels_.data(), width_, height_, bitCount_);
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) throw EInOutError("Cannot write the bitmap " + path);
    std::ofstream out(*real, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw EInOutError("Cannot write the bitmap " + path);
}

} // namespace plat
