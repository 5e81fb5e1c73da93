// Patterns kept sampled at the size they are drawn. The floor draws one pattern at one size
// for every tile, and each tile's texel coordinates along a row depend only on the distance
// from its left edge, so the sampling is done once and every later tile is a plain blend.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterSample.h"

#include <cstdint>
#include <vector>

namespace plat {

// What the samples of one entry depend on. Columns left of FirstColumn were clipped away
// when the entry was made (a tile cut by the screen's left edge starts its coordinates there).
struct TScaledTileKey {
    const TColor* Texels = nullptr;
    std::uint64_t Revision = 0; // of the image, so changed content is never taken for the old
    int TextureWidth = 0;
    int TextureHeight = 0;
    bool Bilinear = false;
    int Width = 0; // the drawn size
    int Height = 0;
    int FirstColumn = 0;
    std::int64_t U = 0; // at FirstColumn, 16.16
    std::int64_t DU = 0;
    bool operator==(const TScaledTileKey&) const = default;
};

struct TScaledTile {
    TScaledTileKey Key;
    std::vector<std::int64_t> V; // per drawn row, 16.16: a row is taken only where it matches
    int Stride = 0;
    std::vector<TColor> Pixels; // Height rows of Width − FirstColumn samples, Stride apart
    // Rows whose samples are all opaque: blended by alpha, such a row is a plain copy.
    std::vector<bool> Opaque;
    const TColor* Row(int k) const { return Pixels.data() + static_cast<std::size_t>(k) * Stride; }
};

class TScaledTileCache {
public:
    // Entries are small (a floor tile and its cut copy at the screen's edge); larger draws are
    // not worth holding.
    static constexpr int kMaxPixels = 1 << 18;

    // The entry for the key, sampled now if it is not held; `rowV` gives row k's V coordinate.
    template <typename RowVFn> const TScaledTile& Get(const TScaledTileKey& key, RowVFn rowV) {
        if (TScaledTile* held = Find(key)) return *held;
        std::vector<std::int64_t> v(static_cast<std::size_t>(key.Height));
        for (int k = 0; k < key.Height; ++k) v[static_cast<std::size_t>(k)] = rowV(k);
        return Make(key, std::move(v));
    }
    void Clear() { entries_.clear(); }
    int Size() const { return static_cast<int>(entries_.size()); }

private:
    static constexpr std::size_t kEntries = 4;
    TScaledTile* Find(const TScaledTileKey& key);
    const TScaledTile& Make(const TScaledTileKey& key, std::vector<std::int64_t> v);

    std::vector<TScaledTile> entries_; // most recently used last
};

} // namespace plat
