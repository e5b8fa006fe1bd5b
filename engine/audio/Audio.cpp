/*
 * Forwards sound calls to the attached mixer, if there is one, and keeps the mute setting across
 * attachments.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioMixer.h"

namespace volley {

void Audio::Play(SoundId sound, float gain) {
    if (attached) attached->Play(sound, gain);
}

void Audio::Attach(AudioMixer* mixer) {
    attached = mixer;
    if (attached) attached->SetMuted(bMuted);
}

void Audio::SetMuted(bool bMute) {
    bMuted = bMute;
    if (attached) attached->SetMuted(bMuted);
}

} // namespace volley
