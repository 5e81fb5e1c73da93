// A map's Images\List.txt with its bitmaps. The input's first part is List.txt; each further
// part is the bitmap of the list's line of the same number, where that line is a plain name.
#include "fuzz/FuzzProgram.h"
#include "game/MapLoader.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Files.h"

#include <filesystem>
#include <optional>
#include <set>

namespace {

// Rebuilds one map's image folder from the input, has the game load that map, and then checks the
// global MapImages table. The input is split at the part marker: part 0 becomes List.txt and part
// i the bitmap of line i - 1. CurrentMap is emptied before the load, so finding the map's name in
// it afterwards counts as success, and a load without it must leave every slot empty. Line texts
// go straight into file paths, so a bitmap is written just for names without separators, colons or
// NULs.
bool PlainName(const std::string& name) {
    // The length 4 keeps the NUL in the searched set; a view made from the bare literal would end
    // before it.
    return !name.empty() && name.size() < 64 && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:\0", 4)) == std::string::npos;
}

// What a map may make the game hold, and nothing of a damaged map left behind.
void CheckImages(const std::string& imagesFolder, const std::vector<std::string>& lines, bool loaded) {
    std::set<const plat::TAGFImage*> distinct;
    std::vector<std::optional<std::string>> files(MapImages.size());
    std::int64_t texels = 0;
    for (std::size_t slot = 0; slot < MapImages.size(); ++slot) {
        const plat::TAGFImage* image = MapImages[slot].get();
        if (image == nullptr) continue;
        if (!loaded) zen::fuzz::Broken("a damaged map leaves no image behind");
        if (image->PatternWidth() > kMaxMapBitmapSide || image->PatternHeight() > kMaxMapBitmapSide)
            zen::fuzz::Broken("no map image has a side beyond the limit");
        // A slot that shares an earlier slot's image adds no texels, as the cap counts each image
        // once.
        if (distinct.insert(image).second)
            texels += std::int64_t{image->PatternWidth()} * image->PatternHeight();
        if (slot >= lines.size()) zen::fuzz::Broken("every image comes from a line of the list");
        files[slot] = plat::ResolvePath(imagesFolder + lines[slot] + ".bmp");
        for (std::size_t other = 0; other < slot; ++other)
            if (files[other] && files[slot] && *files[other] == *files[slot] &&
                MapImages[other].get() != image)
                zen::fuzz::Broken("lines naming one bitmap share one image");
    }
    if (texels > kMaxMapTexels) zen::fuzz::Broken("a map's images stay within the texel cap");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    // One zero-filled map file serves the whole process, since inputs change just the Images
    // folder.
    static const bool mapWritten = [&] {
        zen::fuzz::WriteBytes(root + "Maps/Fuzz/images.map", std::string(kMapFileSize, '\0'));
        return true;
    }();
    (void)mapWritten;
    const std::string folder = root + "Maps/Fuzz/images/Images/";
    // Bitmaps of the previous input would otherwise still be found by this one's list.
    std::filesystem::remove_all(folder);
    const std::vector<std::string_view> parts = zen::fuzz::SplitParts(zen::fuzz::AsText(data, size));
    zen::fuzz::WriteBytes(folder + "List.txt", parts[0]);
    const std::vector<std::string> lines = plat::SplitTextLines(parts[0]);
    for (std::size_t i = 1; i < parts.size() && i - 1 < lines.size(); ++i)
        if (PlainName(lines[i - 1])) zen::fuzz::WriteBytes(folder + lines[i - 1] + ".bmp", parts[i]);
    CurrentMap.clear();
    LoadMapOrReturnToMenu("Fuzz\\images");
    CheckImages(folder, lines, CurrentMap == "Fuzz\\images");
    return 0;
}
