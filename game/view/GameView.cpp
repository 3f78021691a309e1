#include "game/view/GameView.h"

#include <utility>

#include "game/carriers/PaintTank.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/FinishShowcase.h"
#include "game/ui/IoCanvasManager.h"
#include "game/ui/VersusMode.h"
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

// Puts (height, kind) entries given in list order lowest first, keeping list
// order among equal heights (or highest first): the order HeightOrder builds
// and stacks in. An insertion sort in place: the lists are short, and unlike
// std::stable_sort it needs no buffer of its own.
void SortByHeight(std::vector<std::pair<float, int>>& entries, bool highestFirst) {
    for (size_t k = 1; k < entries.size(); ++k) {
        const std::pair<float, int> entry = entries[k];
        size_t at = k;
        while (at > 0 && (highestFirst ? entries[at - 1].first < entry.first
                                       : entry.first < entries[at - 1].first)) {
            entries[at] = entries[at - 1];
            --at;
        }
        entries[at] = entry;
    }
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
    const IoCanvasManager* versus = engine_.scene.TheOne<IoCanvasManager>();
    if (versus && versus->sceneObject().activeInTree()) {
        if (versus->finishRect && versus->finishRect->activeInTree()) {
            return Phase::VersusWinner;
        }
        const VersusMode* mode = engine_.scene.FindComponent<VersusMode>();
        if (mode && mode->versus && mode->counting) {
            return Phase::VersusWait;
        }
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
    if (const FinishShowcase* showcase = engine_.scene.TheOne<FinishShowcase>();
        showcase && showcase->holding()) {
        return Phase::Decided;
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
    if (!player) {
        return false;
    }
    seen.object = Ref<const SceneObject>(player->sceneObject());
    seen.position = player->transform().position();
    seen.heading = (parts & kHeading) ? player->transform().worldEuler().y : 0.0f;
    seen.index = player->myIndex;
    seen.floor = player->myFloor;
    seen.paint = player->paint;
    seen.inside = player->inside;
    seen.finishing = player->waitInput;
    seen.tankLevel = player->tankLevel();
    seen.tankFull = PaintTank::Full(seen.tankLevel);
    seen.paints.clear();
    seen.stack.clear();
    seen.nextOut.clear();
    seen.slotCount = static_cast<int>(player->myCollectPos.size());
    seen.collectLimit = player->maxCollectCount;
    seen.carried = 0;
    if (!(parts & kLoad)) {
        return true;
    }
    for (const Ref<PropTyper>& typing : player->paintTypeList) {
        if (typing) {
            seen.paints.push_back(typing->colorIndex);
        }
    }
    std::vector<std::pair<float, int>>& slots = order_;
    slots.clear();
    for (const Ref<SceneObject>& entry : player->myCollectPos) {
        const SceneObject* slot = entry.Get();
        if (slot && slot->activeFlag()) {
            slots.emplace_back(slot->transform.position().y, KindOf(*slot, false));
        }
    }
    // The stack empties from its highest slot, the earlier of two at one
    // height first; bottom up is that order backwards.
    SortByHeight(slots, true);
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
    return true;
}

void GameView::Describe(const GateDisplay& gate, const PlayerDisplay* player, unsigned parts,
                        Gate& seen) const {
    seen.object = Ref<const SceneObject>(gate.sceneObject());
    seen.index = gate.myIndex;
    seen.paint = gate.paint;
    seen.players = player && gate.myIndex == player->myIndex;
    seen.position = gate.transform().position();
    seen.delivering = gate.opening;
    seen.placed = 0;
    seen.total = 0;
    seen.piecePositions.clear();
    seen.triggers.clear();
    std::vector<std::pair<float, int>>& open = order_;
    open.clear();
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        // A material piece is filled when shown; its typing counts only while
        // open. Before the gate hides its pieces every one is still to fill.
        const bool shown = piece->activeFlag() && (gate.paint || gate.piecesSet);
        const PropTyper* typing =
            gate.paint || !shown ? piece->FindComponent<PropTyper>() : nullptr;
        const bool filled = gate.paint ? (shown && typing && typing->painted) : shown;
        const bool unfilled = gate.paint ? (shown && typing && !typing->painted) : !shown;
        if (unfilled) {
            open.emplace_back(piece->transform.position().y,
                              typing ? (gate.paint ? typing->colorIndex : typing->myIndex) : -1);
        }
        ++seen.total;
        seen.placed += filled ? 1 : 0;
        if (parts & kPieces) {
            seen.piecePositions.push_back(piece->transform.position());
        }
    }
    SortByHeight(open, false);
    seen.needed.clear();
    for (const auto& [height, kind] : open) {
        seen.needed.push_back(kind);
    }
    if (parts & kPieces) {
        for (const Collider* volume : gate.sceneObject().FindComponents<Collider>()) {
            if (!volume->isTrigger()) {
                continue;
            }
            const ColliderShape shape = volume->shape();
            const Transform& placed = volume->transform();
            seen.triggers.push_back(
                {placed.PointToWorld(shape.center), shape.HalfExtents() * placed.worldScale()});
        }
    }
    seen.onward.reset();
    if (const SceneObject* onward = gate.goNextFloorPosition.Get()) {
        seen.onward = onward->transform.position();
    }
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
            Describe(*gate, player, kAllParts, seen.emplace_back());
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
    Describe(*gate, player, parts, seen);
    return true;
}

std::vector<GameView::Prop> GameView::props() const {
    std::vector<Prop> seen;
    ReadProps(seen, nullptr);
    return seen;
}

void GameView::ReadProps(std::vector<Prop>& seen, const PropFilter& only) const {
    ReadProps(seen, &only);
}

void GameView::ReadProps(std::vector<Prop>& seen, const PropFilter* only) const {
    seen.clear();
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    if (!levels) {
        return;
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
        if (only && (display->myFloor != only->floor || display->paint != only->paint)) {
            continue;
        }
        const int kind = KindOf(*prop, display->paint);
        if (only && only->kind >= 0 && kind != only->kind) {
            continue;
        }
        seen.push_back({Ref<const SceneObject>(*prop), prop->transform.position(), kind,
                        display->paint, display->myFloor});
    }
}

std::vector<GameView::Zone> GameView::zones() const {
    std::vector<Zone> seen;
    ReadZones(seen, kAllParts);
    return seen;
}

void GameView::ReadZones(std::vector<Zone>& seen, unsigned parts) const {
    const LevelManager* levels = engine_.scene.TheOne<LevelManager>();
    size_t count = 0;
    if (levels) {
        for (const Ref<ZoneDisplay>& entry : levels->zoneList) {
            count += entry ? 1 : 0;
        }
    }
    // Resized, not cleared: each kept zone keeps its lists' capacity.
    seen.resize(count);
    if (!levels) {
        return;
    }
    size_t next = 0;
    for (const Ref<ZoneDisplay>& entry : levels->zoneList) {
        const ZoneDisplay* zone = entry.Get();
        if (!zone) {
            continue;
        }
        Zone& view = seen[next++];
        view.object = Ref<const SceneObject>(zone->sceneObject());
        view.position = zone->transform().position();
        view.kind = zone->myIndex;
        view.colour = zone->colorIndex;
        view.active = zone->receivesCalls();
        view.slotPositions.clear();
        view.props.clear();
        view.floor = -1;
        if (parts & kSlots) {
            if (const SceneObject* slots = zone->spawnPositions.Get()) {
                for (const auto& slot : slots->children()) {
                    view.slotPositions.push_back(slot->transform.position());
                }
            }
        }
        if (!(parts & kZoneProps)) {
            continue;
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
    }
}

std::vector<GameView::Button> GameView::buttons() const {
    std::vector<Button> seen;
    ReadButtons(seen);
    return seen;
}

void GameView::ReadButtons(std::vector<Button>& seen) const {
    size_t count = 0;
    const UiSystem* ui = engine_.FindSystem<UiSystem>();
    const auto add = [&](Button::Role role, const SceneObject* object, int price, bool used) {
        if (count == seen.size()) {
            seen.emplace_back();
        }
        Button& button = seen[count++];
        button.role = role;
        if (object) {
            button.name = object->name;  // into the kept string
        } else {
            button.name.clear();
        }
        button.price = price;
        button.used = used;
        button.centre = glm::vec2(0.0f);
        button.pressable = TapWouldPress(ui, object, button.centre);
    };
    const CanvasManager* canvas = engine_.scene.TheOne<CanvasManager>();
    if (canvas) {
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
    }
    seen.resize(count);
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
