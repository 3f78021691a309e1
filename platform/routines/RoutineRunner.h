#pragma once

#include <cstdint>

#include "platform/core/Entity.h"

namespace stackyard {

// What routines run on (every component is one). Its routines stop with it, and
// none starts on it while it does not run them; the scheduler keeps count of
// those it has, so stopping them all is free when there are none.
class RoutineRunner : public Entity {
public:
    // False while its object is out of the active hierarchy.
    virtual bool RunsRoutines() const = 0;

protected:
    RoutineRunner() = default;
    ~RoutineRunner() override = default;

private:
    friend class RoutineScheduler;
    uint32_t routineCount_ = 0;
};

}  // namespace stackyard
