// Windows bitmap files (BMP): the map pictures and quest item pictures the game reads, and
// the 24-bit screenshots it writes.
#pragma once

#include "platform/Types.h"
#include "platform/system/Rtl.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Width × Height texels 0xAABBGGRR, rows top-down, alpha 255.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;
};

// A few bytes of run-length codes can stand for a picture of any size: one that would hold
// more texels than this (a 4096 x 4096 picture's) is refused before anything is allocated.
inline constexpr std::int64_t kMaxRunLengthTexels = std::int64_t{4096} * 4096;

// Uncompressed 1-, 4-, 8-bit paletted, 16-, 24- and 32-bit files (bit-field masks included),
// bottom-up or top-down, and run-length encoded 4- and 8-bit files (bottom-up). False, with
// `bitmap` empty, for anything else, a damaged run-length stream included.
bool DecodeBitmap(std::span<const std::uint8_t> bytes, TBitmap& bitmap);
bool LoadBitmapFile(const std::string& path, TBitmap& bitmap);
// The picture loader's size query. Throws EInOutError when the file cannot be read as a bitmap
// (a damaged run-length stream too; a large one is checked without being decoded).
bool ReadBitmapSize(const std::string& path, int& width, int& height);

// A bottom-up file with the 54-byte header; bitCount 24 or 32.
std::vector<std::uint8_t> EncodeBitmap(const TColor* pixels, int width, int height, int bitCount = 24);

// The screenshot bitmap: sized, filled with a copy of the shown frame, saved, freed.
class TDIB {
public:
    void SetSize(int width, int height, int bitCount = 24); // bitCount 24 or 32
    // Copies the overlapping part of a frame (rows top-down) from its top-left corner.
    void CopyFrom(const TColor* pixels, int width, int height);
    void SaveToFile(const std::string& path) const; // throws EInOutError on failure

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    const std::vector<TColor>& Pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 24;
    std::vector<TColor> pixels_;
};

} // namespace plat
