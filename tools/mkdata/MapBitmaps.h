// The pictures a map can show from its own Images folder, drawn by the builder. A map
// bitmap's pure black is transparent in the game, so the drawings never use it.
#pragma once

#include "tools/mkdata/MapCompiler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

bool IsMapPicture(const std::string& picture);

// A 24-bit BMP of the recipe's size: black where the picture is empty.
std::vector<std::uint8_t> DrawMapBitmap(const TBitmapRecipe& recipe);

} // namespace mkdata
