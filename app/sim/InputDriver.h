#pragma once

#include <string>

namespace stackyard {
class Engine;
}

namespace stackyard::app {

// Writes a frame's input before the frame runs, as a person's fingers would:
// the simulator's only way of playing the game.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    virtual void BeforeFrame(Engine& engine) = 0;
    // True once it has nothing more to do (a script that ran out).
    virtual bool finished() const { return false; }
    // True when the run should stop now: a controller that hung up or failed.
    virtual bool endsRun() const { return false; }
    // Why the driver failed; empty while it has not.
    virtual std::string error() const { return {}; }
};

}  // namespace stackyard::app
