#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

class LevelRegistry;
class Scene;

// Tears the previous level down through its registries and builds the next
// from the level manager's templates: the level, the carriers at their spawn
// points and a fresh pool of inactive coins.
class LevelSpawner {
public:
    // Each spawn makes exactly this many inactive coins.
    static constexpr int kCoinPoolSize = 50;

    struct Templates {
        const std::vector<Ref<SceneObject>>& levels;
        const std::vector<Ref<SceneObject>>& carriers;
        const Ref<SceneObject>& coin;
    };

    LevelSpawner(LevelRegistry& registry, Templates templates, std::vector<Ref<SceneObject>>& coins)
        : registry_(registry), templates_(templates), coins_(coins) {}

    void TearDown(Scene& scene) const;
    // Level `number` (wrapping round the templates), its carriers and the coin pool.
    void Build(Scene& scene, int number) const;
    // Destroys every object of `list` and empties it.
    static void ResetList(Scene& scene, std::vector<Ref<SceneObject>>& list);

private:
    LevelRegistry& registry_;
    Templates templates_;
    std::vector<Ref<SceneObject>>& coins_;
};

}  // namespace stackyard
