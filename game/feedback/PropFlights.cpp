#include "game/feedback/PropFlights.h"

#include <algorithm>

#include "game/carriers/Carrier.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void PropFlights::OnCreate() {
    GameEvents::Of(engine()).Listen(*this);
}

void PropFlights::OnGameEvent(const GameEvent& event) {
    // A pick-up tells of itself as the slot fills (or just before): the slot
    // is looked for at the next frame, once it surely shows.
    if (event.kind == GameEvent::Kind::PickedUp && event.carrier) {
        asked_.push_back({Ref<SceneObject>(*event.carrier), event.where});
    }
}

int PropFlights::flying() const {
    return static_cast<int>(flights_.size());
}

void PropFlights::Launch(const Asked& asked, std::vector<SceneObject*>& taken) {
    SceneObject* carrierObject = asked.carrier.Get();
    const Carrier* carrier = carrierObject ? carrierObject->FindComponent<Carrier>() : nullptr;
    if (!carrier) {
        return;
    }
    // The newest piece is the highest shown slot not already flying in (the
    // lowest free slot fills first); paint goes to a tank, which has none.
    SceneObject* slot = nullptr;
    float height = 0.0f;
    for (const Ref<SceneObject>& entry : carrier->myCollectPos) {
        SceneObject* candidate = entry.Get();
        if (!candidate || !candidate->activeInTree() ||
            std::find(taken.begin(), taken.end(), candidate) != taken.end()) {
            continue;
        }
        const float y = candidate->transform.position().y;
        if (!slot || y > height) {
            slot = candidate;
            height = y;
        }
    }
    ModelRenderer* look = slot ? slot->FindComponent<ModelRenderer>() : nullptr;
    if (!look || !look->visible) {
        return;
    }
    taken.push_back(slot);
    for (const Ref<SceneObject>& entry : flyers) {
        SceneObject* flyer = entry.Get();
        if (!flyer || flyer->activeFlag()) {
            continue;
        }
        if (ModelRenderer* drawn = flyer->FindComponent<ModelRenderer>()) {
            drawn->model = look->model;
            drawn->part = look->part;
            drawn->SetMaterial(look->assetMaterial);
        }
        flyer->transform.SetPosition(asked.from);
        flyer->transform.SetRotation(slot->transform.rotation());
        flyer->SetActiveFlag(true);
        look->visible = false;
        flights_.push_back({Ref<SceneObject>(*flyer), Ref<SceneObject>(*slot), Ref<Renderer>(*look),
                            asked.from, 0.0f});
        return;
    }
}

void PropFlights::Land(Flight& flight) {
    if (Renderer* look = flight.look.Get()) {
        look->visible = true;
    }
    if (SceneObject* flyer = flight.flyer.Get()) {
        flyer->SetActiveFlag(false);
    }
}

void PropFlights::OnFrame() {
    const float dt = static_cast<float>(engine().time.frameTime);
    for (size_t i = 0; i < flights_.size();) {
        Flight& flight = flights_[i];
        flight.age += dt;
        SceneObject* slot = flight.slot.Get();
        SceneObject* flyer = flight.flyer.Get();
        const float t = seconds > 0.0f ? flight.age / seconds : 1.0f;
        // Delivered, or the level gone, before it landed: it simply ends.
        if (!slot || !flyer || !slot->activeInTree() || t >= 1.0f) {
            Land(flight);
            flights_.erase(flights_.begin() + static_cast<long>(i));
            continue;
        }
        // Quick off the pad, slowing into the slot, which moves with its carrier.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        const glm::vec3 to = slot->transform.position();
        flyer->transform.SetPosition(flight.from + (to - flight.from) * eased +
                                     glm::vec3(0.0f, arc * 4.0f * t * (1.0f - t), 0.0f));
        flyer->transform.SetRotation(slot->transform.rotation());
        ++i;
    }
    if (asked_.empty()) {
        return;
    }
    std::vector<SceneObject*> taken;
    for (const Flight& flight : flights_) {
        taken.push_back(flight.slot.Get());
    }
    // The later pick-ups of one frame went into the higher slots.
    for (auto it = asked_.rbegin(); it != asked_.rend(); ++it) {
        Launch(*it, taken);
    }
    asked_.clear();
}

void PropFlights::CheckAuthored(AuthoredCheck& check) const {
    if (!(seconds >= 0.0f)) {
        check.Error("seconds: expected 0 or more");
    }
}

}  // namespace stackyard
