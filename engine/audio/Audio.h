#pragma once
// Audio: where the game raises its sound effects. The window front end attaches the mixer it
// feeds to its audio device; with none attached (a headless run, the tests) Play does
// nothing, so sound never changes how a run plays. Main thread only.

#include "engine/audio/SoundId.h"

namespace volley {

class AudioMixer;

class Audio {
public:
    Audio() = delete;

    static void Play(SoundId sound, float gain = 1.0f);
    /// The mixer takes the player's setting on attaching; null detaches.
    static void Attach(AudioMixer* mixer);
    static bool Attached() { return attached != nullptr; }
    /// The player's sound setting; kept while no mixer is attached.
    static void SetMuted(bool bMute);
    static bool Muted() { return bMuted; }

private:
    static inline AudioMixer* attached = nullptr;
    static inline bool bMuted = false;
};

} // namespace volley
