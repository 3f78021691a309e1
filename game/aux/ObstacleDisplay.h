#pragma once

#include <vector>

#include "platform/scene/ComponentType.h"

namespace stackyard {

class PlayerDisplay;

// Fills a level's spawn points with obstacles from templates when the level
// starts; they show at once, or all together once the player comes near.
class ObstacleDisplay : public Component {
    STACKYARD_COMPONENT(ObstacleDisplay)
public:
    Ref<SceneObject> spawnPositions;
    std::vector<Ref<SceneObject>> spawnObjectPrefabList;
    std::vector<Ref<SceneObject>> obstacleObjectList;
    Ref<SceneObject> obstacleStartPos;
    Ref<SceneObject> obstacleEndPos;
    Ref<SceneObject> basePlatform;
    float spawnDetectDistance = 0.0f;
    bool directOpenObject = false;
    bool randomSpawn = false;
    bool allObjectOpen = false;

    void OnFirstFrame() override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    void SpawnObject();
    void OpenMyObjects();
    void CloseMyObjects();

    static void Describe(Describer<ObstacleDisplay>& d);

private:
    // Bound in the description; nothing outside reads them.
    Ref<PlayerDisplay> _playerDisplay;

    void Place(const SceneObject& original, SceneObject& spawnPoint);
    void ShowAll(bool shown);
};

}  // namespace stackyard
