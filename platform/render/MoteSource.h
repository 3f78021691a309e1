#pragma once

#include <vector>

#include "platform/render/RenderList.h"

namespace stackyard {

// A component that adds motes to the frame's render list (particle emitters):
// the list asks each one on an active object instead of knowing what it is.
class MoteSource {
public:
    // Appends this frame's motes; one that is not running adds none.
    virtual void AddMotes(std::vector<RenderList::Mote>& motes) const = 0;

protected:
    ~MoteSource() = default;
};

}  // namespace stackyard
