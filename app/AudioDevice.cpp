#include "AudioDevice.h"

#include "engine/audio/Audio.h"
#include "engine/io/Log.h"

#include <string>

AudioDevice::AudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        volley::Log::Warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    // SDL converts the format and channels if the device wants others; only the rate is taken
    // as the device gives it, since the mixer makes its sounds at that rate.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        volley::Log::Warning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer = std::make_unique<volley::AudioMixer>(have.freq);
    volley::Audio::Attach(mixer.get());
    SDL_PauseAudioDevice(device, 0);
}

AudioDevice::~AudioDevice() {
    if (device == 0) return;
    volley::Audio::Attach(nullptr);
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Pump() {
    if (device == 0) return;
    const size_t queued = SDL_GetQueuedAudioSize(device) / sizeof(float);
    const size_t wanted = static_cast<size_t>(QUEUE_SECONDS * mixer->SampleRate());
    if (queued >= wanted) return;
    buffer.resize(wanted - queued);
    mixer->Mix(buffer.data(), buffer.size());
    SDL_QueueAudio(device, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(float)));
}
