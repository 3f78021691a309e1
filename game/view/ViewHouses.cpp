/*
 * Turns one gate into the view a host reads, in a single pass over its piece list followed by a
 * sort of the pieces still open. The caller's view and scratch list are both reused, so each list
 * is emptied before it is filled, and lists whose part was not asked for stay empty.
 */
#include "game/view/ViewHouses.h"

#include "game/carriers/PlayerDisplay.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace stackyard::view {

void ReadHouse(const GateDisplay& gate, const PlayerDisplay* player, unsigned parts,
               HeightKinds& order, GameView::Gate& seen) {
    using Part = GameView::Part;
    seen.object = Ref<const SceneObject>(gate.sceneObject());
    seen.index = gate.myIndex;
    seen.paint = gate.paint;
    seen.players = player && gate.myIndex == player->myIndex;
    seen.position = gate.transform().position();
    seen.delivering = gate.opening;
    seen.placed = 0;
    seen.total = 0;
    seen.piecePositions.clear();
    seen.triggers.clear();
    HeightKinds& open = order;
    open.clear();
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        // A material piece is filled when shown; its typing counts only while
        // open. Before the gate hides its pieces every one is still to fill.
        const bool shown = piece->activeFlag() && (gate.paint || gate.piecesSet);
        const PropTyper* typing =
            gate.paint || !shown ? piece->FindComponent<PropTyper>() : nullptr;
        const bool filled = gate.paint ? (shown && typing && typing->painted) : shown;
        // On a paint gate a piece that is hidden or has no typing is neither filled nor unfilled.
        // It still counts in total, so placed plus the length of needed can fall short of total
        // there; on a material gate the two always add up.
        const bool unfilled = gate.paint ? (shown && typing && !typing->painted) : !shown;
        if (unfilled) {
            open.emplace_back(piece->transform.position().y,
                              typing ? (gate.paint ? typing->colorIndex : typing->myIndex) : -1);
        }
        ++seen.total;
        seen.placed += filled ? 1 : 0;
        if (parts & Part::kPieces) {
            seen.piecePositions.push_back(piece->transform.position());
        }
    }
    // Lowest first, with equal heights keeping piece list order. Open pieces at heights 2, 0 and 1
    // with kinds 7, 5 and 6 give needed as 5, 6, 7.
    SortByHeight(open, false);
    seen.needed.clear();
    for (const auto& [height, kind] : open) {
        seen.needed.push_back(kind);
    }
    if (parts & Part::kPieces) {
        for (const Collider* volume : gate.sceneObject().FindComponents<Collider>()) {
            if (!volume->isTrigger()) {
                continue;
            }
            const ColliderShape shape = volume->shape();
            const Transform& placed = volume->transform();
            // The shape is in the collider's local space: a half extent of 0.5 under a world scale
            // of 4 becomes 2.
            seen.triggers.push_back(
                {placed.PointToWorld(shape.center), shape.HalfExtents() * placed.worldScale()});
        }
    }
    // A reused view may hold the way onward of another gate, so it is cleared even when this gate
    // has none.
    seen.onward.reset();
    if (const SceneObject* onward = gate.goNextFloorPosition.Get()) {
        seen.onward = onward->transform.position();
    }
}

}  // namespace stackyard::view
