/*
 * Copies the level's loose props and its supply zones into the caller's lists. Both readers
 * overwrite what the list held and leave it empty when there is no level. Props pass through a
 * chain of tests and an optional filter, while each existing zone gets a record whose slot and
 * prop lists are filled only on request.
 */
#include "game/view/ViewSupplies.h"

#include "game/flow/LevelManager.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "game/view/ViewOrder.h"
#include "platform/scene/SceneObject.h"

namespace stackyard::view {

void ReadProps(const LevelManager* levels, const GameView::PropFilter* only,
               std::vector<GameView::Prop>& seen) {
    seen.clear();
    if (!levels) {
        return;
    }
    for (const Ref<SceneObject>& entry : levels->propList) {
        const SceneObject* prop = entry.Get();
        if (!prop || !prop->activeInTree() || !prop->HasTag("Collect")) {
            continue;
        }
        // A tagged object without a PropDisplay is skipped, since its floor, paint and collected
        // state could not be read.
        const PropDisplay* display = prop->FindComponent<PropDisplay>();
        if (!display || display->collected) {
            continue;
        }
        if (only && (display->myFloor != only->floor || display->paint != only->paint)) {
            continue;
        }
        // The kind is worked out only after the floor and paint tests have passed. A negative kind
        // in the filter lets every kind in.
        const int kind = KindOf(*prop, display->paint);
        if (only && only->kind >= 0 && kind != only->kind) {
            continue;
        }
        seen.push_back({Ref<const SceneObject>(*prop), prop->transform.position(), kind,
                        display->paint, display->myFloor});
    }
}

void ReadZones(const LevelManager* levels, unsigned parts, std::vector<GameView::Zone>& seen) {
    using Part = GameView::Part;
    // Counted first so that the list can be sized once. This loop and the filling loop must skip
    // the same entries, or next would run past the end or leave old zones behind.
    size_t count = 0;
    if (levels) {
        for (const Ref<ZoneDisplay>& entry : levels->zoneList) {
            count += entry ? 1 : 0;
        }
    }
    // Resized, not cleared: each kept zone keeps its lists' capacity.
    seen.resize(count);
    if (!levels) {
        return;
    }
    size_t next = 0;
    for (const Ref<ZoneDisplay>& entry : levels->zoneList) {
        const ZoneDisplay* zone = entry.Get();
        if (!zone) {
            continue;
        }
        GameView::Zone& seenZone = seen[next++];
        seenZone.object = Ref<const SceneObject>(zone->sceneObject());
        seenZone.position = zone->transform().position();
        seenZone.kind = zone->myIndex;
        seenZone.colour = zone->colorIndex;
        seenZone.active = zone->receivesCalls();
        // Kept zones still hold the last call's positions, so both lists are emptied even when
        // their parts are not asked for.
        seenZone.slotPositions.clear();
        seenZone.props.clear();
        // Stays -1 when kZoneProps is not asked for or no entry has a PropDisplay.
        seenZone.floor = -1;
        if (parts & Part::kSlots) {
            if (const SceneObject* slots = zone->spawnPositions.Get()) {
                for (const auto& slot : slots->children()) {
                    seenZone.slotPositions.push_back(slot->transform.position());
                }
            }
        }
        if (!(parts & Part::kZoneProps)) {
            continue;
        }
        for (const Ref<SceneObject>& entry : zone->myPropList) {
            const SceneObject* prop = entry.Get();
            const PropDisplay* display = prop ? prop->FindComponent<PropDisplay>() : nullptr;
            if (!display) {
                continue;
            }
            // Taken before the collected test, so a zone whose props are all collected but still
            // listed keeps its floor while its props list is empty.
            if (seenZone.floor < 0) {
                seenZone.floor = display->myFloor;
            }
            if (prop->activeInTree() && !display->collected) {
                seenZone.props.push_back(prop->transform.position());
            }
        }
    }
}

}  // namespace stackyard::view
