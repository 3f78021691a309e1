/*
 * Tells the component registry which three managers a scene must contain, pairing each class with
 * a text that says what the game would lose without it.
 */
#include "game/RequiredManagers.h"

#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/CanvasManager.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

void DeclareRequiredManagers(ComponentRegistry& components) {
    components.RequireInScene<GameManager>("it holds the running flag and decides each level");
    components.RequireInScene<LevelManager>("it spawns every level and keeps its registries");
    components.RequireInScene<CanvasManager>(
        "the main canvas shows the menu, the labels and the finish panel");
}

}  // namespace stackyard
