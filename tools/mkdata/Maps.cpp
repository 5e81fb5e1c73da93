// Maps/: every content/maps/<Folder>/<name>.yaml compiled to <Folder>/<name>.map, with its
// folder: the bitmaps and sounds the source asks for, and the dialogs, scripts and items
// written by hand beside it. Everything else under content/maps is copied as it is.
#include "platform/archive/VTDb.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Bitmap.h"
#include "tools/mkdata/BuildFiles.h"
#include "tools/mkdata/ImageArchives.h"
#include "tools/mkdata/MapBitmaps.h"
#include "tools/mkdata/MapCompiler.h"
#include "tools/mkdata/MapSounds.h"
#include "tools/mkdata/MkData.h"
#include "tools/mkdata/SoundSynth.h"
#include "tools/mkdata/SoundWav.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace mkdata {

namespace fs = std::filesystem;

namespace {

// Text lines the way the game's string list reads them: CR LF or a bare LF.
std::vector<std::string> Lines(const std::string& text) {
    // Empty lines in the middle are kept, so line numbers still match the text. A line break at
    // the very end adds no extra line.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Lower(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes above 127 can be in a plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Sorted, so the build visits files in the same order on every machine.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    // A folder that does not exist counts as empty, which lets a map do without Dialogs, Scripts
    // or the others.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Builds the map's name from its path under the sources, without extension and with backslashes:
// Cave/deep.yaml becomes Cave\deep.
std::string GameMapName(const fs::path& relative) {
    std::string name = relative.parent_path().empty() ? "" : relative.parent_path().generic_string() + "/";
    name += relative.stem().string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Keys are lower-case stems without their folder. Two files whose stems differ just in case or
// subfolder share a key, and the later one in sorted order wins.
void ReadTextAssets(const fs::path& folder, std::map<std::string, std::vector<std::string>>& out) {
    for (const fs::path& file : FilesUnder(folder)) {
        if (Lower(file.extension().string()) == ".txt")
            out[Lower(file.stem().string())] = Lines(ReadText(file));
    }
}

// An empty extension takes every file. With ".bmp" and stems set, Key.BMP is stored as "key";
// without stems the extension stays in the name.
void ReadNames(const fs::path& folder, const std::string& extension, bool stems, std::set<std::string>& out) {
    for (const fs::path& file : FilesUnder(folder)) {
        if (!extension.empty() && Lower(file.extension().string()) != extension) continue;
        out.insert(Lower((stems ? file.stem() : file.filename()).string()));
    }
}

// Folder names are matched without case, like the game's resolver matches them.
fs::path Subfolder(const fs::path& folder, const std::string& name) {
    if (!fs::is_directory(folder)) return folder / name;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory() && Lower(entry.path().filename().string()) == Lower(name))
            return entry.path();
    }
    // With no match the name is used as given, so the result may be a folder that does not exist
    // yet.
    return folder / name;
}

// Decodes each bitmap to learn its size. A file that cannot be decoded stops the build here, with
// its path in the message.
void ReadBitmapSizes(const fs::path& folder, std::map<std::string, TImageSize>& out) {
    for (const fs::path& file : FilesUnder(folder)) {
        if (Lower(file.extension().string()) != ".bmp") continue;
        const std::string text = ReadText(file);
        plat::TBitmap bitmap;
        if (!plat::DecodeBitmap(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                bitmap)) {
            throw std::runtime_error(file.string() + " is not a bitmap the game can read");
        }
        // The final 1 is the pattern count: a loose bitmap is treated as a single picture.
        out[Lower(file.stem().string())] = {bitmap.Width, bitmap.Height, 1};
    }
}

// Collects what lies in the map's source folder, so that CompileMap can be given it along with the
// source.
TMapAssets ReadAssets(const fs::path& folder) {
    TMapAssets assets;
    ReadTextAssets(Subfolder(folder, "Dialogs"), assets.Dialogs);
    ReadTextAssets(Subfolder(folder, "Scripts"), assets.Scripts);
    ReadNames(Subfolder(folder, "sounds"), "", false, assets.Sounds);
    ReadNames(Subfolder(folder, "Items"), ".bmp", true, assets.ItemBitmaps);
    ReadBitmapSizes(Subfolder(folder, "Images"), assets.ImageBitmaps);
    return assets;
}

// Gives the size of one pattern and the number of patterns, not the size of the whole sheet. A
// record that is missing or cannot be decoded gives nullopt, which leaves the decision to the
// caller.
std::optional<TImageSize> ImageSize(const plat::TVTDb& db, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    plat::TAGFImage image;
    if (!db.ReadRecord(name, bytes) || !plat::DecodeImageRecord(bytes, image)) return std::nullopt;
    return TImageSize{image.PatternWidth(), image.PatternHeight(), image.PatternCount()};
}

// Opened with the settings the image builder packed them with.
std::shared_ptr<plat::TVTDb> OpenArchive(const fs::path& gameDir, const std::string& file) {
    auto db = std::make_shared<plat::TVTDb>();
    db->FileName = (gameDir / "Data" / file).string();
    // The password must be in place before Open is called below.
    for (const TArchiveSetting& setting : kArchiveSettings) {
        if (file == setting.File) db->Password = setting.Password;
    }
    // Open reports success as 0. The image archives must already be in the Data folder, so they
    // have to be built before the maps.
    if (db->Open() != 0) throw std::runtime_error("cannot open " + db->FileName + " to measure the map art");
    return db;
}

// Each name ends with CR LF, including the last one.
std::string ListText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Made files join the folders copied by hand whatever their case: the game matches folder
// names without case, so two folders differing only in case would hide one another.
void WriteMapFolder(const TCompiledMap& map, const fs::path& out) {
    // Looks in the output folder, not the source folder, so it finds a hand-made Images folder
    // just if that was copied earlier. BuildMaps does its copying first for this reason.
    const fs::path images = Subfolder(out, "Images");
    if (!map.ImageList.empty()) WriteFile(images / "List.txt", ListText(map.ImageList));
    for (const auto& [stem, recipe] : map.Bitmaps) WriteFile(images / (stem + ".bmp"), DrawMapBitmap(recipe));
    const fs::path sounds = Subfolder(out, "sounds");
    for (const auto& [file, recipe] : map.Sounds) {
        // Inside the loop, so a map without sounds gets no empty folder.
        fs::create_directories(sounds);
        WriteWav(sounds / file, SynthesiseMapSound(recipe), kSynthRate);
    }
}

} // namespace

