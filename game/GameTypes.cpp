#include "game/GameTypes.h"

#include "game/carriers/AnimationSystem.h"
#include "game/carriers/AnimatorDisplay.h"
#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/carriers/TriggerCleaner.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/FinishPlatform.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/PropTyper.h"
#include "game/materials/ZoneDisplay.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/CanvasTemplate.h"

namespace stackyard {

void RegisterGameTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<GameManager>();
    components.Add<LevelManager>();
    components.Add<ButtonDisplay>();
    components.Add<FinishPlatform>();
    components.Add<CanvasManager>();
    components.Add<PropTyper>();
    components.Add<PropDisplay>();
    components.Add<ZoneDisplay>();
    components.Add<GateDisplay>();
    components.Add<PlayerDisplay>();
    components.Add<EnemyDisplay>();
    components.Add<AnimatorDisplay>();
    components.Add<AnimationSystem>();
    components.Add<TriggerCleaner>();
    assets.Add<CanvasTemplate>();
}

}  // namespace stackyard
