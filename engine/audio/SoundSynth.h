#pragma once
// Makes the samples of each sound effect: enveloped oscillators and noise, mono floats in
// [-1, 1]. The noise comes from a fixed-seed generator of its own, so every call gives the
// same samples bit for bit, whatever the game's random state.

#include "engine/audio/SoundId.h"

#include <vector>

namespace volley {

class SoundSynth {
public:
    /// The samples of `sound` at `sampleRate` (samples per second, at least 8000).
    static std::vector<float> Make(SoundId sound, int sampleRate);
};

} // namespace volley
