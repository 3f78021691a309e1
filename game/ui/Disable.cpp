#include "game/ui/Disable.h"

#include "platform/scene/SceneObject.h"

namespace stackyard {

namespace {
constexpr double kShownSeconds = 2.0;
}  // namespace

void Disable::OnActivate() {
    // Each activation gets the full time, whatever ran before.
    StopAllRoutines();
    StartRoutine(HideLater());
}

Routine Disable::HideLater() {
    co_await WaitSeconds{kShownSeconds};
    sceneObject().SetActiveFlag(false);
}

}  // namespace stackyard
