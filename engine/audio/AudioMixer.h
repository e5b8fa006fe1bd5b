#pragma once
// Mixes the playing sound effects into a buffer of mono float samples. No device here: the
// front end pulls mixed samples and hands them to whatever plays them.
//
// At most `maxVoices` sounds play at once; a new one past that replaces the oldest. The sum
// goes through a limiter (gain drops at once to keep peaks at LIMIT, then recovers over
// about a tenth of a second), so fifty arrows loosed together never clip.

#include "engine/audio/SoundId.h"

#include <array>
#include <cstddef>
#include <vector>

namespace volley {

class AudioMixer {
public:
    static constexpr size_t DEFAULT_VOICES = 16;
    /// Highest level the limiter lets through.
    static constexpr float LIMIT = 0.9f;

    explicit AudioMixer(int sampleRate, size_t maxVoices = DEFAULT_VOICES);

    /// Starts `sound` at `gain` (clamped to [0, 1]). Ignored while muted.
    void Play(SoundId sound, float gain = 1.0f);
    /// Writes the next `frames` samples into `out`, replacing what is there. Muted: silence.
    void Mix(float* out, size_t frames);
    /// Muting also stops the playing sounds, so unmuting does not bring back stale ones.
    void SetMuted(bool bMute);
    bool Muted() const { return bMuted; }
    size_t PlayingVoices() const { return voices.size(); }
    int SampleRate() const { return sampleRate; }
    const std::vector<float>& Samples(SoundId sound) const { return bank[static_cast<size_t>(sound)]; }

private:
    struct PlayingVoice {
        SoundId sound;
        size_t position;
        float gain;
    };

    int sampleRate;
    size_t maxVoices;
    std::array<std::vector<float>, static_cast<size_t>(SoundId::SI_Count)> bank;
    std::vector<PlayingVoice> voices; // oldest first
    float limiterGain = 1.0f;
    float releasePerSample;
    bool bMuted = false;
};

} // namespace volley