// The two functions hold the archives by shared pointer, so these stay open for as long as the
// returned value or a copy of it lives. Background 3 is looked up as "Bg3".
TMapArt ArchiveArt(const fs::path& gameDir) {
    const auto objects = OpenArchive(gameDir, "MapObjects.pak");
    const auto main = OpenArchive(gameDir, "GraphMain.pak");
    return {[objects](int index) { return ImageSize(*objects, std::to_string(index)); },
            [main](int background) { return ImageSize(*main, "Bg" + std::to_string(background)); }};
}

// Works in two passes: the first copies the hand-written files and compiles each map in memory,
// the second writes the compiled maps. An error in any source thus stops the build before the
// first .map file is written, though copied files may already be there.
void BuildMaps(const TBuildContext& context) {
    const fs::path sources = context.ContentDir / "maps";
    const fs::path target = context.GameDir / "Maps";
    const TMapArt art = ArchiveArt(context.GameDir);
    std::vector<TCompiledMap> maps;
    std::vector<fs::path> folders;
    for (const fs::path& file : FilesUnder(sources)) {
        const fs::path relative = fs::relative(file, sources);
        if (file.extension() != ".yaml") {
            // Just the README.md at the top is left out; one inside a map's folder has a longer
            // relative path and is copied.
            if (relative != "README.md") WriteFile(target / relative, ReadText(file));
            continue;
        }
        const fs::path stem = relative.parent_path() / relative.stem();
        const std::string source = ReadText(file);
        maps.push_back(CompileMap(GameMapName(relative), source, ReadAssets(sources / stem), art));
        // Pushed together with the map, so that both lists share an index in the loop below.
        folders.push_back(target / stem);
    }
    // Needs all maps at once, so it waits for the end of the first pass.
    CheckMapSet(maps);
    for (std::size_t i = 0; i < maps.size(); ++i) {
        // The extension is appended, not replaced, so a stem with a dot in it, such as part.two,
        // keeps its full name.
        WriteFile(folders[i].string() + ".map", maps[i].Bytes);
        WriteMapFolder(maps[i], folders[i]);
    }
}

} // namespace mkdata
