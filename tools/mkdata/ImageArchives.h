// The settings of the four image archives, shared by the builder and the contact sheet.
#pragma once

#include "tools/mkdata/ImageCatalog.h"

namespace mkdata {

struct TArchiveSetting {
    const char* File;     // in the game folder's Data/
    const char* Password; // the game opens each archive with the same value from its own settings
    int RecordCount;      // the game searches exactly this many names and steps its loading bar by them
    art::TArtList (*Draw)();
};

// One row per archive, in the order the game loads them.
inline constexpr TArchiveSetting kArchiveSettings[] = {
    {"GraphMain.pak", "KRAV", 136, DrawMainImages},
    {"Models.pak", "KRAVM", 27, DrawModelImages},
    {"MapObjects.pak", "KRAVO", 79, DrawObjectImages},
    {"Effects.pak", "", 15, DrawEffectImages},
};

} // namespace mkdata
