#pragma once

#include <string>

#include "platform/render/ModelRenderer.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class Carrier;

// Raises a carrier's arms to hold its load while it carries anything (a piece
// on the stack or paint in the tank), easing in and out, by laying the model's
// carry clip over whatever else it plays. Sits on the carrier beside its
// PlayerDisplay or EnemyDisplay.
class CarryPose : public Component {
    STACKYARD_COMPONENT(CarryPose)
public:
    Ref<ModelRenderer> look;
    std::string clip = "Carry";
    float easeSeconds = 0.15f;

    void OnFrame() override;

    static void Describe(Describer<CarryPose>& d) {
        d.Field("look", &CarryPose::look)
            .Required("the carrier's model renderer")
            .Field("clip", &CarryPose::clip)
            .Field("easeSeconds", &CarryPose::easeSeconds);
    }

private:
    Ref<Carrier> carrier_;  // this object's carrier, looked up again only once gone
};

}  // namespace stackyard
