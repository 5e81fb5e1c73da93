// The world with every picture and sound a fight uses: effect, corpse, debris and enemy images
// of known pattern counts in the three image lists, and the hit and death sounds, so their
// plays are recorded. The generator starts from a fixed seed and the clock that re-seeds it is
// fixed too.
#pragma once

#include "character/GameConst.h"
#include "character/Items.h"
#include "engine/ImageList.h"
#include "platform/system/Rtl.h"
#include "tests/world/WorldFixture.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/Remains.h"

#include <string>
#include <vector>

namespace zen::test {

// One row of the picture table. LoadImage builds a picture from each row, so expected boxes and
// last patterns in the tests can be worked out from these numbers.
struct TTestImage {
    // Selects the image list and its name table together; a value other than kTableMain or
    // kTableModels lands in the effects list.
    int Table;
    const char* Name;
    int Width;
    int Height;
    int Patterns;
};

// Pattern counts chosen so that every table's "count − k" stays positive.
inline const std::vector<TTestImage>& CombatImages() {
    // Built on the first call and then shared. The rows are const and SetUp makes new pictures
    // from them for each test, so a test that overwrites a picture's pixels does not disturb the
    // next one.
    static const std::vector<TTestImage> images = {
        {kTableMain, "blood", 8, 8, 4},
        {kTableMain, "BloodLabel", 16, 16, 4},
        {kTableMain, "BloodLuga", 24, 24, 2},
        {kTableMain, "MinBlood", 6, 6, 4},
        {kTableMain, "Gilsa", 4, 4, 8},
        {kTableMain, "Meat", 10, 10, 4},
        {kTableEffects, "explo", 64, 64, 5},
        {kTableEffects, "explo_big", 96, 96, 6},
        {kTableEffects, "MBurn", 44, 46, 4},
        {kTableEffects, "electro", 32, 32, 3},
        {kTableEffects, "Portal", 64, 64, 4},
        {kTableEffects, "iskry", 16, 16, 3},
        {kTableEffects, "fire", 32, 32, 4},
        {kTableEffects, "flame", 64, 64, 4},
        {kTableEffects, "shield", 64, 64, 3},
        {kTableEffects, "plasmsexplo", 64, 64, 5},
        {kTableEffects, "light", 64, 64, 1},
        {kTableEffects, "lightbig", 128, 128, 1},
        {kTableEffects, "lightsmall", 32, 32, 1},
        {kTableModels, "Bug", 42, 40, 7},
        {kTableModels, "fly", 56, 52, 6},
        {kTableModels, "nightfly", 64, 60, 10},
        {kTableModels, "Krall", 80, 72, 6},
        {kTableModels, "bull", 120, 100, 8},
        {kTableModels, "skardg", 90, 80, 6},
        {kTableModels, "lyagush", 70, 64, 14},
        {kTableModels, "brut", 100, 110, 6},
        {kTableModels, "slith", 80, 76, 6},
        {kTableModels, "pldie", 128, 140, 8},
        {kTableModels, "krall_dead", 80, 80, 6},
        {kTableModels, "bulldie", 120, 120, 8},
        {kTableModels, "skardg_die", 90, 90, 6},
        {kTableModels, "lyagushdie", 70, 70, 6},
        {kTableModels, "fly_dead", 56, 56, 6},
        {kTableModels, "nightfly_dead", 64, 64, 6},
        {kTableModels, "BugCorps", 42, 42, 1},
    };
    return images;
}

inline const std::vector<std::string>& CombatSounds() {
    static const std::vector<std::string> sounds = {
        "Hit",          "Bug_death",     "Brut_death", "Slith_death",    "krall_death",  "bull_death",
        "skardg_death", "lyagush_death", "fly_death",  "nightfly_death", "Player_death",
    };
    return sounds;
}

inline constexpr const char* kEnemyKinds[] = {"bug",    "fly",     "nightfly", "krall", "bull",
                                              "skardg", "lyagush", "brut",     "slith"};

class CombatFixture : public WorldFixture {
protected:
    // The base set-up has to be called by hand, because the framework runs only the most derived
    // SetUp.
    void SetUp() override {
        WorldFixture::SetUp();
        for (const TTestImage& image : CombatImages()) LoadImage(image);
        for (const std::string& sound : CombatSounds()) AddWave(sound);
        // AddEnemy sets RandSeed to this counter, so draws after a spawn start from 12345 and the
        // seed 777 lasts only until the first spawn.
        backend.CounterValue = 12345;
        plat::RandSeed = 777;
        // At 2 the damage is unscaled: a brut of level 1 has 26, against 13 at difficulty 0.
        Difficulty = 2;
        PlayerLevel = 1;
    }

    plat::TAGFImage* Picture(int table, const char* name) { return FindImage(table, name); }
    // The lookup is dereferenced unchecked, so the name must already be loaded in that table.
    int PatternsOf(int table, const char* name) { return Picture(table, name)->PatternCount(); }

    void AddWave(const std::string& name) {
        plat::TSoundPackEntry wave;
        wave.Name = name;
        wave.Samples.assign(16, 0);
        waves.Items.Add(wave);
    }

    bool LoggedInternalError(const std::string& code) const {
        // The whole line is compared, quotes and final full stop included; a longer line that
        // merely contains the code does not count.
        for (const std::string& line : LogMessages(folder.Path()))
            if (line == "Internal Error! Error code:\"" + code + "\".") return true;
        return false;
    }

    template <std::size_t S> static int ActiveCount(const std::array<TSprite, S>& family) {
        int count = 0;
        // Records are numbered from 1, so slot 0 is left out and a full enemy family counts
        // kMaxEnemies.
        for (std::size_t i = 1; i < S; ++i) count += family[i].Active ? 1 : 0;
        return count;
    }

    // The first enemy of a kind at (x, y), level and state as given.
    int Spawn(const std::string& kind, int x, int y, int level, int state = 0) {
        // The slot is read before the spawn; afterwards it is taken and FreeSlot would name
        // another.
        const int slot = FreeSlot(Enemies);
        AddEnemy(x, y, 0, state, kind, level);
        return slot;
    }

private:
    void LoadImage(const TTestImage& image) {
        std::vector<plat::TColor> colours;
        // Each pattern gets its own colour, 0x10 above the last: pattern 0 is 0x203040 and pattern
        // 3 is 0x203070. A pixel thus tells which pattern was drawn.
        for (int p = 0; p < image.Patterns; ++p)
            colours.push_back(0x203040u + static_cast<plat::TColor>(p) * 0x10);
        auto* picture = new plat::TAGFImage(MakeImage(image.Width, image.Height, colours));
        TAGFImageList& list = image.Table == kTableMain     ? listMain
                              : image.Table == kTableModels ? listModels
                                                            : listEffects;
        // Must choose by the same test as the list above, since the index from one is used in the
        // other.
        TImageNames& names = image.Table == kTableMain     ? ImageNamesMain
                             : image.Table == kTableModels ? ImageNamesModels
                                                           : ImageNamesEffects;
        // Add gives the picture's index, and the name goes to that same index so that Picture can
        // find it.
        names[static_cast<std::size_t>(list.Add(picture))] = image.Name;
    }
};

} // namespace zen::test
