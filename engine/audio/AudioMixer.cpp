/*
 * Renders each sound once at construction, then sums the playing voices into the caller's buffer
 * and limits the result. Play queues a voice at position 0; Mix advances it and drops it once its
 * samples run out.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace volley {

AudioMixer::AudioMixer(int rate, size_t voiceLimit)
    : sampleRate(rate), maxVoices(voiceLimit),
      // Gain climbs back from any reduction within about 0.1 s.
      releasePerSample(1.0f / (0.1f * static_cast<float>(rate))) {
    if (voiceLimit == 0) throw std::invalid_argument("AudioMixer: needs room for at least one voice");
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = SoundSynth::Make(static_cast<SoundId>(i), rate);
    voices.reserve(maxVoices);
}

void AudioMixer::Play(SoundId sound, float gain) {
    if (bMuted || sound >= SoundId::SI_Count || static_cast<int>(sound) < 0) return;
    if (!(gain > 0.0f)) return; // also refuses NaN
    // Play appends and Mix's remove_if keeps the order, so the front is the oldest voice.
    if (voices.size() >= maxVoices) voices.erase(voices.begin());
    voices.push_back(PlayingVoice{sound, 0, std::min(gain, 1.0f)});
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    if (bMuted) return;
    for (PlayingVoice& voice : voices) {
        const std::vector<float>& samples = bank[static_cast<size_t>(voice.sound)];
        // The count is capped at what remains, so position never passes the size and this
        // subtraction cannot wrap.
        const size_t count = std::min(frames, samples.size() - voice.position);
        for (size_t i = 0; i < count; ++i) out[i] += samples[voice.position + i] * voice.gain;
        voice.position += count;
    }
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [&](const PlayingVoice& voice) {
                                    return voice.position >= bank[static_cast<size_t>(voice.sound)].size();
                                }),
                 voices.end());
    for (size_t i = 0; i < frames; ++i) {
        const float peak = std::fabs(out[i]);
        // At gain 1, a peak of 1.8 sets the gain to 0.5 and leaves at 0.9; at 48000 Hz each sample
        // then regains 1/4800.
        if (peak * limiterGain > LIMIT) limiterGain = LIMIT / peak;
        out[i] = std::clamp(out[i] * limiterGain, -1.0f, 1.0f);
        limiterGain = std::min(1.0f, limiterGain + releasePerSample);
    }
}

void AudioMixer::SetMuted(bool bMute) {
    bMuted = bMute;
    if (bMuted) voices.clear();
}

} // namespace volley
