#pragma once

#include "app/host/FrameHost.h"

namespace stackyard::app {

// The game's frame loop, written once for every host: input, frame, draw,
// present, pace. A host with a blocking loop of its own calls Run(); one that
// is called back once a frame (a browser's main loop) calls RunOneFrame()
// from its callback and stops being called once it returns false.
class FrameLoop {
public:
    FrameLoop(Engine& engine, FrameHost& host) : engine_(engine), host_(host) {}

    // One pass through the steps. False once the loop is over: the host said
    // Stop, or the game asked to quit. A skipped frame returns true.
    bool RunOneFrame();
    // Frames until the loop is over.
    void Run();

    bool stopped() const { return stopped_; }
    // Frames the engine ran (skipped ones aside).
    long framesRun() const { return framesRun_; }

private:
    Engine& engine_;
    FrameHost& host_;
    bool stopped_ = false;
    long framesRun_ = 0;
};

}  // namespace stackyard::app
