/*
 * Composes the game's three tunes as module data. Each public function describes a theme: its
 * timing, key, scale, rhythm, sections and playing order. Compose turns each section into one
 * four-bar pattern through TPatternWriter, which works out bass, pad, arpeggio and drums bar by
 * bar and then adds a melody from a seeded random walk. Orders refer to sections by position, so
 * sections can repeat without being stored twice.
 */
#include "tools/mkdata/MusicCompose.h"

#include "tools/mkdata/MusicInstruments.h"
#include "tools/mkdata/SoundSynth.h"

#include <algorithm>
#include <array>

namespace mkdata {

namespace {

// Must match the number of entries in TChannel and be a count that EncodeModule accepts.
constexpr int kChannels = 6;
constexpr int kBarRows = 16;
constexpr int kBarsPerPattern = kModuleRows / kBarRows;

// The values are column numbers in a pattern row. Kick and snare share chDrums, so one row cannot
// hold both.
enum TChannel { chBass, chArp, chMelody, chPad, chDrums, chHat };

// Effect numbers as module players know them. A cell has room for one effect, which is why timing,
// volume and note cuts compete for places.
constexpr int kEffectVibrato = 0x4;
constexpr int kEffectVolume = 0xC;
constexpr int kEffectExtended = 0xE;
constexpr int kEffectSpeed = 0xF;
constexpr int kNoteCut = 0xC0; // E-command: cut after the given tick

using TScale = std::array<int, 7>;
// Semitones above the key for the seven scale degrees.
constexpr TScale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr TScale kMajor = {0, 2, 4, 5, 7, 9, 11};

enum class TBassStyle { Halves, Eighths, RootFifth };
enum class TArpStyle { None, Pluck, Bell };

// Rows run from 0 to 15 within a bar; the same rhythm is used in every bar that has drums.
struct TRhythm {
    std::vector<int> Kick, Snare, Hat; // rows within a bar
    int SnareVolume = 64;
};

// Describes one pattern. Degree 0 is the key's own chord, so {0, 5, 2, 6} are the first, sixth,
// third and seventh chords of the scale. The bass has no switch and plays in every section.
struct TSection {
    std::array<int, kBarsPerPattern> Chords; // scale degrees, one chord per bar
    bool Drums, Melody, Arp, Pad;
    std::uint32_t MelodySeed;
};

struct TTheme {
    const char* Title;
    // Both are sent with the same effect, which players read as a speed below 32 and as a tempo
    // from 32 up, so each must stay on its side of that limit.
    int Speed, Tempo;
    int Key; // 0 = C
    TScale Scale;
    TBassStyle Bass;
    TArpStyle Arp;
    TRhythm Rhythm;
    std::vector<int> MelodyRows; // where melody notes may start within a bar
    std::vector<TSection> Sections;
    // Indexes into Sections, in playing order.
    std::vector<int> Orders;
};

int DegreeSemitones(const TScale& scale, int degree) {
    // The - 6 makes the division round down for negative degrees, so the index stays within 0..6.
    // In minor, degree -1 gives octave -1 and index 6, so 10 - 12 = -2; degree 9 gives 3 + 12 =
    // 15.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return scale[static_cast<std::size_t>(degree - octave * 7)] + 12 * octave;
}

// Folds a note into the module's three octaves, between `low` and `low` + 23.
int FitNote(int note, int low) {
    while (note < low) note += 12;
    while (note > low + 23 || note > 35) note -= 12;
    // With low at 12, note 43 comes down an octave to 31. Folding keeps the pitch name and changes
    // just the octave.
    return note;
}

// Writes one section into one pattern. It keeps references to the theme and the section, so both
// must outlive it, and Write moves the pattern out, so it can be called once.
class TPatternWriter {
public:
    TPatternWriter(const TTheme& theme, const TSection& section)
        : theme_(theme), section_(section), pattern_(EmptyPattern(kChannels)) {}

    TModulePattern Write() {
        // Goes first, because the pad and hat writers leave the timing effects in place and can
        // only do so once these are set.
        SetTiming();
        for (int bar = 0; bar < kBarsPerPattern; ++bar) {
            const int chord = section_.Chords[static_cast<std::size_t>(bar)];
            WriteBass(bar, chord);
            if (section_.Pad) WritePad(bar, chord);
            if (section_.Arp) WriteArp(bar, chord);
            if (section_.Drums) WriteDrums(bar);
        }
        if (section_.Melody) WriteMelody();
        return std::move(pattern_);
    }

private:
    TModuleCell& Cell(int row, int channel) {
        return pattern_.Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
    }

    // Replaces the whole cell, including any effect already there. Cells that may carry timing are
    // changed field by field instead.
    void Note(int row, int channel, int note, int sample, int effect = 0, int param = 0) {
        Cell(row, channel) = {note, sample, effect, param};
    }

