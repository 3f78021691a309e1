#include "game/ui/Disable.h"

#include "platform/scene/GameObject.h"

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
    gameObject().SetActive(false);
}

}  // namespace stackyard
