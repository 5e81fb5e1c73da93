// An image of one or more equal patterns (animation frames, tiles, glyph cells), held as
// 32-bit texels 0xAABBGGRR. Patterns are numbered from 0; a number out of range is clamped
// to the first or last pattern on every draw.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterHull.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TPowerDraw;
class TVTDb;

inline constexpr std::uint32_t kTexFormatA8R8G8B8 = 21;
inline constexpr std::uint32_t kTexFormatA4R4G4B4 = 26;

// Results of the loaders other than 0. They are negative because the image list stops at a
// negative result (and -1 is its own "no renderer").
inline constexpr int kImageRecordMissing = -2;  // no record of that name, or the archive is not open
inline constexpr int kImageRecordDamaged = -3;  // the record is not a valid image record
inline constexpr int kImageFileUnreadable = -4; // the bitmap is missing or not a bitmap we read

class TAGFImage {
public:
    explicit TAGFImage(TPowerDraw* owner = nullptr) : owner_(owner) {}

    // Loads the archive record named exactly `key`. 0 = ok; otherwise the image is left empty.
    int LoadFromVTDb(const TVTDb& db, std::string_view key, std::uint32_t texFormat);
    // Loads a BMP as one pattern of the bitmap's full size, whatever the texture size asked.
    // 0 = ok.
    int LoadFromFile(const std::string& path, int patternWidth, int patternHeight, int textureWidth,
                     int textureHeight, std::uint32_t texFormat);
    // Texels whose RGB equals the colour's RGB become transparent; all others opaque.
    void SetTransparent(TColor color);

    int PatternWidth() const { return patternWidth_; }
    int PatternHeight() const { return patternHeight_; }
    int PatternCount() const { return patternCount_; }
    bool Empty() const { return patternCount_ == 0; }

    // The texels of a pattern, clamped to 0 .. PatternCount − 1: PatternWidth × PatternHeight,
    // rows top-down. Null for an empty image.
    const TColor* PatternTexels(int pattern) const;
    // The hulls of what shows of that pattern, clamped as PatternTexels clamps; null for an
    // empty image. Kept up to date with every change of the texels.
    const TPatternHulls* PatternHulls(int pattern) const;

    // Replaces the content: `texels` holds `count` patterns one after another.
    void Assign(int patternWidth, int patternHeight, int count, std::vector<TColor> texels);
    const std::vector<TColor>& Texels() const;
    TPowerDraw* Owner() const { return owner_; }
    // The texels and hulls as they stand, kept alive and unchanged for as long as the hold is
    // kept, whatever happens to the image meanwhile: a drawing call that waits in a frame's list
    // holds them, so that it draws what it would have drawn when it was made. Empty for an empty
    // image.
    std::shared_ptr<const void> Hold() const { return content_; }
    // Changes with every change of the texels, and no two contents share one: the renderer
    // keeps patterns sampled at a size under it.
    std::uint64_t Revision() const { return revision_; }

private:
    TPowerDraw* owner_ = nullptr;
    int patternWidth_ = 0;
    int patternHeight_ = 0;
    int patternCount_ = 0;
    // Never changed once made: every change of the texels makes a new one, so that holds on the
    // old one stay as they were.
    struct TContent {
        std::vector<TColor> Texels;
        std::vector<TPatternHulls> Hulls;
    };
    std::shared_ptr<const TContent> content_;
    std::uint64_t revision_ = 0;

    void Changed(std::vector<TColor> texels); // new texels: new hulls and a new revision
};

// The archive record of an image (record type 1), shared by the loader, the content builder
// and the tests.
std::vector<std::uint8_t> EncodeImageRecord(const TAGFImage& image);
bool DecodeImageRecord(std::span<const std::uint8_t> bytes, TAGFImage& image);

} // namespace plat
