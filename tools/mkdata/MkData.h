// The content builder: writes the game's default data folder from content/ and code.
// Every builder is deterministic: the same sources give the same bytes.
#pragma once

#include <filesystem>
#include <string>

namespace mkdata {

struct TBuildContext {
    std::filesystem::path GameDir;    // the game folder being written (Data/, System/, Music/, Maps/, Save/)
    std::filesystem::path ContentDir; // the sources in content/
};

// Each builder throws std::runtime_error with a message naming what failed.
void BuildImageArchives(const TBuildContext& context); // Data/*.pak (the four image archives)
void BuildFonts(const TBuildContext& context);         // System/Techno7.fnt, System/Techno14.fnt
void BuildSounds(const TBuildContext& context);        // Data/Sound.pak
void BuildMusic(const TBuildContext& context);         // Music/*.mic
void BuildMaps(const TBuildContext& context);          // Maps/..., map folders, Save/
void BuildSaves(const TBuildContext& context);         // Save/*.sav, after the maps they start on
void BuildSystemFiles(const TBuildContext& context);   // System/PDrawEx.dll (a data file)

// Every image record of the four archives on one labelled sheet.
void WriteContactSheet(const TBuildContext& context, const std::filesystem::path& png);

} // namespace mkdata
