#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/EngineSystem.h"

namespace stackyard {

class Engine;

// The engine's sound output: hands plays to a backend and advances it every
// frame. Add it with engine.AddSystem<AudioSystem>() (a recording backend unless
// one is given); without it audio sources stay silent.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend() const { return *backend_; }
    // The recording backend, if that is what is installed.
    class RecordingAudioBackend* recording() const;

    void AfterRoutines(double frameTime) override;

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace stackyard
