// Placeholder bodies so the public headers link; replaced by the real ones.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace stackyard {
// Reads nothing and returns an empty string.
std::string AudioClip::Load() {
    return {};
}
std::string AudioClip::LoadFromMemory(std::span<const uint8_t>, const std::string&) {
    return {};
}
// Zero whatever the clip holds.
double AudioClip::duration() const {
    return 0.0;
}
// Only stores the rate and channel count; the mixing calls below ignore both.
AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels) {}
// Starts nothing. The 0 it returns is the value AudioSource's voice_ holds before any play.
AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip>, float, bool) {
    return 0;
}
void AudioMixer::Stop(VoiceId) {}
void AudioMixer::StopAll() {}
bool AudioMixer::IsPlaying(VoiceId) const {
    return false;
}
// Leaves the caller's buffer as it was, without even filling it with silence.
void AudioMixer::Mix(std::span<float>) {}
void AudioMixer::Skip(size_t) {}
RecordingAudioBackend::RecordingAudioBackend(int sampleRate, int channels)
    : mixer(sampleRate, channels) {}
// Keeps the request so it can be inspected, but does not pass it to the mixer, and returns 0 for
// every call.
AudioMixer::VoiceId RecordingAudioBackend::Play(const PlayRequest& r) {
    requests.push_back(r);
    return 0;
}
void RecordingAudioBackend::Advance(double) {}
AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {}
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}
// The cast gives nullptr when another kind of backend is installed, so callers must check the
// result.
RecordingAudioBackend* AudioSystem::recording() const {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}
void AudioSystem::AfterRoutines(double) {}
void AudioSource::PlayOneShot(const AssetRef<AudioClip>&, float) {}
void AudioSource::Play() {}
void AudioSource::Stop() {}
bool AudioSource::isPlaying() const {
    return false;
}
void AudioSource::OnActivate() {}
void AudioSource::OnDeactivate() {}
// Unlike the playback bodies above, this does real work, adding both types to the registries.
void RegisterAudioTypes(ComponentRegistry& c, AssetRegistry& a) {
    c.Add<AudioSource>();
    a.Add<AudioClip>();
}
}  // namespace stackyard
