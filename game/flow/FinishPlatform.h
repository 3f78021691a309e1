#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// The trigger volume at a level's end: whatever enters it wins the level.
class FinishPlatform : public Component {
    STACKYARD_COMPONENT(FinishPlatform)
public:
    void OnOverlapBegin(Collider& other) override;
};

}  // namespace stackyard
