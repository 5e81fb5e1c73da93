/*
 * Fills four image lists and four matching name tables from four archives, then answers look-ups
 * by name. LoadGraphPacks takes tables 1 to 4 in order and stops at the first failure. A look-up
 * finds a record number in the name table and uses it as the index into the list, so both must
 * keep the same order. The archives, lists and timer are the globals BindEngine sets, so binding
 * has to come before loading. A missing name asks the program to end, but the caller still gets a
 * value back and runs on.
 */
#include "engine/ImageList.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Widgets.h"
#include "platform/archive/VTDb.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Application.h"

#include <algorithm>

TImageNames ImageNamesMain;
TImageNames ImageNamesModels;
TImageNames ImageNamesObjects;
TImageNames ImageNamesEffects;
bool GraphicsLoadPending = true;
bool LoadingScreenOn = true;

namespace {

// The record counts the game was made with, not the archives' own: tables 1 to 4.
constexpr int kSearched[5] = {0, 136, 27, 79, 15};

TImageNames* NamesOf(int table) {
    switch (table) {
    case kTableMain:
        return &ImageNamesMain;
    case kTableModels:
        return &ImageNamesModels;
    case kTableObjects:
        return &ImageNamesObjects;
    case kTableEffects:
        return &ImageNamesEffects;
    default:
        return nullptr;
    }
}

// Reads the global at each call, so the result is null until BindEngine has set the lists;
// ArchiveOf works the same way.
TAGFImageList* ListOf(int table) {
    switch (table) {
    case kTableMain:
        return ImageListMain;
    case kTableModels:
        return ImageListModels;
    case kTableObjects:
        return ImageListObjects;
    case kTableEffects:
        return ImageListEffects;
    default:
        return nullptr;
    }
}

plat::TVTDb* ArchiveOf(int table) {
    switch (table) {
    case kTableMain:
        return VTDMain;
    case kTableModels:
        return VTDModels;
    case kTableObjects:
        return VTDObjects;
    case kTableEffects:
        return VTDEffects;
    default:
        return nullptr;
    }
}

// Indexes without a range check, so table must lie in 0 to 4; LoadGraphPacks passes 1 to 4.
const char* PackLabel(int table) {
    static constexpr const char* kLabels[5] = {"", "Main", "Models", "Objects", "Effects"};
    return kLabels[table];
}

// A player who finds the game gone wants to know why: one line, for the first missing name.
bool MissingImageReported = false;

// The flag limits the log to one line, but the timer stop and the request to end are repeated for
// each missing name.
void StopForMissingImage(int table, std::string_view name) {
    if (!MissingImageReported) {
        MissingImageReported = true;
        WriteLog("Image (" + std::string(name) + ") not found in image table " + std::to_string(table), true);
    }
    if (PowerTimer) PowerTimer->MayProcess = false;
    RequestTerminate();
}

// One archive into its list and its name table; false when the program has to end.
bool LoadGraphPack(int table) {
    plat::TVTDb* db = ArchiveOf(table);
    TAGFImageList* list = ListOf(table);
    const std::string file = db ? db->FileName : std::string();
    // The limit is tested before the list loads anything: 151 records pass, 152 end the load. An
    // Open that fails is not reported here; LoadFromVTDb opens the archive again below, and its
    // non-zero result writes the log line.
    if (db && db->Open() == 0 && db->RecordCount() > kImageTableSize) {
        WriteLog("Graph pack " + std::string(PackLabel(table)) + " (" + file + ") has more than " +
                     std::to_string(kImageTableSize) + " records",
                 true);
        return false;
    }
    // The name table is filled from the record numbers while the list holds only the images:
    // one record of another kind would shift every later name onto another picture.
    if (db && db->IsOpen()) {
        // With the records image, other, image, the third name would stand at entry 2 while its
        // picture had index 1.
        for (int i = 0; i < db->RecordCount(); ++i) {
            if (db->RecordType(i) == plat::kRecordTypeImage) continue;
            const std::string pack = "Graph pack " + std::string(PackLabel(table)) + " (" + file + ")";
            WriteLog(pack + " has a record that is not an image: " + db->RecordName(i), true);
            return false;
        }
    }
    // A failure part-way through leaves the images loaded so far in the list.
    if (!db || !list || list->LoadFromVTDb(*db) != 0) {
        WriteLog("Graph pack " + std::string(PackLabel(table)) + " (" + file + ") could not be loaded", true);
        return false;
    }
    TImageNames& names = *NamesOf(table);
    // Reached only after the list has loaded, so a pack that fails leaves its name table as it
    // was.
    const int count = std::min(db->RecordCount(), kImageTableSize);
    for (int i = 0; i < count; ++i) names[static_cast<std::size_t>(i)] = db->RecordName(i);
    WriteLog("Graph pack " + std::string(PackLabel(table)) + " initialized", true);
    return true;
}

} // namespace

