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
    Ref<PlayerDisplay> _playerDisplay;
    Ref<GameObject> spawnPositions;
    std::vector<Ref<GameObject>> spawnObjectPrefabList;
    std::vector<Ref<GameObject>> obstacleObjectList;
    Ref<GameObject> obstacleStartPos;
    Ref<GameObject> obstacleEndPos;
    Ref<GameObject> basePlatform;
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
    void Place(const GameObject& original, GameObject& spawnPoint);
    void ShowAll(bool shown);
};

}  // namespace stackyard
