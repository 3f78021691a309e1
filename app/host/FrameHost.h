#pragma once

namespace stackyard {
class Engine;
}

namespace stackyard::app {

// What a host says about the frame it was asked for.
enum class HostVerdict {
    Run,   // go on with this frame
    Skip,  // no frame this time (paused in the background); ask again later
    Stop,  // the loop is over
};

// Whatever runs the game: a desktop window, the headless simulator, a phone
// browser. The frame loop calls it at each step of a frame, in this order:
//   Input -> FrameSeconds -> (the engine's frame) -> AfterFrame -> Draw -> Present -> Pace
// A host only fills in the steps it has; a headless one draws nothing.
class FrameHost {
public:
    virtual ~FrameHost() = default;

    // Writes this frame's input (pointer, keys, screen size) into the engine.
    virtual HostVerdict Input(Engine& engine) = 0;
    // The real seconds this frame advances the game by.
    virtual double FrameSeconds(const Engine& engine) = 0;
    // After the frame ran and before it is drawn; Stop ends the loop undrawn.
    virtual HostVerdict AfterFrame(Engine& /*engine*/) { return HostVerdict::Run; }
    virtual void Draw(const Engine& /*engine*/) {}
    virtual void Present() {}
    // Waits out what is left of the frame's time. A host whose caller paces
    // it (a browser's animation frames) does nothing here.
    virtual void Pace(const Engine& /*engine*/) {}
};

}  // namespace stackyard::app
