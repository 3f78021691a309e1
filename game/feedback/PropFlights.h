#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/events/GameEvents.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class Renderer;

// A picked-up prop flies from its pad into the carrier's stack: the slot it
// filled stays hidden while one of `flyers` (objects drawn like a carried
// piece) arcs from where the prop stood to the slot, `arc` metres above the
// straight way at mid-flight, over `seconds`, following the carrier as it runs;
// then the slot shows again. Drawing only: the load is the carrier's from the
// moment of the pick-up. With every flyer in the air a pick-up just shows in
// its slot.
class PropFlights : public Component, public GameEventListener {
    STACKYARD_COMPONENT(PropFlights)
public:
    std::vector<Ref<SceneObject>> flyers;
    float seconds = 0.3f;
    float arc = 0.9f;

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // Flights in the air now.
    int flying() const;

    static void Describe(Describer<PropFlights>& d) {
        d.Field("flyers", &PropFlights::flyers)
            .Field("seconds", &PropFlights::seconds)
            .Field("arc", &PropFlights::arc);
    }

private:
    struct Asked {
        Ref<SceneObject> carrier;
        glm::vec3 from{0.0f};
    };
    struct Flight {
        Ref<SceneObject> flyer;
        Ref<SceneObject> slot;
        Ref<Renderer> look;  // the slot's, hidden while it flies
        glm::vec3 from{0.0f};
        float age = 0.0f;
    };
    void Launch(const Asked& asked, std::vector<SceneObject*>& taken);
    static void Land(Flight& flight);

    std::vector<Asked> asked_;
    std::vector<Flight> flights_;
};

}  // namespace stackyard
