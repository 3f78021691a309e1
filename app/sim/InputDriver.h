#pragma once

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
};

}  // namespace stackyard::app
