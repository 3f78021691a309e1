#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Squashes its object and lets it spring back: a kick flattens and widens it
// (a negative kick stretches it tall and thin), then the scale wobbles back to
// the authored one, the wobble dying away over about `settleSeconds`. Put it
// on a drawn part only (a character's look, never its collider's object).
class SquashStretch : public Component {
    STACKYARD_COMPONENT(SquashStretch)
public:
    float wobblesPerSecond = 4.0f;
    float settleSeconds = 0.35f;

    // `amount` is the share of the height lost at the kick's deepest (0.2: 20 %).
    void Kick(float amount);
    bool settled() const { return amount_ == 0.0f; }

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

    static void Describe(Describer<SquashStretch>& d) {
        d.Field("wobblesPerSecond", &SquashStretch::wobblesPerSecond)
            .Field("settleSeconds", &SquashStretch::settleSeconds);
    }

private:
    void Rest();

    glm::vec3 rest_{1.0f};
    bool hasRest_ = false;
    float amount_ = 0.0f;
    float age_ = 0.0f;
};

}  // namespace stackyard
