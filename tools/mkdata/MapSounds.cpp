/*
 * Builds the sounds that maps can ask for by name, as samples made in code. Each recipe function
 * describes a sound as a list of layers, with a wave, times in seconds, pitches and filters, and
 * does no synthesis itself. The kRecipes table ties names to these functions; SynthesiseMapSound
 * looks up the name, calls the function and passes its description to Synthesise. IsMapSoundRecipe
 * searches the same table, so a caller can test a name first.
 */
#include "tools/mkdata/MapSounds.h"

#include "tools/mkdata/SoundSynth.h"

#include <stdexcept>

namespace mkdata {

namespace {

using W = TWave;

// A distorted voice over a radio: syllables of a buzzing voice between a squelch at either
// end, all under a steady hiss.
TSynthSound Radio() {
    TSynthSound radio{{{.Wave = W::Noise,
                        .Attack = 0.01,
                        .Sustain = 0.12,
                        .Decay = 0.05,
                        .StartHz = 44100,
                        .EndHz = 44100,
                        .HighPassHz = 1500,
                        .Volume = 0.8},
                       {.Wave = W::Noise,
                        .Start = 0.1,
                        .Attack = 0.05,
                        .Sustain = 2.6,
                        .Decay = 0.1,
                        .StartHz = 44100,
                        .EndHz = 44100,
                        .LowPassHz = 5000,
                        .HighPassHz = 2500,
                        .Volume = 0.12}},
                      70};
    // The seed is a constant, and the draws are taken in a fixed order: length, pitch, end pitch,
    // then the gap. A draw added or removed shifts all the later ones and changes the whole voice.
    TSynthRandom random(7070);
    double at = 0.25;
    for (int syllable = 0; syllable < 14; ++syllable) {
        // If Unit gives 0.5 each time, the syllable has a sustain of 0.14 seconds and a steady
        // pitch of 150 Hz, as the end factor is then 1.
        const double length = 0.08 + 0.12 * random.Unit();
        const double pitch = 120 + 60 * random.Unit();
        radio.Layers.push_back({.Wave = W::Saw,
                                .Start = at,
                                .Attack = 0.02,
                                .Sustain = length,
                                .Decay = 0.04,
                                .StartHz = pitch,
                                .EndHz = pitch * (0.8 + 0.4 * random.Unit()),
                                .VibratoHz = 30,
                                .VibratoDepth = 0.05,
                                .LowPassHz = 1800,
                                .HighPassHz = 400,
                                .Volume = 0.7});
        // Syllables 4 and 9 are followed by a longer pause of 0.25, which breaks the voice into
        // phrases; no random number is drawn for them. With length 0.14 the next syllable then
        // starts 0.14 + 0.05 + 0.25 = 0.44 seconds later.
        at += length + 0.05 + (syllable % 5 == 4 ? 0.25 : 0.03 * random.Unit());
    }
    // The loop has left at behind the last syllable, so the closing squelch moves along with the
    // random lengths.
    radio.Layers.push_back({.Wave = W::Noise,
                            .Start = at,
                            .Attack = 0.005,
                            .Sustain = 0.1,
                            .Decay = 0.05,
                            .StartHz = 44100,
                            .EndHz = 44100,
                            .HighPassHz = 1500,
                            .Volume = 0.8});
    // The squelch lasts 0.005 + 0.1 + 0.05 = 0.155 seconds, so the beep at 0.18 follows it after a
    // short gap.
    radio.Layers.push_back({.Wave = W::Sine,
                            .Start = at + 0.18,
                            .Attack = 0.005,
                            .Sustain = 0.1,
                            .Decay = 0.02,
                            .StartHz = 1200,
                            .EndHz = 1200,
                            .Volume = 0.3});
    return radio;
}

// A siren rising and falling, as a base raises the alarm.
TSynthSound Alarm() {
    // One vibrato cycle a second makes the siren's sweep, about four over the 4.05 seconds. The
    // second layer lies an octave higher, 1120 against 560 Hz, and shares the vibrato and envelope
    // so that both move as one.
    return {{{.Wave = W::Square,
              .Attack = 0.05,
              .Sustain = 3.6,
              .Decay = 0.4,
              .StartHz = 560,
              .EndHz = 560,
              .Duty = 0.4,
              .VibratoHz = 1.0,
              .VibratoDepth = 0.3,
              .LowPassHz = 3000},
             {.Wave = W::Triangle,
              .Attack = 0.05,
              .Sustain = 3.6,
              .Decay = 0.4,
              .StartHz = 1120,
              .EndHz = 1120,
              .VibratoHz = 1.0,
              .VibratoDepth = 0.3,
              .Volume = 0.4}},
            71};
}

struct TMapSoundRecipe {
    const char* Name;
    TSynthSound (*Make)();
};

// A new sound needs only its function and a row here; the test and the synthesis both pick it up.
constexpr TMapSoundRecipe kRecipes[] = {{"radio", Radio}, {"alarm", Alarm}};

} // namespace

bool IsMapSoundRecipe(const std::string& recipe) {
    for (const TMapSoundRecipe& r : kRecipes) {
        if (recipe == r.Name) return true;
    }
    return false;
}

// Names match exactly, case included, and an unknown one throws instead of giving silence.
std::vector<std::int16_t> SynthesiseMapSound(const std::string& recipe) {
    for (const TMapSoundRecipe& r : kRecipes) {
        if (recipe == r.Name) return Synthesise(r.Make());
    }
    throw std::runtime_error("no map sound named " + recipe);
}

} // namespace mkdata
