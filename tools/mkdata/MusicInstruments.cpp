#include "tools/mkdata/MusicInstruments.h"

#include "tools/mkdata/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mkdata {

namespace {

// The Amiga clock over twice the C-2 period: the rate at which a sample plays at note 12.
constexpr double kBaseRate = 3546895.0 / 428.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct TPartial {
    double Harmonic; // multiple of the fundamental; whole numbers for tones that loop
    double Level;
    double DecayPerSecond;
};

struct TTone {
    int CycleSamples; // 32: middle C at note 12; 64: an octave lower
    std::vector<TPartial> Partials;
    double Attack;  // seconds
    double Length;  // seconds
    bool Sustained; // the envelope freezes at the end and the last cycles loop
};

std::vector<std::int8_t> To8Bit(const std::vector<double>& wave) {
    double loudest = 0.0;
    for (double s : wave) loudest = std::max(loudest, std::abs(s));
    const double scale = loudest > 0.0 ? 110.0 / loudest : 0.0;
    std::vector<std::int8_t> data(wave.size() + wave.size() % 2, 0);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        data[i] = static_cast<std::int8_t>(std::clamp(std::lround(wave[i] * scale), -127L, 127L));
    }
    return data;
}

TModuleSample MakeTone(const char* name, const TTone& tone) {
    // A sustained tone is a whole number of cycles long, so its loop joins without a click.
    auto count = static_cast<std::size_t>(tone.Length * kBaseRate);
    if (tone.Sustained) count -= count % static_cast<std::size_t>(tone.CycleSamples);
    std::vector<double> wave(count, 0.0);
    const double frozenAt = static_cast<double>(count) / kBaseRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kBaseRate;
        const double envTime = tone.Sustained ? std::min(t, frozenAt) : t;
        const double attack = std::min(1.0, t / tone.Attack);
        for (const TPartial& p : tone.Partials) {
            const double level = p.Level * std::exp(-p.DecayPerSecond * envTime);
            const double phase = static_cast<double>(i) / tone.CycleSamples * p.Harmonic;
            wave[i] += attack * level * std::sin(kTwoPi * phase);
        }
    }
    TModuleSample sample{name, To8Bit(wave), 64, 0, 0};
    if (tone.Sustained) {
        const int loop = tone.CycleSamples * 8;
        sample.LoopStart = static_cast<int>(count) - loop;
        sample.LoopLength = loop;
    }
    return sample;
}

// A plucked string: a burst of noise circulating in a delay of one cycle, averaged on each
// pass so the high partials die first.
TModuleSample MakePluck() {
    constexpr int cycle = 32;
    const auto count = static_cast<std::size_t>(0.9 * kBaseRate);
    TSynthRandom random(0x5EED);
    std::vector<double> wave(count);
    for (int i = 0; i < cycle; ++i) wave[static_cast<std::size_t>(i)] = random.Signed();
    for (std::size_t i = cycle; i < count; ++i) wave[i] = 0.497 * (wave[i - cycle] + wave[i - cycle + 1]);
    return {"pluck", To8Bit(wave), 64, 0, 0};
}

std::vector<double> Drum(double rate, const TSynthSound& sound) {
    // The effects synthesiser runs at its own rate; pick every n-th sample down to the
    // module rate (the sounds are band-limited by their filters, so this stays clean).
    const std::vector<double> full = SynthesiseFloat(sound);
    const double step = kSynthRate / rate;
    std::vector<double> out;
    for (double at = 0.0; at < static_cast<double>(full.size()); at += step) {
        out.push_back(full[static_cast<std::size_t>(at)]);
    }
    return out;
}

TModuleSample MakeKick() {
    const TSynthSound kick{{{.Wave = TWave::Sine,
                             .Attack = 0.001,
                             .Sustain = 0.02,
                             .Decay = 0.3,
                             .Punch = 0.5,
                             .StartHz = 160,
                             .EndHz = 40}},
                           7};
    return {"kick", To8Bit(Drum(kBaseRate, kick)), 64, 0, 0};
}

TModuleSample MakeSnare() {
    const TSynthSound snare{{{.Wave = TWave::Noise,
                              .Attack = 0.001,
                              .Sustain = 0.01,
                              .Decay = 0.2,
                              .StartHz = 44100,
                              .EndHz = 44100,
                              .LowPassHz = 3500,
                              .HighPassHz = 300},
                             {.Wave = TWave::Triangle,
                              .Attack = 0.001,
                              .Sustain = 0.01,
                              .Decay = 0.08,
                              .StartHz = 200,
                              .EndHz = 150,
                              .Volume = 0.7}},
                            8};
    return {"snare", To8Bit(Drum(kBaseRate, snare)), 56, 0, 0};
}

TModuleSample MakeHat() {
    const TSynthSound hat{{{.Wave = TWave::Noise,
                            .Attack = 0.001,
                            .Sustain = 0.005,
                            .Decay = 0.05,
                            .StartHz = 44100,
                            .EndHz = 44100,
                            .HighPassHz = 5000}},
                          9};
    return {"hat", To8Bit(Drum(2.0 * kBaseRate, hat)), 40, 0, 0};
}

} // namespace

std::vector<TModuleSample> MakeInstruments() {
    std::vector<TModuleSample> samples;
    samples.push_back(MakeTone(
        "bass", {64, {{1, 1.0, 1.2}, {2, 0.6, 3.0}, {3, 0.35, 5.0}, {4, 0.2, 8.0}}, 0.004, 0.5, true}));
    samples.push_back(MakePluck());
    samples.push_back(
        MakeTone("lead", {32,
                          {{1, 1.0, 0.3}, {2, 0.45, 0.5}, {3, 0.5, 0.8}, {5, 0.25, 1.2}, {7, 0.12, 1.5}},
                          0.01,
                          0.35,
                          true}));
    samples.push_back(
        MakeTone("pad", {64, {{1, 1.0, 0}, {2, 0.3, 0}, {3, 0.15, 0}, {4, 0.08, 0}}, 0.6, 0.9, true}));
    samples.push_back(MakeKick());
    samples.push_back(MakeSnare());
    samples.push_back(MakeHat());
    samples.push_back(MakeTone(
        "bell",
        {32, {{1, 1.0, 2.5}, {2.76, 0.5, 4.0}, {5.4, 0.25, 6.0}, {8.93, 0.12, 9.0}}, 0.002, 1.2, false}));
    return samples;
}

} // namespace mkdata
