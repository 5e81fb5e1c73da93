// The image catalogue: four image lists filled from the four archives in the first tick of
// the main menu, behind the loading screen, and the lookup of an image by its record name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class TAGFImage;
class TPowerDraw;
class TVTDb;
} // namespace plat

class TAGFImageList {
public:
    // Called for each image record before it loads; Key is the record name lower-cased, Index
    // the index the image will get. Clearing Accept skips the record.
    using TAGFLoadNotifyEvent = std::function<void(TAGFImageList& sender, const std::string& key, int index,
                                                   bool& accept, std::uint32_t& texFormat)>;

    explicit TAGFImageList(plat::TPowerDraw* powerDraw = nullptr);
    ~TAGFImageList();
    TAGFImageList(const TAGFImageList&) = delete;
    TAGFImageList& operator=(const TAGFImageList&) = delete;

    plat::TPowerDraw* PowerDraw = nullptr;
    TAGFLoadNotifyEvent OnLoad;

    // Null when the index is out of range.
    plat::TAGFImage* Items(int index) const;
    int Count() const { return static_cast<int>(images_.size()); }
    // The list keeps the image for the whole run. An image already in it keeps its index.
    int Add(plat::TAGFImage* image);
    // -1 without a renderer; otherwise the new image's index or the loader's failure.
    int AddFromArchive(const plat::TVTDb& db, const std::string& key, std::uint32_t texFormat);
    // Every image record of the archive, with a loading frame after every record. 0 = ok.
    int LoadFromVTDb(plat::TVTDb& db);

private:
    std::vector<std::unique_ptr<plat::TAGFImage>> images_;
};

inline constexpr int kImageTableSize = 151;
using TImageNames = std::array<std::string, kImageTableSize>;

// Entry i is the name of record i of its archive, as stored.
extern TImageNames ImageNamesMain;
extern TImageNames ImageNamesModels;
extern TImageNames ImageNamesObjects;
extern TImageNames ImageNamesEffects;

// The main menu shows the loading screen while LoadingScreenOn and loads while
// GraphicsLoadPending; both are True at start.
extern bool GraphicsLoadPending;
extern bool LoadingScreenOn;

// Loads the four archives into the four lists. A failure ends the program.
void LoadGraphPacks();

// The four image tables, by the numbers the image look-ups take.
inline constexpr int kTableMain = 1;
inline constexpr int kTableModels = 2;
inline constexpr int kTableObjects = 3;
inline constexpr int kTableEffects = 4;

// The index of Name in one of the four tables, searched over the counts the game was made
// with. A missing name ends the program and gives 0.
int ImageIndex(int table, std::string_view name);
// Whether ImageIndex finds Name, without the stop a missing name makes: for names read from a
// file, which are checked before the game relies on them.
bool HasImage(int table, std::string_view name);
// The image of that name in the table's list (null while the lists are empty).
plat::TAGFImage* FindImage(int table, std::string_view name);

// The catalogue as at program start: names and flags cleared. The lists belong to the form.
void ResetImageCatalog();
