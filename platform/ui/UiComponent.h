#pragma once

#include "platform/scene/Component.h"

namespace stackyard {

// Base of the widget parts that sit beside a UiBox (canvas, canvas
// group, graphics, pressables): tells the rectangle when it appears or goes,
// so layout finds its parts without searching every frame.
class UiComponent : public Component {
public:
    void OnCreate() override;
    void OnDispose() override;

protected:
    void MarkPartsDirty();
};

}  // namespace stackyard
