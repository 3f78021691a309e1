#pragma once

namespace stackyard {

// A subsystem that takes part in the frame: physics steps in phase 2, animation
// and navigation after routines and tweens in phase 4.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PhysicsStep(double /*step*/) {}
    virtual void AfterRoutines(double /*frameTime*/) {}
};

}  // namespace stackyard
