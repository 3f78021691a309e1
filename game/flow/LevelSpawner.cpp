/*
 * Empties the shared registry lists of one level's objects and fills levelList and personList
 * again from the templates. TearDown must run before Build, because Build only appends to those
 * two lists, and the old objects would stay beside the new ones. The coin pool is the exception:
 * TearDown leaves it alone and Build replaces it.
 */
#include "game/flow/LevelSpawner.h"

#include "game/materials/LevelRegistry.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/scene/Scene.h"

namespace stackyard {

void LevelSpawner::ResetList(Scene& scene, std::vector<Ref<SceneObject>>& list) {
    for (const Ref<SceneObject>& entry : list) {
        if (SceneObject* object = entry.Get()) {
            scene.Destroy(*object);
        }
    }
    list.clear();
}

void LevelSpawner::TearDown(Scene& scene) const {
    ResetList(scene, registry_.levelList);
    ResetList(scene, registry_.personList);
    ResetList(scene, registry_.gateList);
    ResetList(scene, registry_.propList);
    for (const Ref<ZoneDisplay>& zone : registry_.zoneList) {
        if (ZoneDisplay* supply = zone.Get()) {
            // The list refers to the component, so the object that carries it is what gets
            // destroyed.
            scene.Destroy(supply->sceneObject());
        }
    }
    registry_.zoneList.clear();
}

void LevelSpawner::Build(Scene& scene, int number) const {
    // The level template for this number, at the world origin.
    if (!templates_.levels.empty()) {
        const int count = static_cast<int>(templates_.levels.size());
        // The second remainder keeps a negative number in range: with 3 templates, 7 gives index 1
        // and -1 gives (-1 + 3) % 3 = 2.
        const int index = ((number % count) + count) % count;
        if (SceneObject* original = templates_.levels[static_cast<size_t>(index)].Get()) {
            SceneObject& copy = scene.Instantiate(*original);
            copy.transform.SetPosition(glm::vec3(0.0f));
            registry_.levelList.emplace_back(copy);
            copy.SetActiveFlag(true);
        }
    }

    // The carriers, each at its spawn position.
    SceneObject* spawns = registry_.personSpawnPositions.Get();
    for (size_t i = 0; i < templates_.carriers.size(); ++i) {
        SceneObject* original = templates_.carriers[i].Get();
        if (!original) {
            // An empty entry still uses up its index, so the carriers after it keep their own
            // spawn children.
            continue;
        }
        SceneObject& copy = scene.Instantiate(*original);
        if (SceneObject* spot = spawns ? spawns->GetChild(static_cast<int>(i)) : nullptr) {
            copy.transform.SetPosition(spot->transform.position());
        }
        registry_.personList.emplace_back(copy);
        copy.SetActiveFlag(true);
    }

    // A fresh pool of inactive coins.
    ResetList(scene, coins_);
    if (SceneObject* coin = templates_.coin.Get()) {
        for (int i = 0; i < kCoinPoolSize; ++i) {
            SceneObject& copy = scene.Instantiate(*coin);
            copy.SetActiveFlag(false);
            coins_.emplace_back(copy);
        }
    }
}

}  // namespace stackyard
