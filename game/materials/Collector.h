#pragma once

#include "game/materials/PropTyper.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"

namespace stackyard {

// Whoever takes props: what a prop's take hands its load to at the end.
class Collector : public Component {
public:
    // Adds one collected prop to the load: a material fills the lowest free
    // slot, a paint goes into the tank.
    virtual void CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp,
                               bool paint, Color paintColour) = 0;
    // The prop's take has ended and its load was added.
    virtual void TookProp(SceneObject& /*prop*/) {}
};

}  // namespace stackyard
