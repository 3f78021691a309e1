/*
 * Logs play requests and drives a mixer by frame time, either rendering the samples or skipping
 * past them.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <cmath>

namespace stackyard {

RecordingAudioBackend::RecordingAudioBackend(int sampleRate, int channels)
    : mixer(sampleRate, channels) {}

SoundMixer::VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
    if (keepRequests) {
        requests.push_back(request);
    }
    return mixer.Play(request.clip, request.volume, request.loop, request.pitch);
}

void RecordingAudioBackend::Advance(double frameTime) {
    // The fraction of a sample frame is carried over so no time is lost: at 8000 Hz, 0.0101 s owes
    // 80.8, so 80 are played and 0.8 waits for the next call.
    owedFrames_ += frameTime * mixer.sampleRate();
    const double whole = std::floor(owedFrames_);
    owedFrames_ -= whole;
    const auto frames = static_cast<size_t>(whole);
    if (!render) {
        mixer.Skip(frames);
        return;
    }
    const size_t start = output.size();
    output.resize(start + frames * static_cast<size_t>(mixer.channels()));
    mixer.Mix(std::span<float>(output).subspan(start));
}

}  // namespace stackyard
