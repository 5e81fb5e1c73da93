/*
 * Turns a sound recipe into 16-bit samples, mixing in doubles so that layers may sum past full
 * scale before the level is set once at the end. For each layer an oscillator steps at the swept
 * pitch, its output runs through a low-pass and then a high-pass, and the envelope shapes what is
 * added to the shared mix. A loop is crossfaded while still in doubles, between SynthesiseFloat
 * and ToPcm16.
 */
#include "tools/mkdata/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mkdata {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double LayerLength(const TSynthLayer& layer) {
    return layer.Attack + layer.Sustain + layer.Decay;
}

// Squared decay: it falls quickly and tails off, which reads as a natural ring-out.
double Envelope(const TSynthLayer& layer, double t) {
    // A zero Attack or Sustain fails its test, so neither is ever a divisor.
    if (t < layer.Attack) return t / layer.Attack;
    t -= layer.Attack;
    if (t < layer.Sustain) return 1.0 + layer.Punch * (1.0 - t / layer.Sustain);
    t -= layer.Sustain;
    if (layer.Decay <= 0.0 || t >= layer.Decay) return 0.0;
    const double left = 1.0 - t / layer.Decay;
    return left * left;
}

double Pitch(const TSynthLayer& layer, double t) {
    double span = LayerLength(layer);
    if (layer.RepeatEvery > 0.0) {
        span = layer.RepeatEvery;
        // Wrapping t restarts the vibrato along with the sweep, and EndHz is now approached within
        // each repeat.
        t = std::fmod(t, layer.RepeatEvery);
    }
    const double progress = span > 0.0 ? t / span : 0.0;
    // Equal times give equal ratios: 440 to 110 Hz passes 220 halfway. StartHz is a divisor and
    // must not be zero.
    double hz = layer.StartHz * std::pow(layer.EndHz / layer.StartHz, progress);
    if (layer.VibratoDepth > 0.0) hz *= 1.0 + layer.VibratoDepth * std::sin(kTwoPi * layer.VibratoHz * t);
    return hz;
}

class TOscillator {
public:
    TOscillator(const TSynthLayer& layer, std::uint32_t seed) : layer_(layer), random_(seed) {}

    double Step(double hz) {
        phase_ += hz / kSynthRate;
        if (phase_ >= 1.0) {
            phase_ -= std::floor(phase_);
            // Noise changes only when a cycle wraps, so pitch sets its coarseness: at 441 Hz a
            // value holds for about 100 samples. Until the first wrap it is 0.
            noiseValue_ = random_.Signed();
        }
        switch (layer_.Wave) {
        case TWave::Square:
            return phase_ < layer_.Duty ? 1.0 : -1.0;
        case TWave::Saw:
            return 2.0 * phase_ - 1.0;
        case TWave::Triangle:
            return phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
        case TWave::Sine:
            return std::sin(kTwoPi * phase_);
        case TWave::Noise:
            return noiseValue_;
        }
        return 0.0;
    }

private:
    // Held by reference, so the layer must outlive the oscillator.
    const TSynthLayer& layer_;
    TSynthRandom random_;
    double phase_ = 0.0;
    double noiseValue_ = 0.0;
};

// The share of the gap to its input that a one-pole filter closes per sample, about 0.133 at 1000
// Hz.
double OnePoleFactor(double hz) {
    return 1.0 - std::exp(-kTwoPi * hz / kSynthRate);
}

void AddLayer(const TSynthLayer& layer, std::uint32_t seed, std::vector<double>& mix) {
    const auto first = static_cast<std::size_t>(std::lround(layer.Start * kSynthRate));
    const auto count = static_cast<std::size_t>(std::lround(LayerLength(layer) * kSynthRate));
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    TOscillator oscillator(layer, seed);
    // A factor of 1 makes low equal the input, and a high factor of 0 keeps highBase at 0, so an
    // absent filter changes nothing.
    const double lowFactor = layer.LowPassHz > 0.0 ? OnePoleFactor(layer.LowPassHz) : 1.0;
    const double highFactor = layer.HighPassHz > 0.0 ? OnePoleFactor(layer.HighPassHz) : 0.0;
    double low = 0.0;
    double highBase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        low += lowFactor * (oscillator.Step(Pitch(layer, t)) - low);
        highBase += highFactor * (low - highBase);
        mix[first + i] += (low - highBase) * Envelope(layer, t) * layer.Volume;
    }
}

} // namespace

std::uint32_t TSynthRandom::Next() {
    // A zero state would stay zero for good; the constructor replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double TSynthRandom::Unit() {
    return static_cast<double>(Next()) / 4294967296.0;
}

double TSynthRandom::Signed() {
    return 2.0 * Unit() - 1.0;
}

int TSynthRandom::Below(int n) {
    return static_cast<int>(Unit() * n);
}

std::vector<double> SynthesiseFloat(const TSynthSound& sound) {
    std::vector<double> mix;
    std::uint32_t seed = sound.Seed;
    for (const TSynthLayer& layer : sound.Layers) {
        AddLayer(layer, seed, mix);
        // Each layer gets its own seed, so two noise layers do not repeat the same values.
        seed = seed * 1664525u + 1013904223u;
    }
    return mix;
}

std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples, double peak) {
    double loudest = 0.0;
    for (double s : samples) loudest = std::max(loudest, std::abs(s));
    // Quiet mixes are raised as well as loud ones lowered: with a loudest sample of 2.0 and a peak
    // of 0.9, that sample becomes 29490. Silence stays silent without a division by zero.
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [scale](double s) {
        return static_cast<std::int16_t>(std::clamp(std::lround(s * scale), -32767L, 32767L));
    });
    return pcm;
}

std::vector<std::int16_t> Synthesise(const TSynthSound& sound) {
    return ToPcm16(SynthesiseFloat(sound), sound.Peak);
}

std::vector<double> MakeSeamlessLoop(const std::vector<double>& samples, double fadeSeconds) {
    // Capped at half so head and tail never overlap: 1000 samples with a one-second fade give a
    // loop of 500.
    const auto fade = std::min(samples.size() / 2, static_cast<std::size_t>(fadeSeconds * kSynthRate));
    const std::size_t length = samples.size() - fade;
    std::vector<double> loop(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(length));
    // The head fades in as the old tail fades out, so the last sample leads into the first.
    for (std::size_t i = 0; i < fade; ++i) {
        const double in = static_cast<double>(i) / static_cast<double>(fade);
        loop[i] = samples[i] * in + samples[length + i] * (1.0 - in);
    }
    return loop;
}

} // namespace mkdata
