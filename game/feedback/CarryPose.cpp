#include "game/feedback/CarryPose.h"

#include <algorithm>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

template <class Carrier>
bool Carries(const Carrier& carrier) {
    return CarriedStack::OccupiedCount(carrier.myCollectPos) > 0 || carrier.paintFillValue > 0.0f;
}

}  // namespace

void CarryPose::CheckAuthored(AuthoredCheck& check) const {
    check.Require("look", static_cast<bool>(look), "the carrier's model renderer");
}

void CarryPose::OnFrame() {
    ModelRenderer* model = look.Get();
    if (!model) {
        return;
    }
    bool carrying = false;
    if (const PlayerDisplay* player = FindComponent<PlayerDisplay>()) {
        carrying = Carries(*player);
    } else if (const EnemyDisplay* enemy = FindComponent<EnemyDisplay>()) {
        carrying = Carries(*enemy);
    }
    // A whole-body act (a win dance, a slump) has the arms to itself.
    if (!model->clip.empty()) {
        carrying = false;
    }
    const float step = static_cast<float>(engine().time.frameTime) / std::max(easeSeconds, 0.01f);
    model->overlayClip = clip;
    model->overlayWeight = std::clamp(model->overlayWeight + (carrying ? step : -step), 0.0f, 1.0f);
}

}  // namespace stackyard
