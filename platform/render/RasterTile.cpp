/*
 * Keeps a few patterns sampled at their drawn size, ordered by last use: a hit moves to the back,
 * a miss drops the front entry once the cache is full and samples every row anew.
 */
#include "platform/render/RasterTile.h"

#include "platform/render/RasterVector.h"

#include <algorithm>

namespace plat {

TScaledTile* TScaledTileCache::Find(const TScaledTileKey& key) {
    const auto held = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const TScaledTile& tile) { return tile.Key == key; });
    if (held == entries_.end()) return nullptr;
    // The entries after the hit shift down one place, so a reference kept from an earlier call may
    // now name another tile.
    std::rotate(held, held + 1, entries_.end());
    return &entries_.back();
}

const TScaledTile& TScaledTileCache::Make(const TScaledTileKey& key, std::vector<std::int64_t> v) {
    if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
    TScaledTile& tile = entries_.emplace_back();
    tile.Key = key;
    tile.V = std::move(v);
    // For example, 20 columns give a stride of 32.
    const int n = key.Width - key.FirstColumn;
    // The sampler writes whole blocks, so each row has room for them.
    tile.Stride = (n + kVectorBlock - 1) / kVectorBlock * kVectorBlock;
    tile.Pixels.resize(static_cast<std::size_t>(tile.Stride) * static_cast<std::size_t>(key.Height));
    tile.Opaque.resize(static_cast<std::size_t>(key.Height));
    const TTexture texture{key.Texels, key.TextureWidth, key.TextureHeight};
    for (int k = 0; k < key.Height; ++k) {
        // The V step is 0, so a row samples along U alone.
        const TSpanCoords coords{key.U, tile.V[static_cast<std::size_t>(k)], key.DU, 0};
        TColor* row = tile.Pixels.data() + static_cast<std::size_t>(k) * tile.Stride;
        if (key.Bilinear)
            SampleBilinear(texture, coords, tile.Stride, row);
        else
            SampleNearest(texture, coords, tile.Stride, row);
        // Tests the n kept columns only, so padding samples up to Stride cannot make a row count
        // as not opaque.
        tile.Opaque[static_cast<std::size_t>(k)] =
            std::all_of(row, row + n, [](TColor c) { return (c >> 24) == 0xFF; });
    }
    return tile;
}

} // namespace plat
