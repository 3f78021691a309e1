#include "app/window/SdlAudioBackend.h"

#include <cstring>
#include <span>

#include <dlfcn.h>

#include "app/sdl/SdlLibrary.h"

namespace stackyard::app {

namespace {

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own lines to stderr on every failed probe (no sound card:
// eight of them); SDL reports the failure to us anyway, and we say it once.
// ALSA is loaded here first, so SDL's own dlopen shares this copy and its
// silent error handler. No libasound, nothing to silence.
void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) {
        return;
    }
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaMessage);
    }
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::string& error) {
    SilenceAlsa();
    if (!LoadSdl(error)) {
        mixer_ = std::make_unique<SoundMixer>();
        return;
    }
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + Sdl().GetError();
        mixer_ = std::make_unique<SoundMixer>();
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 512;  // about 12 ms: a tap's sound follows the tap
    wanted.callback = &SdlAudioBackend::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = Sdl().OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    audioStarted_ = true;
    if (device_ == 0) {
        // The subsystem stays up until the end: shutting it down here costs
        // ~100 ms (SDL waits on its device-detection thread) before the
        // first frame.
        error = std::string("no audio device: ") + Sdl().GetError();
        mixer_ = std::make_unique<SoundMixer>();
        return;
    }
    mixer_ = std::make_unique<SoundMixer>(got.freq, got.channels);
    Sdl().PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) {
        Sdl().CloseAudioDevice(device_);
    }
    if (audioStarted_) {
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int length) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    // SDL gives the length in bytes: 512 stereo frames are 4096 bytes, or 1024 floats.
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<size_t>(length) / sizeof(float));
    std::lock_guard lock(backend.mutex_);
    backend.mixer_->Mix(out);
    if (backend.muted_) {
        std::memset(stream, 0, static_cast<size_t>(length));  // voices still run on
    }
}

SoundMixer::VoiceId SdlAudioBackend::Play(const PlayRequest& request) {
    std::lock_guard lock(mutex_);
    return mixer_->Play(request.clip, request.volume, request.loop, request.pitch);
}

void SdlAudioBackend::Stop(SoundMixer::VoiceId voice) {
    std::lock_guard lock(mutex_);
    mixer_->Stop(voice);
}

bool SdlAudioBackend::IsPlaying(SoundMixer::VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return mixer_->IsPlaying(voice);
}

void SdlAudioBackend::Advance(double frameTime) {
    if (device_ == 0) {
        // No device pulls the voices along; let them end in game time instead.
        std::lock_guard lock(mutex_);
        mixer_->Skip(static_cast<size_t>(frameTime * mixer_->sampleRate()));
    }
}

void SdlAudioBackend::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

void SdlAudioBackend::SetPaused(bool paused) {
    paused_ = paused;
    if (device_) {
        Sdl().PauseAudioDevice(device_, paused ? 1 : 0);
    }
}

}  // namespace stackyard::app
