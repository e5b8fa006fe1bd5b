#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace volley {
namespace {

constexpr double TWO_PI = 6.283185307179586;

// Writes one effect: a phase-accumulating oscillator whose pitch and level follow the given
// shapes over the sound's length, plus noise.
class Voice {
public:
    Voice(int rate, double seconds) : sampleRate(rate), samples(static_cast<size_t>(seconds * rate)) {}

    /// Adds a tone: frequency slides from `fromHz` to `toHz`, level decays from `level`
    /// with an attack of `attack` seconds and an exponential tail of `decay` seconds.
    /// `square` blends a square wave in (0 sine, 1 square).
    Voice& Tone(double start, double length, double fromHz, double toHz, double level, double attack, double decay,
                double square = 0.0) {
        double phase = 0.0;
        ForSpan(start, length, [&](size_t i, double t, double u) {
            const double hz = fromHz + (toHz - fromHz) * u;
            phase += TWO_PI * hz / sampleRate;
            const double sine = std::sin(phase);
            const double wave = sine * (1.0 - square) + (sine >= 0.0 ? 1.0 : -1.0) * square;
            samples[i] += static_cast<float>(wave * level * Envelope(t, attack, decay));
        });
        return *this;
    }

    /// Adds white noise through a one-pole low-pass (`smooth` 0 = raw, towards 1 = darker).
    Voice& Noise(double start, double length, double level, double attack, double decay, double smooth) {
        double filtered = 0.0;
        ForSpan(start, length, [&](size_t i, double t, double) {
            filtered = filtered * smooth + NextNoise() * (1.0 - smooth);
            samples[i] += static_cast<float>(filtered * level * Envelope(t, attack, decay));
        });
        return *this;
    }

    std::vector<float> Finish() {
        // A short fade at the very end, so no effect stops on a click.
        const size_t fade = std::min(samples.size(), static_cast<size_t>(sampleRate / 200));
        for (size_t i = 0; i < fade; ++i)
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        for (float& sample : samples) sample = std::fmax(-1.0f, std::fmin(1.0f, sample));
        return std::move(samples);
    }

private:
    template <class Write>
    void ForSpan(double start, double length, Write&& write) {
        const size_t first = static_cast<size_t>(start * sampleRate);
        const size_t count = static_cast<size_t>(length * sampleRate);
        for (size_t n = 0; n < count && first + n < samples.size(); ++n) {
            const double t = static_cast<double>(n) / sampleRate;
            write(first + n, t, count > 1 ? static_cast<double>(n) / static_cast<double>(count - 1) : 0.0);
        }
    }
    static double Envelope(double t, double attack, double decay) {
        const double rise = attack > 0.0 && t < attack ? t / attack : 1.0;
        return rise * std::exp(-t / decay);
    }
    double NextNoise() {
        noiseState = noiseState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(noiseState >> 40) / static_cast<double>(1ull << 23) - 1.0;
    }

    int sampleRate;
    std::vector<float> samples;
    uint64_t noiseState = 0x5EED5EEDull;
};

} // namespace

std::vector<float> SoundSynth::Make(SoundId sound, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 384000)
        throw std::invalid_argument("SoundSynth: sample rate " + std::to_string(sampleRate) + " is out of range");
    const int r = sampleRate;
    switch (sound) {
    case SoundId::SI_BowRelease: // a short twang and the whoosh of the string
        return Voice(r, 0.16).Tone(0, 0.16, 220, 140, 0.35, 0.002, 0.04, 0.2).Noise(0, 0.12, 0.25, 0.005, 0.03, 0.6).Finish();
    case SoundId::SI_ArrowHit: // a dull thud
        return Voice(r, 0.12).Tone(0, 0.12, 180, 90, 0.5, 0.001, 0.03).Noise(0, 0.05, 0.3, 0.0, 0.012, 0.3).Finish();
    case SoundId::SI_EnemyDeath: // a falling groan
        return Voice(r, 0.4).Tone(0, 0.4, 300, 70, 0.4, 0.01, 0.15, 0.5).Noise(0, 0.2, 0.15, 0.0, 0.08, 0.8).Finish();
    case SoundId::SI_Explosion: // a low boom under a burst of dark noise
        return Voice(r, 0.9).Noise(0, 0.9, 0.8, 0.003, 0.25, 0.92).Tone(0, 0.6, 90, 35, 0.6, 0.002, 0.2).Finish();
    case SoundId::SI_WallHit: // stone struck: a knock with gravel
        return Voice(r, 0.25).Tone(0, 0.2, 120, 100, 0.55, 0.001, 0.05, 0.3).Noise(0, 0.25, 0.3, 0.0, 0.06, 0.5).Finish();
    case SoundId::SI_Recruit: // two rising notes
        return Voice(r, 0.22).Tone(0, 0.1, 660, 660, 0.3, 0.004, 0.06).Tone(0.08, 0.14, 990, 990, 0.3, 0.004, 0.07).Finish();
    case SoundId::SI_Pickup: // a bright upward sweep
        return Voice(r, 0.3).Tone(0, 0.3, 500, 1500, 0.3, 0.005, 0.15, 0.3).Finish();
    case SoundId::SI_WaveBanner: // a horn call
        return Voice(r, 0.7).Tone(0, 0.7, 220, 230, 0.35, 0.06, 0.4, 0.4).Tone(0, 0.7, 330, 345, 0.2, 0.08, 0.4).Finish();
    case SoundId::SI_Win: // a rising major arpeggio
        return Voice(r, 1.0)
            .Tone(0.0, 0.4, 523, 523, 0.3, 0.005, 0.2)
            .Tone(0.15, 0.4, 659, 659, 0.3, 0.005, 0.2)
            .Tone(0.3, 0.7, 784, 784, 0.3, 0.005, 0.3)
            .Finish();
    case SoundId::SI_Lose: // a slow falling minor line
        return Voice(r, 1.2)
            .Tone(0.0, 0.5, 392, 392, 0.3, 0.01, 0.3, 0.3)
            .Tone(0.3, 0.5, 311, 311, 0.3, 0.01, 0.3, 0.3)
            .Tone(0.6, 0.6, 262, 247, 0.3, 0.01, 0.35, 0.3)
            .Finish();
    case SoundId::SI_Count: break;
    }
    throw std::invalid_argument("SoundSynth: no sound " + std::to_string(static_cast<int>(sound)));
}

} // namespace volley
