#pragma once

#include <glm/glm.hpp>

namespace stackyard {

class SceneObject;

// Something that happened in play that the HUD, the feedback and the level's
// own parts show or count. Gameplay code says what happened; it never writes
// a widget itself.
struct GameEvent {
    enum class Kind {
        LevelSpawned,    // a level was built: `level`
        LevelStarted,    // play began
        GateShown,       // a gate was set up for play: `paint`
        PlayerJoined,    // the player's character is in the level: `carrier`
        CollectStarted,  // `carrier` is about to put a prop on `carried` pieces of its load
        PickedUp,        // `carrier` took a prop, shown at `where`
        PieceDelivered,  // a unit filled the gate's next piece at `where`; `progress` on the gate
        Misfit,          // a unit did not fit the gate's next piece and was used up:
                         // `carried` 1 when it came off the load (0: the last one reused),
                         // `unitKind` its kind (colour index on a paint gate)
        CoinsEarned,     // `coins` paid out at `where`
        BalanceShown,    // the coin balance is now `coins`
        GateFilled,      // `carrier`'s gate has nothing left to fill
        LevelDecided,    // the level is `won` or lost
    };

    Kind kind = Kind::LevelStarted;
    SceneObject* carrier = nullptr;
    bool byPlayer = false;
    bool paint = false;
    bool won = false;
    glm::vec3 where{0.0f};
    float progress = 0.0f;
    int coins = 0;
    int carried = 0;
    int level = 0;
    int unitKind = -1;
};

}  // namespace stackyard
