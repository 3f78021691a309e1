/*
 * Ties a collider to the physics world while it is active. Activation hands it to the engine's
 * PhysicsWorld if there is one; field changes and removal then go through world_, so a collider
 * that never joined does nothing.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

glm::vec3 ColliderShape::HalfExtents() const {
    switch (kind) {
        case Kind::Box:
            return glm::abs(size) * 0.5f;
        case Kind::Sphere:
            return glm::vec3(std::abs(radius));
        case Kind::Capsule: {
            const float r = std::abs(radius);
            // The height includes the caps, so it cannot be less than the diameter: radius 0.5
            // with height 0.6 gives half 0.5, not 0.3.
            return {r, std::max(std::abs(height) * 0.5f, r), r};
        }
    }
    return glm::vec3(0.0f);
}

void Collider::OnActivate() {
    if (auto* world = engine().FindSystem<PhysicsWorld>()) {
        world->Add(*this);
    }
}

void Collider::FieldsChanged() {
    if (world_) {
        world_->FieldsChanged(*this);
    }
}

void Collider::OnDeactivate() {
    if (world_) {
        world_->Remove(*this, true);
    }
}

Collider::~Collider() {
    // Only at teardown is a collider freed while it still simulates.
    if (world_) {
        world_->Remove(*this, false);
    }
}

void Collider::CheckExtent(AuthoredCheck& check, std::string_view field, float value) {
    // A NaN fails both comparisons, so isfinite has to catch it before they are tried.
    if (!std::isfinite(value) || value < 0.0f) {
        check.Error(std::string(field) + ": expected a length of at least 0");
    } else if (value > kMostExtent) {
        // Far beyond any level, and past what the navigation grid can size.
        check.Error(std::string(field) + ": " + AuthoredCheck::Number(value) +
                    " is longer than the " + AuthoredCheck::Number(kMostExtent) +
                    " m a collider may be");
    }
}

}  // namespace stackyard
