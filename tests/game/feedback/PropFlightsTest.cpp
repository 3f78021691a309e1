#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/carriers/EnemyDisplay.h"
#include "game/events/GameEvents.h"
#include "game/feedback/PropFlights.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// A carrier (inert, under an inactive holder) whose stack is three slots one
// above the other, and the flights with two flyers.
struct Flights {
    Flights() {
        SceneObject& holder = engine.scene.CreateObject("Holder");
        holder.SetActiveFlag(false);
        carrier = &holder.AddChild("Rival");
        auto& opponent = carrier->AttachComponent<EnemyDisplay>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& slot = engine.scene.CreateObject("Slot" + std::to_string(i));
            slot.transform.SetPosition({0.0f, 0.35f + 0.2f * static_cast<float>(i), -0.6f});
            slot.AttachComponent<ModelRenderer>().part = "Wood";
            slot.SetActiveFlag(false);
            opponent.myCollectPos.emplace_back(slot);
            slots.push_back(&slot);
        }
        SceneObject& object = engine.scene.CreateObject("PropFlights");
        flights = &object.AttachComponent<PropFlights>();
        flights->seconds = 0.3f;
        flights->arc = 1.0f;
        for (int k = 0; k < 2; ++k) {
            SceneObject& flyer = object.AddChild("Flyer" + std::to_string(k));
            flyer.AttachComponent<ModelRenderer>();
            flyer.SetActiveFlag(false);
            flights->flyers.emplace_back(flyer);
            flyers.push_back(&flyer);
        }
        engine.RunFrame();
    }
    // The carrier takes a prop standing at `where` into its lowest free slot.
    void PickUp(glm::vec3 where) {
        for (SceneObject* slot : slots) {
            if (!slot->activeFlag()) {
                slot->SetActiveFlag(true);
                break;
            }
        }
        GameEvents::Send(engine,
                         {.kind = GameEvent::Kind::PickedUp, .carrier = carrier, .where = where});
    }
    bool Shown(int slot) { return slots[slot]->FindComponent<ModelRenderer>()->visible; }

    Engine engine;
    SceneObject* carrier = nullptr;
    std::vector<SceneObject*> slots;
    std::vector<SceneObject*> flyers;
    PropFlights* flights = nullptr;
};

// The piece arcs from the pad into the slot it filled, drawn like it, the slot
// hidden until it lands; a slot emptied by a delivery mid-flight ends it.
TEST(PropFlightsTest, APickedUpPieceArcsFromThePadIntoItsSlot) {
    Flights f;
    const glm::vec3 pad(2.0f, 0.2f, 3.0f);
    f.PickUp(pad);
    f.engine.RunFrame();
    ASSERT_EQ(f.flights->flying(), 1);
    EXPECT_FALSE(f.Shown(0));
    SceneObject& flyer = *f.flyers[0];
    EXPECT_TRUE(flyer.activeFlag());
    EXPECT_EQ(flyer.FindComponent<ModelRenderer>()->part, "Wood");
    EXPECT_LT(glm::distance(flyer.transform.position(), pad), 0.5f) << "off the pad";

    f.engine.RunSeconds(0.13);
    const glm::vec3 mid = flyer.transform.position();
    const glm::vec3 slot = f.slots[0]->transform.position();
    EXPECT_GT(mid.y, std::max(pad.y, slot.y) + 0.5f) << "over an arc";
    EXPECT_LT(mid.x, pad.x);
    EXPECT_GT(mid.x, slot.x);
    EXPECT_FALSE(f.Shown(0));

    f.engine.RunSeconds(0.2);
    EXPECT_EQ(f.flights->flying(), 0);
    EXPECT_TRUE(f.Shown(0)) << "landed";
    EXPECT_FALSE(flyer.activeFlag());

    f.PickUp(pad);
    f.engine.RunFrame();
    EXPECT_FALSE(f.Shown(1)) << "the newest piece, the higher slot";
    f.slots[1]->SetActiveFlag(false);  // delivered before it landed
    f.engine.RunFrame();
    EXPECT_EQ(f.flights->flying(), 0);
    EXPECT_TRUE(f.Shown(1)) << "shown again for its next piece";
}

// Three pick-ups in one frame with two flyers: the first two fly into the
// slots they filled, the third simply shows in its own.
TEST(PropFlightsTest, MorePickUpsThanFlyersShowAtOnce) {
    Flights f;
    for (int i = 0; i < 3; ++i) {
        f.PickUp({1.0f + static_cast<float>(i), 0.2f, 3.0f});
    }
    f.engine.RunFrame();
    EXPECT_EQ(f.flights->flying(), 2);
    EXPECT_TRUE(f.Shown(0)) << "no flyer left for the first";
    EXPECT_FALSE(f.Shown(1));
    EXPECT_FALSE(f.Shown(2));
    EXPECT_LT(f.flyers[0]->transform.position().x, 3.5f);
    f.engine.RunSeconds(0.4);
    EXPECT_TRUE(f.Shown(1) && f.Shown(2));
}

}  // namespace
}  // namespace stackyard
