// The instruments of the music pieces, synthesised as 8-bit module samples. Tones are tuned
// so that note 12 (C-2, period 428) sounds as middle C.
#pragma once

#include "tools/mkdata/ModuleWriter.h"

namespace mkdata {

// Sample slots shared by the three pieces.
enum TInstrument {
    kBass = 1, // round plucked bass, sustained
    kPluck,    // plucked string, decays
    kLead,     // bright reed for melodies, sustained (vibrato comes from the patterns)
    kPad,      // soft slow-rising pad, sustained
    kKick,
    kSnare,
    kHat,  // played at C-3 (note 24)
    kBell, // glassy bell, decays
    kInstrumentCount = kBell
};

inline constexpr int kDrumNote = 12;
inline constexpr int kHatNote = 24;

std::vector<TModuleSample> MakeInstruments();

} // namespace mkdata
