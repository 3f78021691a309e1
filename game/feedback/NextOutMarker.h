#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

class PlayerDisplay;

// Marks the top of the player's stack as the piece that goes into the house
// next: `marker` (a small world label, say "NEXT OUT") stands `lift` metres
// over the top occupied slot, follows it as pieces come and go, faces the
// camera. It shows only while it tells something: in play, with the player
// out of its house, and with a stack whose order matters (pieces of more than
// one kind, or a top piece the house does not take next); a stack all of the
// kind the house wants, an empty one or a delivery under way hide it. It is
// drawn `nearer` metres toward the camera along the line of sight, so it shows
// at the same place but the carrier's own body, when it turns to face the
// camera, never hides it.
class NextOutMarker : public Component {
    STACKYARD_COMPONENT(NextOutMarker)
public:
    Ref<PlayerDisplay> player;
    Ref<SceneObject> marker;
    float lift = 0.3f;
    float nearer = 0.9f;

    // The slot the marker stands over now; nullptr while hidden.
    const SceneObject* markedSlot() const { return marked_.Get(); }

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<NextOutMarker>& d) {
        d.Field("player", &NextOutMarker::player)
            .Required("the player whose stack it marks")
            .Field("marker", &NextOutMarker::marker)
            .Required("the object put over the top piece")
            .Field("lift", &NextOutMarker::lift)
            .Field("nearer", &NextOutMarker::nearer);
    }

    // Whether the marker helps the player now (the rule above).
    static bool Helps(const PlayerDisplay& player, bool playing);

private:
    Ref<SceneObject> marked_;
};

}  // namespace stackyard
