/*
 * Keeps an image's patterns, all of one size, back to back in a single texel array, with hulls for
 * each. A well-sized Assign and SetTransparent both end in Changed, which swaps in newly built
 * content instead of editing the old and takes a new revision number.
 */
#include "platform/render/AGFImage.h"

#include <algorithm>
#include <atomic>

namespace plat {

namespace {

// One counter serves all images, so no two changes share a number, even across threads.
std::uint64_t NextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

const std::vector<TColor>& TAGFImage::Texels() const {
    static const std::vector<TColor> none;
    return content_ ? content_->Texels : none;
}

const TColor* TAGFImage::PatternTexels(int pattern) const {
    if (patternCount_ <= 0) return nullptr;
    // The count is above 0 here, which clamp needs for a valid range. With 4 patterns of 16 x 16,
    // pattern 9 becomes 3 and starts at texel 768.
    const int p = std::clamp(pattern, 0, patternCount_ - 1);
    return content_->Texels.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(patternWidth_) *
                                         static_cast<std::size_t>(patternHeight_);
}

const TPatternHulls* TAGFImage::PatternHulls(int pattern) const {
    if (patternCount_ <= 0) return nullptr;
    return &content_->Hulls[static_cast<std::size_t>(std::clamp(pattern, 0, patternCount_ - 1))];
}

// Pattern size and count must be set before this call, since the hulls are cut by them.
void TAGFImage::Changed(std::vector<TColor> texels) {
    auto content = std::make_shared<TContent>();
    content->Texels = std::move(texels);
    const std::size_t perPattern =
        static_cast<std::size_t>(patternWidth_) * static_cast<std::size_t>(patternHeight_);
    for (int p = 0; p < patternCount_; ++p)
        content->Hulls.push_back(HullsOf(content->Texels.data() + static_cast<std::size_t>(p) * perPattern,
                                         patternWidth_, patternHeight_));
    content_ = std::move(content);
    revision_ = NextRevision();
}

void TAGFImage::Assign(int patternWidth, int patternHeight, int count, std::vector<TColor> texels) {
    // The signs are tested first, as a negative size would turn huge in the cast.
    const bool sized = patternWidth > 0 && patternHeight > 0 && count > 0 &&
                       texels.size() == static_cast<std::size_t>(patternWidth) *
                                            static_cast<std::size_t>(patternHeight) *
                                            static_cast<std::size_t>(count);
    if (!sized) {
        patternWidth_ = patternHeight_ = patternCount_ = 0;
        content_.reset();
        return;
    }
    patternWidth_ = patternWidth;
    patternHeight_ = patternHeight;
    patternCount_ = count;
    Changed(std::move(texels));
}

void TAGFImage::SetTransparent(TColor color) {
    const TColor key = color & 0x00FFFFFFu;
    std::vector<TColor> texels = Texels();
    // The old alpha is lost: with key 0x00FF00FF, 0x80FF00FF becomes 0x00FF00FF and 0x80123456
    // becomes 0xFF123456.
    for (TColor& t : texels) t = (t & 0x00FFFFFFu) | ((t & 0x00FFFFFFu) == key ? 0u : 0xFF000000u);
    Changed(std::move(texels));
}

} // namespace plat
