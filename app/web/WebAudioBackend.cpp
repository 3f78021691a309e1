/*
 * Feeds plays into one stereo mixer, which Advance moves along in game time until the first Mix
 * call, and Mix alone from then on.
 */
#include "app/web/WebAudioBackend.h"

#include <algorithm>
#include <span>

namespace stackyard::app {

WebAudioBackend::WebAudioBackend(int sampleRate) : mixer_(sampleRate, 2) {}

SoundMixer::VoiceId WebAudioBackend::Play(const PlayRequest& request) {
    return mixer_.Play(request.clip, request.volume, request.loop, request.pitch);
}

void WebAudioBackend::Advance(double frameTime) {
    if (!pulled_) {
        // Nothing pulls the voices along yet; let them end in game time.
        mixer_.Skip(static_cast<size_t>(frameTime * mixer_.sampleRate()));
    }
}

const float* WebAudioBackend::Mix(int frames) {
    pulled_ = true;
    buffer_.assign(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    mixer_.Mix(std::span<float>(buffer_));
    // The mixer has already run, so voices keep moving while muted; only the output is zeroed.
    if (muted_) {
        std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    }
    return buffer_.data();
}

}  // namespace stackyard::app
