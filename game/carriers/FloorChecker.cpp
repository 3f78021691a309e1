/*
 * Sorts whatever enters the trigger by its tag. A player or enemy at an ordinary checkpoint takes
 * over its floor index and recovery object, while a collectable prop takes the index alone. At a
 * finish, the player's arrival starts its closing sequence, whereas an enemy's fails the level at
 * once.
 */
#include "game/carriers/FloorChecker.h"

#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/materials/PropDisplay.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
// Floor index and recovery point of a carrier; its gate is re-chosen first when
// the floor changes, while the carrier still holds the old index.
template <class Carrier>
void EnterFloor(Carrier& carrier, const FloorChecker& checkpoint) {
    if (checkpoint.myFloor != carrier.myFloor) {
        carrier.GateChanger();
    }
    carrier.myFloor = checkpoint.myFloor;
    // Set even when the index is unchanged, so a later checkpoint on the same floor moves the
    // recovery point.
    carrier.myFloorObject = checkpoint.sceneObject();
}
}  // namespace

void FloorChecker::OnOverlapBegin(Collider& other) {
    SceneObject& object = other.sceneObject();
    if (object.HasTag("Player")) {
        if (auto* player = object.FindComponent<PlayerDisplay>()) {
            if (finish) {
                // Touching the finish again is harmless: the second routine sees waitInput set and
                // ends at once.
                StartRoutine(player->Finish());
            } else {
                EnterFloor(*player, *this);
            }
        }
    }
    if (object.HasTag("Collectable")) {
        if (auto* prop = object.FindComponent<PropDisplay>()) {
            prop->myFloor = myFloor;
            engine().log.Debug("Prop Floor");
        }
    }
    if (object.HasTag("Enemy")) {
        if (auto* enemy = object.FindComponent<EnemyDisplay>()) {
            if (finish) {
                if (GameManager* game = scene().TheOne<GameManager>()) {
                    game->LevelFail();
                }
            } else {
                EnterFloor(*enemy, *this);
            }
        }
    }
}

}  // namespace stackyard
