#include "game/flow/FinishPlatform.h"

#include "game/events/GameManager.h"
#include "platform/scene/Scene.h"

namespace stackyard {

void FinishPlatform::OnOverlapBegin(Collider&) {
    // Neither tag nor component is checked: the running flag decides.
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->LevelComplete();
    }
}

}  // namespace stackyard
