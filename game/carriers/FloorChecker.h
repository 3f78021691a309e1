#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// A trigger volume on a floor: tells carriers and props which floor they are on,
// gives carriers a recovery point, and as the finish decides the level.
class FloorChecker : public Component {
    STACKYARD_COMPONENT(FloorChecker)
public:
    int myFloor = 0;
    bool finish = false;

    void OnOverlapBegin(Collider& other) override;

    static void Describe(Describer<FloorChecker>& d) {
        d.Field("myFloor", &FloorChecker::myFloor).Field("finish", &FloorChecker::finish);
    }
};

}  // namespace stackyard