    // Chords are stacked in thirds by taking every second degree: steps 0, 1, 2 and 3 give the
    // root, third, fifth and seventh. In A minor, chord 0 with step 1 is 9 + 3 = 12.
    int ChordTone(int chord, int step) const {
        return theme_.Key + DegreeSemitones(theme_.Scale, chord + 2 * step);
    }

    // Every pattern carries the timing, so the piece plays the same from any order.
    void SetTiming() {
        // Speed and tempo need two cells because each holds one effect; both are on row 0 so they
        // take hold together.
        Cell(0, chHat).Effect = kEffectSpeed;
        Cell(0, chHat).Param = theme_.Speed;
        Cell(0, chPad).Effect = kEffectSpeed;
        Cell(0, chPad).Param = theme_.Tempo;
    }

    void WriteBass(int bar, int chord) {
        const int row = bar * kBarRows;
        const int root = FitNote(ChordTone(chord, 0), 0);
        switch (theme_.Bass) {
        case TBassStyle::Halves:
            Note(row, chBass, root, kBass);
            Note(row + 8, chBass, root, kBass);
            break;
        case TBassStyle::Eighths:
            for (int r = 0; r < kBarRows; r += 2) {
                // Every fourth eighth jumps up an octave, at rows 6 and 14 of the bar. A root of
                // 12 or more would leave the bass range and folds back to itself.
                const int note = (r % 8 == 6) ? FitNote(root + 12, 0) : root;
                // The parameter, hex C4, cuts the note at tick 4, which separates the repeated
                // notes.
                Note(row + r, chBass, note, kBass, kEffectExtended, kNoteCut | 4);
            }
            break;
        case TBassStyle::RootFifth:
            Note(row, chBass, root, kBass);
            Note(row + 8, chBass, FitNote(ChordTone(chord, 2), 0), kBass);
            break;
        }
    }

    void WritePad(int bar, int chord) {
        const int row = bar * kBarRows;
        // Plays the chord's third and sets just note and sample, since row 0 of the pattern
        // carries the tempo here.
        Cell(row, chPad).Note = FitNote(ChordTone(chord, 1), 6);
        Cell(row, chPad).Sample = kPad;
    }

    void WriteArp(int bar, int chord) {
        if (theme_.Arp == TArpStyle::None) return;
        const int sample = theme_.Arp == TArpStyle::Bell ? kBell : kPluck;
        static constexpr std::array<int, 8> kSteps = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int r = 0; r < kBarRows; r += 2) {
            // A note on every second row gives eight per bar: up to the seventh and back down,
            // ending on the third so that the next bar can start on its root.
            const int step = kSteps[static_cast<std::size_t>(r / 2)];
            const int note = FitNote(ChordTone(chord, step), 12);
            // Every other note is softer, which marks the beat.
            const int volume = r % 4 == 0 ? 48 : 32;
            Note(bar * kBarRows + r, chArp, note, sample, kEffectVolume, volume);
        }
    }

    void WriteDrums(int bar) {
        const int row = bar * kBarRows;
        const TRhythm& rhythm = theme_.Rhythm;
        for (int r : rhythm.Kick) Note(row + r, chDrums, kDrumNote, kKick);
        for (int r : rhythm.Snare)
            Note(row + r, chDrums, kDrumNote, kSnare, kEffectVolume, rhythm.SnareVolume);
        for (int r : rhythm.Hat) {
            // Row 0 of the pattern holds the speed effect. The fast game theme has a hat on that
            // row, and a plain Note call would wipe out the speed.
            if (Cell(row + r, chHat).Effect == 0) {
                Note(row + r, chHat, kHatNote, kHat);
            } else {
                Cell(row + r, chHat).Note = kHatNote;
                Cell(row + r, chHat).Sample = kHat;
            }
        }
    }

    // A walk over the scale: strong beats take a chord tone, the rest step from the last
    // note, and each phrase rests before the next so the tune breathes.
    void WriteMelody() {
        // The seed fixes the tune. Each draw moves the generator on, so adding a melody row or a
        // draw changes the notes that follow as well.
        TSynthRandom random(section_.MelodySeed);
        int degree = section_.Chords[0] + 7;
        for (int bar = 0; bar < kBarsPerPattern; ++bar) {
            const int chord = section_.Chords[static_cast<std::size_t>(bar)];
            for (int r : theme_.MelodyRows) {
                const bool strong = r % 8 == 0;
                // Weak rows are sometimes left silent. Strong rows, 0 and 8 of a bar, skip this
                // draw and always get a note.
                if (!strong && random.Below(4) == 0) continue;
                if (strong) {
                    // Picks the root, third or fifth of the chord, an octave above the chord's own
                    // degree.
                    const int target = chord + 7 + 2 * random.Below(3);
                    degree = target;
                } else {
                    // Moves by at most two degrees and keeps weak notes within degrees 5 to 16, so
                    // the walk cannot drift away.
                    degree = std::clamp(degree + random.Below(5) - 2, 5, 16);
                }
                const int note = FitNote(theme_.Key + DegreeSemitones(theme_.Scale, degree), 12);
                Note(bar * kBarRows + r, chMelody, note, kLead, kEffectVolume, 44);
                // Sets vibrato two rows later, once the note has been struck. If another note
                // starts on that row, its Note call replaces the vibrato.
                AddVibrato(bar * kBarRows + r + 2);
            }
        }
        // Silences the melody at row 60 and replaces a note that fell there. A theme with a start
        // at row 14 can still sound at row 62.
        Note(kModuleRows - 4, chMelody, kNoNote, 0, kEffectExtended, kNoteCut);
    }

