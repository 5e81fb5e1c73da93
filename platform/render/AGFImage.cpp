#include "platform/render/AGFImage.h"

#include <algorithm>
#include <atomic>

namespace plat {

namespace {

std::uint64_t NextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

const TColor* TAGFImage::PatternTexels(int pattern) const {
    if (patternCount_ <= 0) return nullptr;
    const int p = std::clamp(pattern, 0, patternCount_ - 1);
    return texels_.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(patternWidth_) *
                                static_cast<std::size_t>(patternHeight_);
}

const TPatternHulls* TAGFImage::PatternHulls(int pattern) const {
    if (patternCount_ <= 0) return nullptr;
    return &hulls_[static_cast<std::size_t>(std::clamp(pattern, 0, patternCount_ - 1))];
}

void TAGFImage::Changed() {
    hulls_.resize(static_cast<std::size_t>(patternCount_));
    for (int p = 0; p < patternCount_; ++p)
        hulls_[static_cast<std::size_t>(p)] = HullsOf(PatternTexels(p), patternWidth_, patternHeight_);
    revision_ = NextRevision();
}

void TAGFImage::Assign(int patternWidth, int patternHeight, int count, std::vector<TColor> texels) {
    const bool sized = patternWidth > 0 && patternHeight > 0 && count > 0 &&
                       texels.size() == static_cast<std::size_t>(patternWidth) *
                                            static_cast<std::size_t>(patternHeight) *
                                            static_cast<std::size_t>(count);
    if (!sized) {
        patternWidth_ = patternHeight_ = patternCount_ = 0;
        texels_.clear();
        hulls_.clear();
        return;
    }
    patternWidth_ = patternWidth;
    patternHeight_ = patternHeight;
    patternCount_ = count;
    texels_ = std::move(texels);
    Changed();
}

void TAGFImage::SetTransparent(TColor color) {
    const TColor key = color & 0x00FFFFFFu;
    for (TColor& t : texels_) t = (t & 0x00FFFFFFu) | ((t & 0x00FFFFFFu) == key ? 0u : 0xFF000000u);
    Changed();
}

} // namespace plat
