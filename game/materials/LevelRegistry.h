#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

class Engine;
class ZoneDisplay;

// What the things a level places register with and read of it: the lists the
// next spawn tears the level down through, and the level's number, its
// delivery multiplier and the carriers' spawn points. The level manager holds
// them under these names; everything below it reaches them here.
class LevelRegistry {
public:
    std::vector<Ref<SceneObject>> propList;
    std::vector<Ref<SceneObject>> gateList;
    std::vector<Ref<SceneObject>> personList;
    std::vector<Ref<SceneObject>> levelList;
    std::vector<Ref<ZoneDisplay>> zoneList;
    int level = 0;
    Ref<SceneObject> personSpawnPositions;
    float wallOpenCount = 0.0f;

    // The scene's registry, or nullptr while it has none.
    static LevelRegistry* Of(Engine& engine);
};

}  // namespace stackyard
