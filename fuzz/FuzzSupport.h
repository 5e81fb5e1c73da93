// What the fuzz targets share: a scratch folder for the files a loader reads, the parts of an
// input that stands for several files, the built game folder, and the stop for a broken rule.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zen::fuzz {

// Between the parts of an input that stands for several files (a List.txt and its bitmaps).
inline constexpr std::string_view kPartMarker = "\n--zen-part--\n";

// A rule of the loader that an input broke: the fuzzer takes the abort as a crash and keeps the
// input.
[[noreturn]] inline void Broken(const char* rule) {
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// One folder per process, removed when it ends; with a trailing '/'.
inline const std::string& ScratchFolder() {
    struct TFolder {
        TFolder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "zen-fuzz-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) Broken("a scratch folder can be made");
            Path = pattern + "/";
        }
        ~TFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
        std::string Path;
    };
    static const TFolder folder;
    return folder.Path;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Broken("the scratch file can be written");
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<std::string_view> SplitParts(std::string_view input) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = input.find(kPartMarker);
        parts.push_back(input.substr(0, at));
        if (at == std::string_view::npos) return parts;
        input.remove_prefix(at + kPartMarker.size());
    }
}

// The built game folder the script names in ZEN_GAME_DIR, with a trailing '/'.
inline std::string GameDir() {
    const char* dir = std::getenv("ZEN_GAME_DIR");
    if (dir == nullptr || !std::filesystem::exists(std::string(dir) + "/Data")) {
        std::fprintf(stderr, "ZEN_GAME_DIR must name a built game folder\n");
        std::exit(2);
    }
    return std::string(dir) + "/";
}

} // namespace zen::fuzz
