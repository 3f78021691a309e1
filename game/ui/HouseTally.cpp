/*
 * Counts a house's live pieces and how many of them show as built, judging a paint house by its
 * painted pieces and another by its shown ones.
 */
#include "game/ui/HouseTally.h"

#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"

namespace stackyard {

HouseTally HouseTally::Of(const GateDisplay& gate) {
    HouseTally tally;
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        // Counted before the activity test, so hidden pieces stay in the total: 4 built of 10
        // gives 4 / 10.
        ++tally.total;
        if (!piece->activeFlag()) {
            continue;
        }
        if (gate.paint) {
            const PropTyper* typing = piece->FindComponent<PropTyper>();
            tally.placed += typing && typing->painted ? 1 : 0;
        } else {
            // Until the gate hides them, a material house's pieces stand shown unbuilt.
            tally.placed += gate.piecesSet ? 1 : 0;
        }
    }
    return tally;
}

}  // namespace stackyard
