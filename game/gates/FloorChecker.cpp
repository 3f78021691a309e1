/*
 * Sorts what enters the trigger by tag. On an ordinary floor a player or an enemy takes over the
 * floor's index and object through EnterFloor. With `finish` set, a player's Finish routine is
 * started and an enemy fails the level instead, and EnterFloor is not called. A collectable takes
 * the floor index in both cases.
 */
#include "game/gates/FloorChecker.h"

#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/GameManager.h"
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
    // Set even when the index is unchanged, so a second checkpoint of the same floor still becomes
    // the recovery point without choosing the gate again.
    carrier.myFloorObject = checkpoint.gameObject();
}
}  // namespace

void FloorChecker::OnTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.CompareTag("Player")) {
        if (auto* player = object.GetComponent<PlayerDisplay>()) {
            if (finish) {
                StartRoutine(player->Finish());
            } else {
                EnterFloor(*player, *this);
            }
        }
    }
    if (object.CompareTag("Collectable")) {
        if (auto* prop = object.GetComponent<PropDisplay>()) {
            prop->myFloor = myFloor;
            engine().log.Debug("Prop Floor");
        }
    }
    if (object.CompareTag("Enemy")) {
        if (auto* enemy = object.GetComponent<EnemyDisplay>()) {
            if (finish) {
                if (GameManager* game = GameManager::instance.Get()) {
                    game->LevelFail();
                }
            } else {
                EnterFloor(*enemy, *this);
            }
        }
    }
}

}  // namespace stackyard
