/*
 * Looks up the game's managers in the scene on every call and hands what it finds to the free
 * functions in view, which fill the plain structs a host sees. A missing manager, player or gate
 * gives a neutral answer, such as 0, false, an empty list or no value. Between calls it keeps the
 * scratch list order_ and the heading in yaw_. Both are mutable and used inside const methods, so
 * two threads must not read through one GameView at the same time.
 */
#include "game/view/GameView.h"

#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/view/ViewHouses.h"
#include "game/view/ViewPanels.h"
#include "game/view/ViewPlayer.h"
#include "game/view/ViewSupplies.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace stackyard {

// Each part of the view is read by its own file (ViewPlayer, ViewHouses,
// ViewSupplies, ViewPanels); this finds what they read in the scene.

bool GameView::running() const {
    const GameManager* game = engine_.scene.TheOne<GameManager>();
    return game && game->isGameRunning;
}

GameView::Phase GameView::phase() const {
    // The running flag is asked first, so the panels decide the phase only while no level is being
    // played; ReadPhase itself has no Playing answer.
    return running() ? Phase::Playing : view::ReadPhase(engine_.scene);
}

int GameView::levelNumber() const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    // A stored level of 0 reads as 1 and 4 reads as 5, which leaves 0 free to mean that there is
    // no LevelManager.
    return levels ? levels->level + 1 : 0;
}

int GameView::coins() const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    return levels ? levels->myMoney : 0;
}

float GameView::cameraYaw() const {
    return cameraYaw(Camera::Primary(engine_.scene));
}

float GameView::cameraYaw(const Camera* camera) const {
    if (!camera) {
        return 0.0f;
    }
    return yaw_.Of(camera->transform().rotation());
}

std::optional<GameView::Carrier> GameView::player() const {
    Carrier seen;
    if (!ReadPlayer(seen, kAllParts)) {
        return std::nullopt;
    }
    return seen;
}

bool GameView::ReadPlayer(Carrier& seen, unsigned parts) const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    // This return comes before the first write to the caller's view, so a kept view still holds
    // its last reading when the result is false.
    if (!player) {
        return false;
    }
    view::ReadCarrier(*player, parts, order_, seen);
    return true;
}

std::vector<GameView::Gate> GameView::gates() const {
    std::vector<Gate> seen;
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    if (!levels) {
        return seen;
    }
    // The player may be null here: the gates are still listed, each with players false.
    const PlayerDisplay* player = levels->_player.Get();
    for (const Ref<SceneObject>& entry : levels->gateList) {
        const SceneObject* object = entry.Get();
        const GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
        if (gate) {
            // Skipped entries leave no gap, so a gate's place in the result can differ from its
            // place in gateList; Gate::index is what identifies it.
            view::ReadHouse(*gate, player, kAllParts, order_, seen.emplace_back());
        }
    }
    return seen;
}

std::optional<GameView::Gate> GameView::playerGate() const {
    Gate seen;
    if (!ReadPlayerGate(seen, kAllParts)) {
        return std::nullopt;
    }
    return seen;
}

bool GameView::ReadPlayerGate(Gate& seen, unsigned parts) const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    const GateDisplay* gate = player ? player->myGate.Get() : nullptr;
    if (!gate) {
        return false;
    }
    view::ReadHouse(*gate, player, parts, order_, seen);
    return true;
}

std::vector<GameView::Prop> GameView::props() const {
    std::vector<Prop> seen;
    view::ReadProps(engine_.scene.TheOne<LevelManager>(), nullptr, seen);
    return seen;
}

void GameView::ReadProps(std::vector<Prop>& seen, const PropFilter& only) const {
    // The view qualifier is needed, since the bare name would find this member function instead.
    view::ReadProps(engine_.scene.TheOne<LevelManager>(), &only, seen);
}

std::vector<GameView::Zone> GameView::zones() const {
    std::vector<Zone> seen;
    ReadZones(seen, kAllParts);
    return seen;
}

void GameView::ReadZones(std::vector<Zone>& seen, unsigned parts) const {
    view::ReadZones(engine_.scene.TheOne<LevelManager>(), parts, seen);
}

std::vector<GameView::Button> GameView::buttons() const {
    std::vector<Button> seen;
    ReadButtons(seen);
    return seen;
}

void GameView::ReadButtons(std::vector<Button>& seen) const {
    view::ReadButtons(engine_, seen);
}

std::vector<GameView::Button> GameView::pressableButtons() const {
    return view::PressableButtons(engine_);
}

}  // namespace stackyard
