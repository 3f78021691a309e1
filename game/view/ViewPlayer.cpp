/*
 * Fills one GameView::Carrier from the player's component, overwriting a record that the caller
 * can reuse. Position, tank and limits are read on every call, while the load is read only when
 * kLoad is asked for and otherwise stays empty. The player's paint flag decides whether nextOut
 * and carried describe the collected paints or the stacked props.
 */
#include "game/view/ViewPlayer.h"

#include "game/carriers/PaintTank.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/materials/PropTyper.h"
#include "platform/scene/SceneObject.h"

namespace stackyard::view {

void ReadCarrier(const PlayerDisplay& player, unsigned parts, HeightKinds& order,
                 GameView::Carrier& seen) {
    using Part = GameView::Part;
    seen.object = Ref<const SceneObject>(player.sceneObject());
    seen.position = player.transform().position();
    // Without kHeading the heading is reset to 0, so no value from an earlier call remains.
    seen.heading = (parts & Part::kHeading) ? player.transform().worldEuler().y : 0.0f;
    seen.index = player.myIndex;
    seen.floor = player.myFloor;
    seen.paint = player.paint;
    seen.inside = player.inside;
    seen.finishing = player.waitInput;
    seen.tankLevel = player.tankLevel();
    seen.tankFull = PaintTank::Full(seen.tankLevel);
    seen.paints.clear();
    seen.stack.clear();
    seen.nextOut.clear();
    seen.slotCount = static_cast<int>(player.myCollectPos.size());
    seen.collectLimit = player.maxCollectCount;
    seen.carried = 0;
    if (!(parts & Part::kLoad)) {
        return;
    }
    for (const Ref<PropTyper>& typing : player.paintTypeList) {
        if (typing) {
            seen.paints.push_back(typing->colorIndex);
        }
    }
    // The caller's scratch list is cleared and refilled here, so nothing it held before the call
    // matters.
    HeightKinds& slots = order;
    slots.clear();
    for (const Ref<SceneObject>& entry : player.myCollectPos) {
        const SceneObject* slot = entry.Get();
        if (slot && slot->activeFlag()) {
            slots.emplace_back(slot->transform.position().y, KindOf(*slot, false));
        }
    }
    // The stack empties from its highest slot, the earlier of two at one
    // height first; bottom up is that order backwards.
    SortByHeight(slots, true);
    // Slots at heights 1, 2 and 3 are sorted to 3, 2, 1, so this backward walk stores 1, 2, 3 and
    // nextOut reverses that again.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        seen.stack.push_back(it->second);
    }
    if (player.paint) {
        // A gate takes the paint collected last first.
        seen.nextOut.assign(seen.paints.rbegin(), seen.paints.rend());
    } else {
        seen.nextOut.assign(seen.stack.rbegin(), seen.stack.rend());
    }
    // Null entries of paintTypeList count here although they were left out of seen.paints.
    seen.carried = player.paint ? static_cast<int>(player.paintTypeList.size())
                                : static_cast<int>(seen.stack.size());
}

}  // namespace stackyard::view
