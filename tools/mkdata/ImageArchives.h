// The settings of the four image archives, shared by the builder and the contact sheet.
#pragma once

#include "platform/archive/ArchiveKeys.h"
#include "tools/mkdata/ImageCatalog.h"

namespace mkdata {

struct TArchiveSetting {
    const char* File;     // in the game folder's Data/
    const char* Password; // the game's own key for the archive, from the archive reader's keys
    int RecordCount;      // the game searches exactly this many names and steps its loading bar by them
    art::TArtList (*Draw)();
};

// One row per archive, in the order the game loads them.
inline constexpr TArchiveSetting kArchiveSettings[] = {
    {"GraphMain.pak", plat::kArchiveKeys[0].Password, 136, DrawMainImages},
    {"Models.pak", plat::kArchiveKeys[1].Password, 27, DrawModelImages},
    {"MapObjects.pak", plat::kArchiveKeys[2].Password, 79, DrawObjectImages},
    {"Effects.pak", plat::kArchiveKeys[3].Password, 15, DrawEffectImages},
};

} // namespace mkdata
