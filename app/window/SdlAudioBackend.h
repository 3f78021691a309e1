#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundMixer.h"

namespace stackyard::app {

// Sound through SDL's audio device: the game's plays go into a mixer that the
// device thread pulls from. Muting (the player's sound toggle) and pausing
// (the window in the background) silence the device without losing voices.
class SdlAudioBackend : public AudioBackend {
public:
    // Never fails: without a device every play is accepted and stays silent,
    // and `error` says why.
    explicit SdlAudioBackend(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    SoundMixer::VoiceId Play(const PlayRequest& request) override;
    void Stop(SoundMixer::VoiceId voice) override;
    bool IsPlaying(SoundMixer::VoiceId voice) const override;
    void Advance(double frameTime) override;

    void SetMuted(bool muted) override;
    bool muted() const override { return muted_; }
    void SetPaused(bool paused);
    bool hasDevice() const { return device_ != 0; }

private:
    static void Callback(void* self, uint8_t* stream, int length);

    mutable std::mutex mutex_;
    std::unique_ptr<SoundMixer> mixer_;
    uint32_t device_ = 0;
    bool audioStarted_ = false;  // the subsystem is ours to shut down
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace stackyard::app