TAGFImageList::TAGFImageList(plat::TPowerDraw* powerDraw) : PowerDraw(powerDraw) {}

TAGFImageList::~TAGFImageList() = default;

// The pointer is borrowed: the list still owns the image, so a caller must not delete it.
plat::TAGFImage* TAGFImageList::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return images_[static_cast<std::size_t>(index)].get();
}

// Takes ownership of the image. The search for the same pointer keeps two entries from owning one
// object, which would then be deleted twice.
int TAGFImageList::Add(plat::TAGFImage* image) {
    for (int i = 0; i < Count(); ++i)
        if (images_[static_cast<std::size_t>(i)].get() == image) return i;
    images_.emplace_back(image);
    return Count() - 1;
}

int TAGFImageList::AddFromArchive(const plat::TVTDb& db, const std::string& key, std::uint32_t texFormat) {
    if (!PowerDraw) return -1;
    auto image = std::make_unique<plat::TAGFImage>(PowerDraw);
    const int result = image->LoadFromVTDb(db, key, texFormat);
    if (result != 0) return result;
    // Ownership passes to the list only here; on the failure return above, the local unique_ptr
    // frees the image and the list is unchanged.
    return Add(image.release());
}

// Nothing is emptied first, so a second call appends its images after those already held.
int TAGFImageList::LoadFromVTDb(plat::TVTDb& db) {
    if (!PowerDraw) return -1;
    const int opened = db.Open();
    if (opened != 0) return opened;
    const std::uint32_t defaultFormat = PowerDraw->TextureFormat();
    for (int i = 0; i < db.RecordCount(); ++i) {
        if (db.RecordType(i) == plat::kRecordTypeImage) {
            bool accept = true;
            std::uint32_t texFormat = defaultFormat;
            // Both choices start from their defaults for each record, so a handler's answer for
            // one does not carry over to the next. A skipped record takes no index, and every
            // later image then sits one below its record number; a list that the name tables serve
            // must not skip any.
            if (OnLoad) OnLoad(*this, LowerAscii(db.RecordName(i)), Count(), accept, texFormat);
            if (accept) {
                const int added = AddFromArchive(db, db.RecordName(i), texFormat);
                if (added < 0) return added;
            }
        }
        // The bar moves for every record, image or not, accepted or not.
        DrawLoadingScreen();
    }
    return 0;
}

void LoadGraphPacks() {
    // Cleared before the work starts, so a failed load is not taken up again on a later tick.
    GraphicsLoadPending = false;
    for (int table = kTableMain; table <= kTableEffects; ++table) {
        if (!LoadGraphPack(table)) {
            RequestTerminate();
            return;
        }
    }
    WriteLog("Game loaded succesfully", true);
    // Cleared only once all four packs are in; after a failure the flag stays set.
    LoadingScreenOn = false;
}

namespace {

// The index of name among the names the table's lookups search, or -1.
int FoundIndex(int table, std::string_view name) {
    // The null test also guards the kSearched index below. Only the first kSearched entries count:
    // for table 3 these are 0 to 78, so a name at entry 79 is not found. Case is ignored, and of
    // two equal names the lower index wins.
    const TImageNames* names = NamesOf(table);
    if (!names) return -1;
    const std::string wanted = LowerAscii(name);
    for (int i = 0; i < kSearched[table]; ++i)
        if (LowerAscii((*names)[static_cast<std::size_t>(i)]) == wanted) return i;
    return -1;
}

} // namespace

// Index 0 is also a valid result, so a caller cannot tell a missing name from the first entry;
// HasImage can.
int ImageIndex(int table, std::string_view name) {
    const int index = FoundIndex(table, name);
    if (index >= 0) return index;
    StopForMissingImage(table, name);
    return 0;
}

bool HasImage(int table, std::string_view name) {
    return FoundIndex(table, name) >= 0;
}

// A missing name goes through ImageIndex and so ends the program; until then the caller gets the
// image at index 0, or null from an empty list.
plat::TAGFImage* FindImage(int table, std::string_view name) {
    const int index = ImageIndex(table, name);
    const TAGFImageList* list = ListOf(table);
    return list ? list->Items(index) : nullptr;
}

void ResetImageCatalog() {
    for (TImageNames* names : {&ImageNamesMain, &ImageNamesModels, &ImageNamesObjects, &ImageNamesEffects})
        names->fill(std::string());
    GraphicsLoadPending = true;
    LoadingScreenOn = true;
    // Lets the next missing name be logged again.
    MissingImageReported = false;
}
