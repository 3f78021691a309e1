#pragma once

#include <vector>

#include "platform/render/RenderList.h"

namespace stackyard {

// A component that adds specks to the frame's render list (particle emitters):
// the list asks each one on an active object instead of knowing what it is.
class SpeckSource {
public:
    // Appends this frame's specks; one that is not running adds none.
    virtual void AddSpecks(std::vector<RenderList::Speck>& specks) const = 0;

protected:
    ~SpeckSource() = default;
};

}  // namespace stackyard
