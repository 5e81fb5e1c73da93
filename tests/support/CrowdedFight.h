// A crowded fight on the loaded map, for the frame tests and the benchmarks: every enemy slot
// taken by the nine kinds and every debris family full (effects, meat, casings, corpses,
// blood), spread over the whole view.
#pragma once

#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/Remains.h"
#include "world/World.h"

namespace zentest {

inline const char* const kCrowdKinds[] = {"bug",    "fly",     "nightfly", "krall", "bull",
                                          "skardg", "lyagush", "brut",     "slith"};
inline const char* const kCorpseKinds[] = {"player",  "krall", "bull",     "skardg",
                                           "lyagush", "fly",   "nightfly", "bug"};
inline const char* const kEffectKinds[] = {"explo", "bigexplo", "blueexplo", "blood",  "electro",    "portal",
                                           "iskry", "fire",     "flame",     "shield", "plasmaexplo"};

// A point of the view for the n-th record of a family, spread over the whole screen.
inline int SpreadX(int n) {
    return n * 37 % 760;
}
inline int SpreadY(int n) {
    return n * 53 % 560;
}

inline void FillEnemies() {
    for (int n = 1; FreeSlot(Enemies) != 0; ++n)
        AddEnemy(SpreadX(n), SpreadY(n), n * 10, 0, kCrowdKinds[n % 9], n % 120);
}

// The effects and the flying meat are topped up too, so a benchmark's ticks never run out.
inline void FillDebris() {
    for (int n = 1; FreeSlot(Effects) != 0; ++n) AddEffect(kEffectKinds[n % 11], SpreadX(n), SpreadY(n));
    for (int n = 1; FreeSlot(Meat) != 0; ++n) AddMeat(SpreadX(n), SpreadY(n));
    for (int n = 1; FreeSlot(Casings) != 0; ++n) AddShellCasing(SpreadX(n), SpreadY(n), n * 7);
    for (int n = 1; FreeSlot(Corpses) != 0; ++n) AddCorpse(kCorpseKinds[n % 8], SpreadX(n), SpreadY(n), n, n);
    for (int n = 1; FreeSlot(BloodLabels) != 0; ++n) AddBloodLabel(n % 3, SpreadX(n), SpreadY(n));
}

} // namespace zentest
