#include "game/view/GameView.h"

#include <utility>

#include "game/carriers/PaintTank.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "game/order/HeightOrder.h"
#include "game/ui/CanvasManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

namespace {

int KindOf(const SceneObject& object, bool paint) {
    const PropTyper* typing = object.FindComponent<PropTyper>();
    if (!typing) {
        return -1;
    }
    return paint ? typing->colorIndex : typing->myIndex;
}

// The kinds of (height, kind) entries given in list order, in building order.
std::vector<int> KindsInOrder(std::vector<std::pair<float, int>>& entries) {
    HeightOrder::SortLowestFirst(entries, [](const auto& entry) { return entry.first; });
    std::vector<int> kinds;
    kinds.reserve(entries.size());
    for (const auto& [height, kind] : entries) {
        kinds.push_back(kind);
    }
    return kinds;
}

// Whether a tap at the widget's centre would press its button now (shown, on
// top, interactable).
bool TapWouldPress(const UiSystem* ui, const SceneObject* object, glm::vec2& centre) {
    if (!object || !object->activeInTree()) {
        return false;
    }
    const auto* rect = object->FindComponent<UiBox>();
    const auto* button = object->FindComponent<Button>();
    if (!rect || !button || !ui || !rect->laidOut()) {
        return false;
    }
    centre = rect->screenRect().center();
    return ui->HitTest(centre) == button;
}

}  // namespace

bool GameView::running() const {
    const GameManager* game = engine_.scene.TheOne<GameManager>();
    return game && game->isGameRunning;
}

GameView::Phase GameView::phase() const {
    if (running()) {
        return Phase::Playing;
    }
    const CanvasManager* canvas = engine_.scene.TheOne<CanvasManager>();
    if (!canvas) {
        return Phase::Menu;
    }
    if (canvas->finishRect && canvas->finishRect->activeInTree()) {
        // The finish panel offers next level after a win, retry after a loss.
        const bool won = canvas->nextLevelButton && canvas->nextLevelButton->activeFlag();
        return won ? Phase::Complete : Phase::Failed;
    }
    return canvas->countingDown() ? Phase::Countdown : Phase::Menu;
}

int GameView::levelNumber() const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    return levels ? levels->level + 1 : 0;
}

int GameView::coins() const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    return levels ? levels->myMoney : 0;
}

float GameView::cameraYaw() const {
    const Camera* camera = Camera::Primary(engine_.scene);
    return camera ? camera->transform().worldEuler().y : 0.0f;
}

std::optional<GameView::Carrier> GameView::player() const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    if (!player) {
        return std::nullopt;
    }
    Carrier seen;
    seen.object = Ref<const SceneObject>(player->sceneObject());
    seen.position = player->transform().position();
    seen.heading = player->transform().worldEuler().y;
    seen.index = player->myIndex;
    seen.floor = player->myFloor;
    seen.paint = player->paint;
    seen.inside = player->inside;
    seen.finishing = player->waitInput;
    seen.tankLevel = player->tankLevel();
    seen.tankFull = PaintTank::Full(seen.tankLevel);
    for (const Ref<PropTyper>& typing : player->paintTypeList) {
        if (typing) {
            seen.paints.push_back(typing->colorIndex);
        }
    }
    std::vector<std::pair<float, int>> slots;
    for (const Ref<SceneObject>& entry : player->myCollectPos) {
        const SceneObject* slot = entry.Get();
        if (slot && slot->activeFlag()) {
            slots.emplace_back(slot->transform.position().y, KindOf(*slot, false));
        }
    }
    // The stack empties from its highest slot, the earlier of two at one
    // height first; bottom up is that order backwards.
    HeightOrder::SortHighestFirst(slots, [](const auto& entry) { return entry.first; });
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        seen.stack.push_back(it->second);
    }
    if (player->paint) {
        // A gate takes the paint collected last first.
        seen.nextOut.assign(seen.paints.rbegin(), seen.paints.rend());
    } else {
        seen.nextOut.assign(seen.stack.rbegin(), seen.stack.rend());
    }
    seen.carried = player->paint ? static_cast<int>(player->paintTypeList.size())
                                 : static_cast<int>(seen.stack.size());
    seen.slotCount = static_cast<int>(player->myCollectPos.size());
    seen.collectLimit = player->maxCollectCount;
    return seen;
}

GameView::Gate GameView::Describe(const GateDisplay& gate, const PlayerDisplay* player) const {
    Gate seen;
    seen.object = Ref<const SceneObject>(gate.sceneObject());
    seen.index = gate.myIndex;
    seen.paint = gate.paint;
    seen.players = player && gate.myIndex == player->myIndex;
    seen.position = gate.transform().position();
    seen.delivering = gate.opening;
    std::vector<std::pair<float, int>> open;
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        const PropTyper* typing = piece->FindComponent<PropTyper>();
        const bool filled =
            gate.paint ? (piece->activeFlag() && typing && typing->painted) : piece->activeFlag();
        const bool unfilled =
            gate.paint ? (piece->activeFlag() && typing && !typing->painted) : !piece->activeFlag();
        if (unfilled) {
            open.emplace_back(piece->transform.position().y, KindOf(*piece, gate.paint));
        }
        ++seen.total;
        seen.placed += filled ? 1 : 0;
        seen.piecePositions.push_back(piece->transform.position());
    }
    seen.needed = KindsInOrder(open);
    for (const Collider* volume : gate.sceneObject().FindComponents<Collider>()) {
        if (!volume->isTrigger) {
            continue;
        }
        const ColliderShape shape = volume->shape();
        const Transform& placed = volume->transform();
        seen.triggers.push_back(
            {placed.PointToWorld(shape.center), shape.HalfExtents() * placed.worldScale()});
    }
    if (const SceneObject* onward = gate.goNextFloorPosition.Get()) {
        seen.onward = onward->transform.position();
    }
    return seen;
}

