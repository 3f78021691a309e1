/*
 * Drives the object's local scale with a decaying cosine. Kick sets the strength and restarts the
 * clock, OnFrame scales relative to the stored rest scale, and Rest restores it once the wobble
 * has settled or the component is deactivated. A strength of zero marks the idle state.
 */
#include "game/feedback/SquashStretch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void SquashStretch::OnActivate() {
    if (!hasRest_) {
        rest_ = transform().localScale();
        hasRest_ = true;
    }
}

void SquashStretch::OnDeactivate() {
    Rest();
}

void SquashStretch::Rest() {
    if (hasRest_) {
        transform().SetLocalScale(rest_);
    }
    amount_ = 0.0f;
    age_ = 0.0f;
}

void SquashStretch::Kick(float amount) {
    if (!hasRest_) {
        rest_ = transform().localScale();
        hasRest_ = true;
    }
    amount_ = std::clamp(amount, -0.6f, 0.6f);
    age_ = 0.0f;
}

void SquashStretch::OnFrame() {
    if (amount_ == 0.0f) {
        return;
    }
    age_ += static_cast<float>(engine().time.frameTime);
    const float settle = std::max(settleSeconds, 0.01f);
    if (age_ >= settle) {
        Rest();
        return;
    }
    // The envelope falls to about 0.02 by the settle time, so the final jump to rest is barely
    // visible.
    const float envelope = std::exp(-4.0f * age_ / settle);
    const float wave = std::cos(glm::two_pi<float>() * wobblesPerSecond * age_);
    const float squash = amount_ * envelope * wave;
    // Volume kept roughly: what the height loses, the width gains half of each way.
    const float tall = 1.0f - squash;
    // A squash of 0.2 gives height 0.8 and width 1.118, whose volume is 1.
    const float wide = 1.0f / std::sqrt(std::max(tall, 0.1f));
    transform().SetLocalScale(rest_ * glm::vec3(wide, tall, wide));
}

}  // namespace stackyard
