/*
 * Owns the sound backend and passes it each frame's time; the constructors see to it that one is
 * present.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/RecordingAudioBackend.h"

namespace stackyard {

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {}

// A null argument falls back to the recording backend, so backend() can dereference without a
// check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>()) {}

RecordingAudioBackend* AudioSystem::recording() const {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioSystem::AfterRoutines(double frameTime) {
    backend_->Advance(frameTime);
}

}  // namespace stackyard
