// Reads pixels out of a screen dump made by `xwd -root`, so the smoke test can check what the
// X server really shows. Usage: xwd_pixel <file.xwd> <x> <y> [<x> <y>...]; prints "r g b" per
// point, one line each.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The fields of the dump's header, all 32-bit big-endian, in file order.
enum THeaderField {
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColorCount,
    // The named fields end at index 19; setting the count to 25 takes in five more header words
    // that are read but not used. The fixed part is therefore 25 * 4 = 100 bytes.
    kFieldCount = 25
};

constexpr int kZPixmap = 2;
constexpr std::size_t kColorSize = 12;

// The caller must make sure that four bytes exist from `at` on. Bytes 00 00 03 20 give 800.
std::uint32_t BigEndian32(const std::vector<unsigned char>& data, std::size_t at) {
    return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
           std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
}

// Scales a channel of whatever width to 0..255, rounding down. With mask 0x3FF00000 the shift is
// 20 and the top 1023, so a raw 512 becomes 512 * 255 / 1023 = 127.
int Channel(std::uint32_t value, std::uint32_t mask) {
    // Without a set bit the loop below would find no place to stop.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const std::uint32_t top = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / top);
}

int Fail(const std::string& why) {
    std::cerr << "xwd_pixel: " << why << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) return Fail("usage: xwd_pixel <file.xwd> <x> <y> [<x> <y>...]");
    std::ifstream file(argv[1], std::ios::binary);
    // A file that cannot be opened leaves this empty, and the size check below reports it.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (data.size() < kFieldCount * 4) return Fail("not a screen dump");
    std::uint32_t header[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) header[i] = BigEndian32(data, static_cast<std::size_t>(i) * 4);
    if (header[kFileVersion] != 7 || header[kPixmapFormat] != kZPixmap) return Fail("unsupported dump");
    const std::uint32_t bytesPerPixel = header[kBitsPerPixel] / 8;
    if (bytesPerPixel < 3 || bytesPerPixel > 4) return Fail("unsupported pixel size");
    // The size comes from the dump itself because the header may run past its fixed fields; the
    // colour table follows it. A header of 107 bytes and 256 colours put the pixels at 107 + 3072
    // = 3179.
    const std::size_t pixelsAt = header[kHeaderSize] + std::size_t(header[kColorCount]) * kColorSize;
    for (int arg = 2; arg + 1 < argc; arg += 2) {
        const long x = std::strtol(argv[arg], nullptr, 10);
        const long y = std::strtol(argv[arg + 1], nullptr, 10);
        if (x < 0 || y < 0 || x >= long(header[kPixmapWidth]) || y >= long(header[kPixmapHeight]))
            return Fail("point outside the screen");
        // Rows are stepped by their stored length, which may include padding. With 3200 bytes a
        // line and 4 a pixel, point 10,2 lies 6440 bytes in.
        const std::size_t at =
            pixelsAt + std::size_t(y) * header[kBytesPerLine] + std::size_t(x) * bytesPerPixel;
        // Checked for each point, so the lines of earlier points are already printed when a later
        // one fails.
        if (at + bytesPerPixel > data.size()) return Fail("truncated dump");
        std::uint32_t value = 0;
        for (std::uint32_t b = 0; b < bytesPerPixel; ++b) {
            const std::uint32_t byte = data[at + b];
            // Bytes 1E 64 C8 00 become 0x00C8641E with order 0, and 0x1E64C800 otherwise.
            value |= header[kByteOrder] == 0 ? byte << (8 * b) : byte << (8 * (bytesPerPixel - 1 - b));
        }
        std::cout << Channel(value, header[kRedMask]) << ' ' << Channel(value, header[kGreenMask]) << ' '
                  << Channel(value, header[kBlueMask]) << '\n';
    }
    return 0;
}
