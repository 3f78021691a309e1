#include "game/flow/FinishPlatform.h"

#include "game/flow/GameManager.h"

namespace stackyard {

void FinishPlatform::OnOverlapBegin(Collider&) {
    // Neither tag nor component is checked: the running flag decides.
    if (GameManager* game = GameManager::instance.Get()) {
        game->LevelComplete();
    }
}

}  // namespace stackyard
