#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "game/materials/Collector.h"
#include "game/materials/PropTyper.h"

namespace stackyard {

// What one step of a gate's delivery did. The gate does its own side (the
// piece filled or painted, its progress) and returns this; the carrier does
// the load's side (the unit taken off, the sound, the coins).
struct DeliveryStep {
    enum class Outcome {
        Completed,  // the gate had nothing left to fill: the level is decided
        Filled,     // the unit filled (or painted) the gate's next piece
        Misfit,     // the unit did not fit and was used up
    };
    Outcome outcome = Outcome::Completed;
    bool paint = false;
    // The unit handed over: the paint taken off on a paint gate.
    Ref<PropTyper> unit{};
    // The piece filled, and where it stands.
    Ref<SceneObject> piece{};
    glm::vec3 where{0.0f};
    // The gate's progress (its openingValue) after the step.
    float progress = 0.0f;
};

// What a gate's delivery needs of whoever brings the load.
class Deliverer : public Collector {
public:
    // The name references to a deliverer go by in content.
    static constexpr std::string_view kTypeName = "Deliverer";

    // The typing of the unit the load would hand over now: the top occupied
    // slot on a material gate, the paint collected last on a paint gate; nothing
    // when that part of the load is empty.
    virtual std::optional<Ref<PropTyper>> NextUnit(bool paint) const = 0;
    // Whether the deliverer still stands in its gate's volume.
    virtual bool stillInside() const = 0;
    // The player's own character: only its deliveries count as progress.
    virtual bool byPlayer() const = 0;
    // Applies one step's outcome to the load.
    virtual void Apply(const DeliveryStep& step) = 0;
};

}  // namespace stackyard
