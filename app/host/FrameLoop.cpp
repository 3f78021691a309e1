/*
 * Takes the host and the engine through one frame at a time, with stopped_ latching the end so
 * that a later call touches neither.
 */
#include "app/host/FrameLoop.h"

#include "platform/scene/Engine.h"

namespace stackyard::app {

bool FrameLoop::RunOneFrame() {
    if (stopped_) {
        return false;
    }
    switch (host_.Input(engine_)) {
        case HostVerdict::Stop:
            stopped_ = true;
            return false;
        case HostVerdict::Skip:
            return true;
        case HostVerdict::Run:
            break;
    }
    engine_.RunFrame(host_.FrameSeconds(engine_));
    ++framesRun_;
    // Only Stop matters here: a Skip at this point still draws the frame.
    if (host_.AfterFrame(engine_) == HostVerdict::Stop || engine_.application.quitRequested) {
        stopped_ = true;
        return false;
    }
    host_.Draw(engine_);
    host_.Present();
    host_.Pace(engine_);
    return true;
}

void FrameLoop::Run() {
    while (RunOneFrame()) {
    }
}

}  // namespace stackyard::app
