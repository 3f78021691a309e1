/*
 * Shifts a carrier's drawn parts sideways while others stand too close. Wanted sums the pushes
 * from nearby carriers, OnFrame eases offset_ towards that sum and places the parts relative to
 * rest_, which OnFirstFrame must have recorded first.
 */
#include "game/carriers/CarrierSpacing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/materials/LevelRegistry.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void CarrierSpacing::OnFirstFrame() {
    rest_.clear();
    for (const Ref<SceneObject>& part : parts) {
        // An empty part still gets an entry, keeping rest_ and parts in step by index.
        rest_.push_back(part ? part->transform.localPosition() : glm::vec3(0.0f));
    }
}

glm::vec2 CarrierSpacing::Wanted() {
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    if (!levels || !(distance > 0.0f)) {
        return glm::vec2(0.0f);
    }
    const SceneObject& self = sceneObject();
    const glm::vec3 at = transform().position();
    glm::vec2 away(0.0f);
    bool pastSelf = false;
    for (const Ref<SceneObject>& entry : levels->personList) {
        const SceneObject* other = entry.Get();
        // Noted before the skips below, so it tells whether this carrier comes earlier in the list
        // than `other`.
        pastSelf = pastSelf || other == &self;
        if (!other || other == &self || !other->activeInTree()) {
            continue;
        }
        const glm::vec3 there = other->transform.position();
        if (std::abs(there.y - at.y) > 1.0f) {
            continue;  // on another floor
        }
        glm::vec2 apart(at.x - there.x, at.z - there.z);
        const float gap = glm::length(apart);
        if (gap >= distance) {
            continue;
        }
        // Right on top of each other: the later carrier of the list steps
        // right, the earlier left.
        apart = gap > 1e-4f ? apart / gap : glm::vec2(pastSelf ? -1.0f : 1.0f, 0.0f);
        // Half the overlap: at a distance of 0.9 and a gap of 0.5, this carrier moves 0.2 and the
        // other one the rest.
        away += apart * (distance - gap) * 0.5f;
    }
    // Several neighbours may add up, so the sum is capped at half the distance.
    const float most = distance * 0.5f;
    const float length = glm::length(away);
    return length > most ? away * (most / length) : away;
}

void CarrierSpacing::OnFrame() {
    if (rest_.size() != parts.size()) {
        return;
    }
    const glm::vec2 wanted = Wanted();
    if (wanted == glm::vec2(0.0f) && offset_ == glm::vec2(0.0f)) {
        return;  // nobody near: the parts are left as they stand, to the bit
    }
    const glm::vec2 toGo = wanted - offset_;
    const float left = glm::length(toGo);
    const float step = speed * static_cast<float>(engine().time.frameTime);
    // Landing on the goal when it is within one step prevents overshoot and also avoids dividing
    // by a zero `left`.
    offset_ = left <= step ? wanted : offset_ + toGo * (step / left);
    // Into the carrier's own space: it turns as it runs.
    const glm::vec3 local =
        glm::inverse(transform().rotation()) * glm::vec3(offset_.x, 0.0f, offset_.y);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (SceneObject* part = parts[i].Get()) {
            part->transform.SetLocalPosition(rest_[i] + glm::vec3(local.x, 0.0f, local.z));
        }
    }
}

void CarrierSpacing::CheckAuthored(AuthoredCheck& check) const {
    // Written as negated comparisons so that NaN is reported too.
    if (!(distance >= 0.0f) || !(speed >= 0.0f)) {
        check.Error("distance/speed: expected 0 or more");
    }
}

}  // namespace stackyard