    void AddVibrato(int row) {
        if (row >= kModuleRows) return;
        TModuleCell& cell = Cell(row, chMelody);
        // Leaves a cell that already has a note or an effect as it is.
        if (cell.Note == kNoNote && cell.Effect == 0) {
            cell.Effect = kEffectVibrato;
            // The high digit is the vibrato's speed, 4, and the low digit its depth, 3.
            cell.Param = 0x43;
        }
    }

    const TTheme& theme_;
    const TSection& section_;
    TModulePattern pattern_;
};

// Patterns are added in section order, which is what makes the theme's orders valid pattern
// numbers.
TModule Compose(const TTheme& theme) {
    TModule module{theme.Title, kChannels, MakeInstruments(), theme.Orders, {}};
    for (const TSection& section : theme.Sections)
        module.Patterns.push_back(TPatternWriter(theme, section).Write());
    return module;
}

} // namespace

// A minor: i, VI, III, VII under a slow walking tune; about a minute, then it starts over.
TModule ComposeMenuTheme() {
    // A tick lasts 2.5 / 100 s, so a row of six ticks takes 0.15 s, a pattern 9.6 s and the six
    // orders 57.6 s. The first and last sections leave out drums and melody, which softens the
    // restart.
    return Compose({.Title = "Zentharo menu",
                    .Speed = 6,
                    .Tempo = 100,
                    .Key = 9,
                    .Scale = kMinor,
                    .Bass = TBassStyle::Halves,
                    .Arp = TArpStyle::Pluck,
                    .Rhythm = {{0, 10}, {8}, {4, 12}, 40},
                    .MelodyRows = {0, 4, 6, 8, 12},
                    .Sections = {{{0, 5, 2, 6}, false, false, true, true, 11},
                                 {{0, 5, 2, 6}, true, true, true, true, 12},
                                 {{3, 0, 4, 4}, true, true, true, true, 13},
                                 {{0, 5, 3, 4}, true, true, true, true, 14},
                                 {{0, 5, 0, 0}, false, false, true, true, 15}},
                    .Orders = {0, 1, 2, 1, 3, 4}});
}

// E minor, fast eighth-note bass and a full beat for the fights.
TModule ComposeGameTheme() {
    // Speed 5 at tempo 140 gives about 5.7 s a pattern and 51 s for the nine orders. The opening
    // section has no melody or pad and also closes the piece, so it is heard twice in a row when
    // the tune loops.
    return Compose({.Title = "Zentharo game",
                    .Speed = 5,
                    .Tempo = 140,
                    .Key = 4,
                    .Scale = kMinor,
                    .Bass = TBassStyle::Eighths,
                    .Arp = TArpStyle::Pluck,
                    .Rhythm = {{0, 6, 8, 14}, {4, 12}, {0, 2, 4, 6, 8, 10, 12, 14}, 64},
                    .MelodyRows = {0, 2, 3, 6, 8, 10, 12, 14},
                    .Sections = {{{0, 0, 5, 6}, true, false, true, false, 21},
                                 {{0, 5, 6, 4}, true, true, true, true, 22},
                                 {{3, 4, 0, 0}, true, true, false, true, 23},
                                 {{5, 6, 0, 4}, true, true, true, true, 24}},
                    .Orders = {0, 1, 1, 2, 3, 2, 3, 1, 0}});
}

// C major, bells over a pad, soft drums; it plays once while the names roll.
TModule ComposeAuthorsTheme() {
    // Lasts about 52 s: five patterns of some 10.4 s each. The last section drops the drums and
    // stays on the home chord for its final two bars, which gives the piece an ending.
    return Compose({.Title = "Zentharo credits",
                    .Speed = 6,
                    .Tempo = 92,
                    .Key = 0,
                    .Scale = kMajor,
                    .Bass = TBassStyle::RootFifth,
                    .Arp = TArpStyle::Bell,
                    .Rhythm = {{0}, {8}, {4, 12}, 28},
                    .MelodyRows = {0, 4, 8, 10, 12},
                    .Sections = {{{0, 4, 5, 3}, false, false, true, true, 31},
                                 {{0, 4, 5, 3}, true, true, true, true, 32},
                                 {{5, 3, 0, 4}, true, true, true, true, 33},
                                 {{3, 4, 0, 0}, false, true, true, true, 34}},
                    .Orders = {0, 1, 2, 1, 3}});
}

} // namespace mkdata
