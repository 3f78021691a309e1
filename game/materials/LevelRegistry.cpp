/*
 * Finds the scene's level registry through the part board, asking again on each call.
 */
#include "game/materials/LevelRegistry.h"

#include "game/events/PartBoard.h"
#include "game/materials/ZoneDisplay.h"

namespace stackyard {

LevelRegistry* LevelRegistry::Of(Engine& engine) {
    return PartBoard::Find<LevelRegistry>(engine);
}

}  // namespace stackyard