std::vector<GameView::Gate> GameView::gates() const {
    std::vector<Gate> seen;
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    if (!levels) {
        return seen;
    }
    const PlayerDisplay* player = levels->_player.Get();
    for (const Ref<SceneObject>& entry : levels->gateList) {
        const SceneObject* object = entry.Get();
        const GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
        if (gate) {
            seen.push_back(Describe(*gate, player));
        }
    }
    return seen;
}

std::optional<GameView::Gate> GameView::playerGate() const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    const GateDisplay* gate = player ? player->myGate.Get() : nullptr;
    if (!gate) {
        return std::nullopt;
    }
    return Describe(*gate, player);
}

std::vector<GameView::Prop> GameView::props() const {
    std::vector<Prop> seen;
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    if (!levels) {
        return seen;
    }
    for (const Ref<SceneObject>& entry : levels->propList) {
        const SceneObject* prop = entry.Get();
        if (!prop || !prop->activeInTree() || !prop->HasTag("Collect")) {
            continue;
        }
        const PropDisplay* display = prop->FindComponent<PropDisplay>();
        if (!display || display->collected) {
            continue;
        }
        seen.push_back({Ref<const SceneObject>(*prop), prop->transform.position(),
                        KindOf(*prop, display->paint), display->paint, display->myFloor});
    }
    return seen;
}

std::vector<GameView::Zone> GameView::zones() const {
    std::vector<Zone> seen;
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    if (!levels) {
        return seen;
    }
    for (const Ref<ZoneDisplay>& entry : levels->zoneList) {
        const ZoneDisplay* zone = entry.Get();
        if (!zone) {
            continue;
        }
        Zone view;
        view.object = Ref<const SceneObject>(zone->sceneObject());
        view.position = zone->transform().position();
        view.kind = zone->myIndex;
        view.colour = zone->colorIndex;
        view.active = zone->receivesCalls();
        if (const SceneObject* slots = zone->spawnPositions.Get()) {
            for (const auto& slot : slots->children()) {
                view.slotPositions.push_back(slot->transform.position());
            }
        }
        for (const Ref<SceneObject>& entry : zone->myPropList) {
            const SceneObject* prop = entry.Get();
            const PropDisplay* display = prop ? prop->FindComponent<PropDisplay>() : nullptr;
            if (!display) {
                continue;
            }
            if (view.floor < 0) {
                view.floor = display->myFloor;
            }
            if (prop->activeInTree() && !display->collected) {
                view.props.push_back(prop->transform.position());
            }
        }
        seen.push_back(std::move(view));
    }
    return seen;
}

std::vector<GameView::Button> GameView::buttons() const {
    std::vector<Button> seen;
    const UiSystem* ui = engine_.FindSystem<UiSystem>();
    const auto add = [&](Button::Role role, const SceneObject* object, int price, bool used) {
        Button button;
        button.role = role;
        button.name = object ? object->name : std::string();
        button.price = price;
        button.used = used;
        button.pressable = TapWouldPress(ui, object, button.centre);
        seen.push_back(std::move(button));
    };
    const CanvasManager* canvas = engine_.scene.TheOne<CanvasManager>();
    if (!canvas) {
        return seen;
    }
    add(Button::Role::NextLevel, canvas->nextLevelButton.Get(), 0, false);
    add(Button::Role::Retry, canvas->retryLevelButton.Get(), 0, false);
    if (const LevelManager* levels = engine_.scene.TheOne<LevelManager>()) {
        for (const Ref<ButtonDisplay>& entry : levels->buttonList) {
            if (const ButtonDisplay* shop = entry.Get()) {
                add(Button::Role::Shop, &shop->sceneObject(), shop->myPrice, shop->used);
            }
        }
    }
    add(Button::Role::TapToPlay, canvas->tapToPlayButton.Get(), 0, false);
    return seen;
}

std::vector<GameView::Button> GameView::pressableButtons() const {
    std::vector<Button> seen;
    const UiSystem* ui = engine_.FindSystem<UiSystem>();
    const CanvasManager* canvas = engine_.scene.TheOne<CanvasManager>();
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    // The game's own role of a widget, as buttons() lists them.
    const auto describe = [&](const SceneObject& object, Button& button) {
        button.role = Button::Role::Other;
        if (canvas && &object == canvas->nextLevelButton.Get()) {
            button.role = Button::Role::NextLevel;
        } else if (canvas && &object == canvas->retryLevelButton.Get()) {
            button.role = Button::Role::Retry;
        } else if (canvas && &object == canvas->tapToPlayButton.Get()) {
            button.role = Button::Role::TapToPlay;
        }
        if (!levels) {
            return;
        }
        for (const Ref<ButtonDisplay>& entry : levels->buttonList) {
            if (const ButtonDisplay* shop = entry.Get(); shop && &shop->sceneObject() == &object) {
                button.role = Button::Role::Shop;
                button.price = shop->myPrice;
                button.used = shop->used;
            }
        }
    };
    for (const auto& root : engine_.scene.roots()) {
        if (!root->activeInTree()) {
            continue;
        }
        for (const stackyard::Button* widget : root->FindAllInTree<stackyard::Button>()) {
            const SceneObject& object = widget->sceneObject();
            Button button;
            if (!TapWouldPress(ui, &object, button.centre)) {
                continue;
            }
            button.name = object.name;
            button.pressable = true;
            describe(object, button);
            seen.push_back(std::move(button));
        }
    }
    return seen;
}

}  // namespace stackyard
