// Cuts the fuzz targets' first inputs from a built game folder: each loader starts from real
// files of its own format, made small where the file is large so that every run of the fuzzer
// is quick. Usage: zen_fuzz_seeds <game folder> <corpus folder>
#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "game/MapFile.h"
#include "game/RecordFile.h"
#include "platform/archive/ArchiveKeys.h"
#include "platform/archive/VTDb.h"
#include "platform/audio/SoundPack.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Files.h"
#include "platform/system/Strings.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Turns the files of a built game folder into seeds, each written to a corpus subfolder named
// after the fuzz target that reads it. The Cut functions gather their sources, reshape them to the
// input layout of their target and hand the bytes to one shared TCorpus, which writes and counts
// them. Repacked archives, sound packs and cut streams pass through a file in the temp folder,
// because their writers save to a path; it is read back and then removed. The layouts must stay in
// step with the targets: the part marker for map_images, the leading loop byte for stream, the
// line groups for map_lines.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// File names are lowered before the comparison, so the ending itself must be given in lower case.
// A folder that does not exist gives an empty list, which lets a game folder without saves or
// music pass. Sorting removes the directory iterator's unspecified order, so seeds are cut in the
// same order on each run.
std::vector<fs::path> FilesEndingWith(const fs::path& dir, const std::string& ending) {
    std::vector<fs::path> found;
    if (!fs::exists(dir)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && plat::LowerCase(entry.path().filename().string()).ends_with(ending))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// A name for a seed that says where it was cut from.
std::string SeedName(const fs::path& game, const fs::path& file) {
    // The path inside the game folder is flattened into one file name: Maps/Campaign/aircrash.map
    // becomes Maps_Campaign_aircrash.map.
    std::string name = fs::relative(file, game).string();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

class TCorpus {
public:
    explicit TCorpus(fs::path root) : root_(std::move(root)) {}
    // The target's subfolder is made on demand by WriteBytes, which also replaces a file of the
    // same name. The count goes up once per call.
    void Add(const std::string& target, const std::string& name, std::string_view bytes) {
        zen::fuzz::WriteBytes((root_ / target / name).string(), bytes);
        ++count_;
    }
    int Count() const { return count_; }

private:
    fs::path root_;
    int count_ = 0;
};

void CutMaps(const fs::path& game, TCorpus& corpus) {
    for (const fs::path& map : FilesEndingWith(game / "Maps", ".map"))
        corpus.Add("map_file", SeedName(game, map), ReadAll(map));
    for (const fs::path& bitmap : FilesEndingWith(game / "Maps", ".bmp"))
        corpus.Add("bitmap", SeedName(game, bitmap), ReadAll(bitmap));
    for (const fs::path& list : FilesEndingWith(game / "Maps", "list.txt")) {
        const std::string text = ReadAll(list);
        std::string whole = text;
        for (const std::string& line : plat::SplitTextLines(text)) {
            const fs::path bitmap = list.parent_path() / (line + ".bmp");
            // A line without a bitmap still adds a marker and an empty part. Without that, the
            // bitmaps after it would move up and be paired with the wrong lines, as the target
            // matches part i to line i - 1.
            const std::string bytes = fs::is_regular_file(bitmap) ? ReadAll(bitmap) : std::string();
            whole.append(zen::fuzz::kPartMarker).append(bytes);
            // Each picture also alone, under a list of its one line.
            if (!bytes.empty())
                corpus.Add("map_images", SeedName(game, bitmap) + ".alone",
                           line + "\r\n" + std::string(zen::fuzz::kPartMarker) + bytes);
        }
        corpus.Add("map_images", SeedName(game, list), whole);
    }
}

// The smallest image records of each archive, packed again under the archive's own password.
void CutArchives(const fs::path& game, TCorpus& corpus) {
    // The index of a name here also picks its entry in kArchiveKeys, so both must keep the same
    // order.
    const char* const files[4] = {"GraphMain.pak", "Models.pak", "MapObjects.pak", "Effects.pak"};
    for (std::size_t i = 0; i < 4; ++i) {
        plat::TVTDb db;
        db.FileName = (game / "Data" / files[i]).string();
        db.Password = plat::kArchiveKeys[i].Password;
        if (db.Open() != 0) continue;
        // The size comes first in the pair so that the plain sort orders by it; equal sizes fall
        // back to the record index.
        std::vector<std::pair<std::size_t, int>> bySize;
        for (int r = 0; r < db.RecordCount(); ++r) {
            std::vector<std::uint8_t> bytes;
            db.ReadRecord(db.RecordName(r), bytes);
            bySize.emplace_back(bytes.size(), r);
        }
        std::sort(bySize.begin(), bySize.end());
        plat::TVTDbWriter writer;
        for (std::size_t k = 0; k < std::min<std::size_t>(3, bySize.size()); ++k) {
            std::vector<std::uint8_t> bytes;
            db.ReadRecord(db.RecordName(bySize[k].second), bytes);
            writer.Add(db.RecordName(bySize[k].second), db.RecordType(bySize[k].second), bytes);
        }
        const fs::path out = fs::temp_directory_path() / "zen-seed.pak";
        if (writer.Save(out.string(), plat::kArchiveKeys[i].Password))
            corpus.Add("archive", files[i], ReadAll(out));
        fs::remove(out);
    }
}

void CutSounds(const fs::path& game, TCorpus& corpus) {
    std::vector<plat::TSoundPackEntry> entries;
    if (plat::LoadSoundPack((game / "Data/Sound.pak").string(), entries)) {
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.Samples.size() < b.Samples.size(); });
        // The minimum matters for a pack of fewer than three waves, which resize would otherwise
        // pad with empty entries.
        entries.resize(std::min<std::size_t>(entries.size(), 3));
        const fs::path out = fs::temp_directory_path() / "zen-seed-sound.pak";
        if (plat::SaveSoundPack(out.string(), entries)) corpus.Add("sound_pack", "Sound.pak", ReadAll(out));
        fs::remove(out);
    }
    for (const fs::path& module : FilesEndingWith(game / "Music", ".mic"))
        corpus.Add("module", SeedName(game, module), ReadAll(module));
    for (const fs::path& font : FilesEndingWith(game / "System", ".fnt"))
        corpus.Add("font", SeedName(game, font), ReadAll(font));
}

