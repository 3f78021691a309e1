/*
 * Spawning runs on the first frame: templates are instantiated under the children of
 * spawnPositions, recorded in obstacleObjectList and then hidden unless directOpenObject is set.
 * After that, each frame looks for a player and compares its distance with spawnDetectDistance.
 * The first time it is near enough, the whole list is shown and allObjectOpen latches, so the
 * obstacles are not opened again.
 */
#include "game/aux/ObstacleDisplay.h"

#include <string>

#include "game/carriers/PlayerDisplay.h"
#include "game/flow/LevelManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void ObstacleDisplay::Describe(Describer<ObstacleDisplay>& d) {
    d.Field("_playerDisplay", &ObstacleDisplay::_playerDisplay)
        .Field("spawnPositions", &ObstacleDisplay::spawnPositions)
        .Field("spawnObjectPrefabList", &ObstacleDisplay::spawnObjectPrefabList)
        .Instantiated()
        .Field("obstacleObjectList", &ObstacleDisplay::obstacleObjectList)
        .Field("obstacleStartPos", &ObstacleDisplay::obstacleStartPos)
        .Field("obstacleEndPos", &ObstacleDisplay::obstacleEndPos)
        .Field("basePlatform", &ObstacleDisplay::basePlatform)
        .Field("spawnDetectDistance", &ObstacleDisplay::spawnDetectDistance)
        .Field("directOpenObject", &ObstacleDisplay::directOpenObject)
        .Field("randomSpawn", &ObstacleDisplay::randomSpawn)
        .Field("allObjectOpen", &ObstacleDisplay::allObjectOpen);
}

// An empty template list is valid and needs no spawnPositions. A gap in the list is reported with
// its index; SpawnObject itself just passes over it.
void ObstacleDisplay::CheckAuthored(AuthoredCheck& check) const {
    for (size_t i = 0; i < spawnObjectPrefabList.size(); ++i) {
        if (!spawnObjectPrefabList[i]) {
            check.Error("spawnObjectPrefabList[" + std::to_string(i) + "] names no template");
        }
    }
    if (!spawnObjectPrefabList.empty() && !spawnPositions) {
        check.Error("spawnPositions must name the parent of the spawn points");
    }
}

void ObstacleDisplay::OnFirstFrame() {
    SpawnObject();
}

void ObstacleDisplay::SpawnObject() {
    if (spawnObjectPrefabList.empty()) {
        return;
    }
    if (SceneObject* points = spawnPositions.Get()) {
        if (randomSpawn) {
            const int count = static_cast<int>(spawnObjectPrefabList.size());
            for (int i = 0; i < static_cast<int>(points->children().size()); ++i) {
                SceneObject* point = points->GetChild(i);
                // A point that already has a child keeps it and gets no random obstacle. The
                // ordered branch below makes no such test.
                if (!point->children().empty()) {
                    continue;
                }
                // The pick is used as an index without a further check, so it has to stay below
                // count: with 3 templates, 0 to 2.
                const int pick = engine().random.Range(0, count);
                if (SceneObject* original =
                        spawnObjectPrefabList[static_cast<size_t>(pick)].Get()) {
                    Place(*original, *point);
                }
            }
        } else {
            // One obstacle per template, in order, as far as spawn points go.
            for (size_t i = 0; i < spawnObjectPrefabList.size(); ++i) {
                // With 5 templates and 3 points, i = 3 finds no point and the loop ends, leaving
                // the last 2 templates unused. Surplus points get nothing.
                SceneObject* point = points->GetChild(static_cast<int>(i));
                if (!point) {
                    break;
                }
                if (SceneObject* original = spawnObjectPrefabList[i].Get()) {
                    Place(*original, *point);
                }
            }
        }
    }
    // This hides every entry of obstacleObjectList, including any authored into it. With no
    // templates the early return above skips it, and such entries keep their state.
    if (!directOpenObject) {
        CloseMyObjects();
    }
}

void ObstacleDisplay::Place(const SceneObject& original, SceneObject& spawnPoint) {
    SceneObject& obstacle = scene().Instantiate(original, &spawnPoint);
    // The copy sits exactly on its point and takes the point's rotation. It is switched on
    // whatever the template's own flag was; SpawnObject does any hiding after the last placement.
    obstacle.transform.SetLocalPosition(glm::vec3(0.0f));
    obstacle.transform.SetRotation(spawnPoint.transform.rotation());
    obstacleObjectList.emplace_back(obstacle);
    obstacle.SetActiveFlag(true);
}

void ObstacleDisplay::OnFrame() {
    // The player registers with the level at its own first frame; take it from
    // there until we have one.
    if (!_playerDisplay) {
        if (LevelManager* levels = scene().TheOne<LevelManager>()) {
            _playerDisplay = levels->_player;
        }
    }
    PlayerDisplay* player = _playerDisplay.Get();
    if (!player || directOpenObject) {
        return;
    }
    const float distance = glm::distance(transform().position(), player->transform().position());
    // The comparison is strict, so a spawnDetectDistance of 0 never opens anything.
    if (distance < spawnDetectDistance && !allObjectOpen) {
        allObjectOpen = true;
        OpenMyObjects();
    }
}

void ObstacleDisplay::OpenMyObjects() {
    ShowAll(true);
}

void ObstacleDisplay::CloseMyObjects() {
    ShowAll(false);
}

void ObstacleDisplay::ShowAll(bool shown) {
    for (const Ref<SceneObject>& entry : obstacleObjectList) {
        if (SceneObject* obstacle = entry.Get()) {
            obstacle->SetActiveFlag(shown);
        }
    }
}

}  // namespace stackyard
