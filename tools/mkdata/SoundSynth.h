// A small effects synthesiser in the manner of the old chiptune sound tools: each sound is a
// few layers, each a waveform with a pitch sweep, an envelope and a simple filter.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata {

inline constexpr int kSynthRate = 44100;

enum class TWave { Square, Saw, Triangle, Sine, Noise };

struct TSynthLayer {
    TWave Wave = TWave::Square;
    double Start = 0.0;     // seconds after the sound begins
    double Attack = 0.005;  // seconds
    double Sustain = 0.1;   // seconds at full level
    double Decay = 0.2;     // seconds down to silence
    double Punch = 0.0;     // extra level at the start of the sustain, 0..1
    double StartHz = 440.0; // pitch at the start
    double EndHz = 440.0;   // pitch at the end of the decay (exponential sweep)
    double Duty = 0.5;      // square waves only
    double VibratoHz = 0.0;
    double VibratoDepth = 0.0; // fraction of the pitch
    double LowPassHz = 0.0;    // 0: no low-pass
    double HighPassHz = 0.0;   // 0: no high-pass
    double Volume = 1.0;
    double RepeatEvery = 0.0; // seconds: restarts the pitch sweep (machine guns, alarms)
};

struct TSynthSound {
    std::vector<TSynthLayer> Layers;
    std::uint32_t Seed = 1; // the noise is ours, so the same recipe gives the same bytes
    double Peak = 0.9;      // the loudest sample, as a fraction of full scale
};

// Mono 16-bit samples at kSynthRate.
std::vector<std::int16_t> Synthesise(const TSynthSound& sound);

// Sums the layers into floating samples in -1..1 before scaling to 16 bits; used to build
// loops that need a crossfade.
std::vector<double> SynthesiseFloat(const TSynthSound& sound);
std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples, double peak);

// Blends the tail into the head so the sound repeats without a click; the result is shorter
// by `fadeSeconds`.
std::vector<double> MakeSeamlessLoop(const std::vector<double>& samples, double fadeSeconds);

// The noise generator of the synthesiser, also used where content needs fixed randomness.
class TSynthRandom {
public:
    explicit TSynthRandom(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next();
    double Unit();    // 0..1
    double Signed();  // -1..1
    int Below(int n); // 0..n-1

private:
    std::uint32_t state_;
};

} // namespace mkdata
