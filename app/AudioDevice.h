#pragma once
// The window's sound output: opens SDL's default audio device, attaches a mixer to the
// game's Audio service and, once per frame, queues what the mixer makes so the device always
// holds a little more than a frame's worth. The queue runs on the main thread, in the native
// build and in the browser alike, so the mixer needs no lock. Without a device (none on the
// machine, or a headless run, which never makes one) the game plays silently.

#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <memory>
#include <vector>

class AudioDevice {
public:
    /// Seconds of sound kept queued ahead of the device.
    static constexpr double QUEUE_SECONDS = 0.07;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Tops the device's queue up; call once per frame, after the engine's frame.
    void Pump();
    bool IsOpen() const { return device != 0; }

private:
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<volley::AudioMixer> mixer;
    std::vector<float> buffer;
};