// The first frames of each map sound, as WAV, FLAC and Ogg Vorbis, looped and not.
void CutStreams(const fs::path& game, TCorpus& corpus) {
    // Each sound is read once and its opening frames are encoded three times; each encoding gives
    // two seeds that differ in the leading byte alone. A sound that cannot be opened is passed
    // over.
    for (const fs::path& sound : FilesEndingWith(game / "Maps", ".wav")) {
        SF_INFO info{};
        SNDFILE* in = sf_open(sound.c_str(), SFM_READ, &info);
        if (!in) continue;
        // A frame holds one sample per channel, so 2048 stereo frames need 4096 shorts.
        std::vector<short> frames(static_cast<std::size_t>(2048 * info.channels));
        const sf_count_t got = sf_readf_short(in, frames.data(), 2048);
        sf_close(in);
        const std::pair<const char*, int> formats[] = {{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                                       {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                                       {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}};
        for (const auto& [ending, format] : formats) {
            SF_INFO outInfo{};
            outInfo.samplerate = info.samplerate;
            outInfo.channels = info.channels;
            outInfo.format = format;
            const fs::path cut = fs::temp_directory_path() / (std::string("zen-seed.") + ending);
            SNDFILE* out = sf_open(cut.c_str(), SFM_WRITE, &outInfo);
            // A format that cannot be opened for writing costs its own two seeds; the others are
            // still tried.
            if (!out) continue;
            // A sound shorter than 2048 frames gave fewer, and just those are written, not the
            // zeros left in the buffer.
            sf_writef_short(out, frames.data(), got);
            // Closing completes the file, so it has to come before the bytes are read back.
            sf_close(out);
            const std::string bytes = ReadAll(cut);
            fs::remove(cut);
            // The stream target takes the low bit of the first byte as its loop flag: 0 here, 1 in
            // the next seed. The count constructor is needed for the zero, since a "\0" literal
            // would convert to an empty string.
            corpus.Add("stream", SeedName(game, sound) + "." + ending, std::string(1, '\0') + bytes);
            corpus.Add("stream", SeedName(game, sound) + ".looped." + ending, std::string(1, '\1') + bytes);
        }
    }
}

// The text files of the maps: scripts, dialogs and custom scenarios, as they are.
void CutMapTexts(const fs::path& game, TCorpus& corpus) {
    for (const fs::path& text : FilesEndingWith(game / "Maps", ".txt")) {
        // The folder directly around the file decides the target. Texts elsewhere, such as an
        // Images folder's List.txt, get a null target and are skipped.
        const std::string folder = plat::LowerCase(text.parent_path().filename().string());
        const char* target = folder == "scripts"            ? "script"
                             : folder == "dialogs"          ? "dialog"
                             : folder == "customscenarious" ? "scenario"
                                                            : nullptr;
        if (target) corpus.Add(target, SeedName(game, text), ReadAll(text));
    }
}

// The script lines of every map as the map_lines target reads them: eleven lines of the
// header, then eleven for each armed trigger.
void CutMapLines(const fs::path& game, TCorpus& corpus) {
    for (const fs::path& path : FilesEndingWith(game / "Maps", ".map")) {
        const std::string bytes = ReadAll(path);
        plat::TRecordReader reader(plat::TBytes(bytes.begin(), bytes.end()));
        TMapFile map;
        try {
            ReadMapFile(reader, map);
        } catch (const std::exception&) {
            // A map that cannot be parsed gives no lines here, though CutMaps still adds its raw
            // bytes as a map_file seed.
            continue;
        }
        std::string lines;
        const auto add = [&](const TMapScript& script) {
            // Script lines are counted from 1, and empty ones are written too, so that each script
            // fills its full group and the next one starts where the target looks for it.
            for (int i = 1; i <= kMapScriptLines; ++i) lines += script[static_cast<std::size_t>(i)] + "\r\n";
        };
        add(map.Header.Script);
        // Unarmed triggers are left out, so the armed ones close up: if just triggers 2 and 5 are
        // armed, the target lays their lines into its triggers 1 and 2.
        for (int t = 1; t <= kMaxTriggers; ++t)
            if (map.Triggers[static_cast<std::size_t>(t)].Active == 1)
                add(map.Triggers[static_cast<std::size_t>(t)].Script);
        corpus.Add("map_lines", SeedName(game, path), lines);
    }
}

// The saves of the folder, and a records table of each survival map, as the game writes both.
void CutSavesAndRecords(const fs::path& game, TCorpus& corpus) {
    for (const fs::path& save : FilesEndingWith(game / "Save", ".sav"))
        corpus.Add("save", SeedName(game, save), ReadAll(save));
    for (const fs::path& map : FilesEndingWith(game / "Maps" / "Survive", ".map")) {
        TRecordsTable table;
        // Rows start at 1 and their values fall by 100: 500 for the first, 400 for the second.
        for (int row = 1; row <= kRecordRows; ++row)
            table[static_cast<std::size_t>(row)] = {map.stem().string() + std::to_string(row),
                                                    600 - 100 * row};
        const plat::TBytes bytes = WriteRecordFile(table);
        corpus.Add("records", SeedName(game, map) + ".rec", std::string(bytes.begin(), bytes.end()));
    }
    for (const fs::path& records : FilesEndingWith(game / "Maps" / "Survive", ".rec"))
        corpus.Add("records", SeedName(game, records), ReadAll(records));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zen_fuzz_seeds <game folder> <corpus folder>\n";
        return 2;
    }
    const fs::path game = argv[1];
    TCorpus corpus(argv[2]);
    CutMaps(game, corpus);
    CutArchives(game, corpus);
    CutSounds(game, corpus);
    CutStreams(game, corpus);
    CutMapTexts(game, corpus);
    CutMapLines(game, corpus);
    CutSavesAndRecords(game, corpus);
    std::cout << corpus.Count() << " seeds cut from " << game.string() << "\n";
    // The exit status is 1 when no seed was cut, for instance from a wrong folder, and 2 for a
    // wrong number of arguments.
    return corpus.Count() > 0 ? 0 : 1;
}
