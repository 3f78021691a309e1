/*
 * Copies what one frame shows out of the scene's objects into a flat ScreenView, and writes such a
 * view as JSON. Read takes the time, store, camera and level state first, then calls ReadPlayer,
 * which also gathers the sign and the zones because they depend on the player's gate and floor.
 * After that it tallies the gates by carrier and, if asked, looks for pressable buttons. ToJson
 * uses the filled struct alone, so it needs no engine and describes the moment of the read even if
 * the scene has moved on.
 */
#include "app/sim/ScreenView.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "app/sim/Json.h"
#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/PropTyper.h"
#include "game/materials/ZoneDisplay.h"
#include "game/order/HeightOrder.h"
#include "game/ui/CanvasManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::app {

namespace {

constexpr int kPaintKind = 3;

// A PropTyper carries both a colour and a material number, and the caller's paint flag picks one.
// An object without a PropTyper gives -1, which KindName turns into kind:-1 or paint:-1 instead of
// failing.
int KindOf(const SceneObject& object, bool paint) {
    const PropTyper* typing = object.FindComponent<PropTyper>();
    if (!typing) {
        return -1;
    }
    return paint ? typing->colorIndex : typing->myIndex;
}

// The kinds (colours on a paint house) of the unfilled pieces, in the order
// the house fills them: lowest first, equal heights in list order.
std::vector<int> NeededKinds(const GateDisplay& gate) {
    std::vector<std::pair<float, int>> open;
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        const PropTyper* typing = piece->FindComponent<PropTyper>();
        // The two sorts of house mark progress differently. On a paint house a piece is active
        // from the start of its wait and is filled once painted; on the others a piece is inactive
        // until it is placed. A piece without a PropTyper can't be tested for paint, so it is not
        // listed as unfilled on a paint house.
        const bool unfilled =
            gate.paint ? (piece->activeFlag() && typing && !typing->painted) : !piece->activeFlag();
        if (unfilled) {
            open.emplace_back(piece->transform.position().y, KindOf(*piece, gate.paint));
        }
    }
    // Only the height is the key. Sorting the whole pairs would order equal heights by kind number
    // and lose the list order. Heights 2, 0, 1 with wood, brick, metal come out as brick, metal,
    // wood.
    HeightOrder::SortLowestFirst(open, [](const auto& entry) { return entry.first; });
    std::vector<int> kinds;
    kinds.reserve(open.size());
    for (const auto& [height, kind] : open) {
        kinds.push_back(kind);
    }
    return kinds;
}

// Adds to the caller's counts and does not reset them, so one carrier's gates can be summed by
// calling this for each in turn.
void Tally(const GateDisplay& gate, int& placed, int& total) {
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        ++total;
        if (gate.paint) {
            const PropTyper* typing = piece->FindComponent<PropTyper>();
            placed += piece->activeFlag() && typing && typing->painted ? 1 : 0;
        } else {
            placed += piece->activeFlag() ? 1 : 0;
        }
    }
}

// Appends to the view's lists, so the view must be a fresh one; a second call on the same view
// would double the stack, the needs and the zones.
void ReadPlayer(ScreenView& view, const LevelManager& levels, const PlayerDisplay& player) {
    view.hasPlayer = true;
    const Transform& body = player.transform();
    view.position = {body.position().x, body.position().z};
    view.heading = body.worldEuler().y;
    view.floor = player.myFloor;
    view.tank = player.paintFillValue;
    if (player.paint) {
        // Walked from the back, because the stack is listed next out first and the newest entry of
        // this list is at its end. Capacity keeps its default 0 in this branch, as the tank shows
        // the load.
        for (auto it = player.paintTypeList.rbegin(); it != player.paintTypeList.rend(); ++it) {
            if (const PropTyper* typing = it->Get()) {
                view.stack.push_back(ScreenView::KindName(typing->colorIndex, true));
            }
        }
    } else {
        // What is carried is told by which slots are active, so inactive slots are left out. The
        // order out comes from the slots' heights and not from their places in the list.
        std::vector<std::pair<float, int>> slots;
        for (const Ref<SceneObject>& entry : player.myCollectPos) {
            const SceneObject* slot = entry.Get();
            if (slot && slot->activeFlag()) {
                slots.emplace_back(slot->transform.position().y, KindOf(*slot, false));
            }
        }
        // Top first; equal heights empty in reverse list order.
        std::stable_sort(slots.begin(), slots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The backward walk turns the ascending sort around. Slots A and B at height 1 and C at
        // height 2 sort to A, B, C and are listed C, B, A. The sort must be stable, or A and B
        // could change places from one read to another.
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
            view.stack.push_back(ScreenView::KindName(it->second, false));
        }
        view.capacity =
            std::min(player.maxCollectCount, static_cast<int>(player.myCollectPos.size()));
    }
    if (const GateDisplay* gate = player.myGate.Get()) {
        const std::vector<int> needed = NeededKinds(*gate);
        // Counted before the list is cut to the sign's length: with 8 unfilled pieces the sign
        // gets 6 names and needsLeft is 8.
        view.needsLeft = static_cast<int>(needed.size());
        for (size_t k = 0; k < needed.size() && k < ScreenView::kSignLength; ++k) {
            view.needs.push_back(ScreenView::KindName(needed[k], gate->paint));
        }
        view.hasHouse = true;
        const glm::vec3 at = gate->transform().position();
        view.housePosition = {at.x, at.z};
        // When there is no onward object the flag stays false and ToJson writes null, so the
        // default point (0, 0) is not mistaken for a target.
        if (const SceneObject* onward = gate->goNextFloorPosition.Get()) {
            view.hasOnward = true;
            view.onward = {onward->transform.position().x, onward->transform.position().z};
        }
    }
    for (const Ref<ZoneDisplay>& entry : levels.zoneList) {
        const ZoneDisplay* zone = entry.Get();
        if (!zone || !zone->receivesCalls()) {
            continue;
        }
        ScreenView::Zone shown;
        const bool paint = zone->myIndex == kPaintKind;
        shown.kind = ScreenView::KindName(paint ? zone->colorIndex : zone->myIndex, paint);
        const glm::vec3 at = zone->transform().position();
        shown.position = {at.x, at.z};
        // A zone's floor is judged by the props in its list. One prop in an active tree with the
        // player's floor is enough.
        bool onFloor = false;
        for (const Ref<SceneObject>& prop : zone->myPropList) {
            const SceneObject* object = prop.Get();
            const PropDisplay* display = object ? object->FindComponent<PropDisplay>() : nullptr;
            if (display && object->activeInTree()) {
                // The floor is checked before the collected flag, so a prop already taken can
                // still tie the zone to this floor. A zone whose props here are all collected is
                // therefore listed with a count of 0.
                onFloor = onFloor || display->myFloor == player.myFloor;
                if (!display->collected) {
                    ++shown.props;
                    const glm::vec3 p = object->transform.position();
                    shown.propPositions.emplace_back(p.x, p.z);
                }
            }
        }
        // An empty list says nothing of the floor, so such a zone is shown on every floor. A zone
        // whose props all belong to floor 1 is dropped while the player is on floor 0.
        if (onFloor || zone->myPropList.empty()) {
            view.zones.push_back(shown);
        }
    }
}

void ReadButtons(ScreenView& view, Engine& engine) {
    const UiSystem* ui = engine.FindSystem<UiSystem>();
    if (!ui) {
        return;
    }
    for (const auto& root : engine.scene.roots()) {
        if (!root->activeInTree()) {
            continue;
        }
        for (const Button* button : root->FindAllInTree<Button>()) {
            const SceneObject& object = button->sceneObject();
            const UiBox* rect = object.FindComponent<UiBox>();
            // The rectangle's centre is read just below, so a button without a UiBox or not yet
            // laid out has to be passed over first.
            if (!object.activeInTree() || !rect || !rect->laidOut()) {
                continue;
            }
            const glm::vec2 centre = rect->screenRect().center();
            // A hit test at the centre must return this very button. One that is active but gives
            // way to another widget at that point is left out, since a tap there would not press
            // it.
            if (ui->HitTest(centre) == button) {
                view.buttons.push_back({object.name, centre});
            }
        }
    }
}

// Built with streams: GCC 12 at -O2 warns falsely (-Wrestrict) on some chains
// of string additions.
std::string Kinds(const std::vector<std::string>& kinds) {
    std::ostringstream out;
    out << '[';
    for (size_t k = 0; k < kinds.size(); ++k) {
        out << (k ? "," : "") << JsonString(kinds[k]);
    }
    out << ']';
    return out.str();
}

std::string Point(glm::vec2 p, int decimals) {
    std::ostringstream out;
    out << '[' << JsonFixed(p.x, decimals) << ',' << JsonFixed(p.y, decimals) << ']';
    return out.str();
}

}  // namespace

std::string ScreenView::KindName(int kind, bool paint) {
    std::ostringstream name;
    // Paint is tested first because colours and materials share the same small numbers: 1 is
    // paint:1 with the flag and metal without it.
    if (paint) {
        name << "paint:" << kind;
        return name.str();
    }
    switch (kind) {
        case 0:
            return "brick";
        case 1:
            return "metal";
        case 2:
            return "wood";
        default:
            name << "kind:" << kind;
            return name.str();
    }
}

ScreenView ScreenView::Read(Engine& engine, bool buttons) {
    ScreenView view;
    view.time = engine.time.time;
    view.screenSize = engine.input.ScreenSize();
    if (engine.store) {
        view.levelNumber = engine.store->GetInt("Level") + 1;
        view.coins = engine.store->GetInt("Money");
    }
    if (const Camera* camera = Camera::Primary(engine.scene)) {
        view.cameraYaw = camera->transform().worldEuler().y;
    }
    const GameManager* game = engine.scene.TheOne<GameManager>();
    const CanvasManager* canvas = engine.scene.TheOne<CanvasManager>();
    const LevelManager* levels = engine.scene.TheOne<LevelManager>();
    // The order of the tests decides when several hold: a running game wins over the finish panel,
    // and the panel over the countdown. If none holds, or the managers are absent, the state keeps
    // its default, menu.
    if (game && game->isGameRunning) {
        view.state = "playing";
    } else if (canvas && canvas->finishRect && canvas->finishRect->activeInTree()) {
        // The finish panel serves both outcomes, and the next level button tells them apart.
        // Without that button the state reads as fail.
        view.state =
            canvas->nextLevelButton && canvas->nextLevelButton->activeFlag() ? "complete" : "fail";
    } else if (canvas && canvas->countingDown()) {
        view.state = "countdown";
    }
    if (levels) {
        if (const PlayerDisplay* player = levels->_player.Get()) {
            ReadPlayer(view, *levels, *player);
        }
        for (const Ref<SceneObject>& entry : levels->gateList) {
            const SceneObject* object = entry.Get();
            const GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
            if (!gate) {
                continue;
            }
            const PlayerDisplay* player = levels->_player.Get();
            std::ostringstream name;
            // Gates are matched to the player by myIndex. Without a player they are all named as
            // opponents.
            if (player && player->myIndex == gate->myIndex) {
                name << "player";
            } else {
                name << "opponent" << gate->myIndex;
            }
            const std::string carrier = name.str();
            auto same = std::find_if(view.houses.begin(), view.houses.end(),
                                     [&](const House& h) { return h.carrier == carrier; });
            if (same == view.houses.end()) {
                view.houses.push_back({carrier, 0, 0});
                // Adding an entry can move the vector's storage, so the old iterator must not be
                // used after push_back.
                same = view.houses.end() - 1;
            }
            Tally(*gate, same->placed, same->total);
        }
    }
    if (buttons) {
        ReadButtons(view, engine);
    }
    return view;
}

std::string ScreenView::ToJson() const {
    std::ostringstream json;
    json << "{\"time\":" << JsonFixed(time, 3) << ",\"state\":" << JsonString(state)
         << ",\"level\":" << levelNumber << ",\"coins\":" << coins
         << ",\"screen\":" << Point(screenSize, 0) << ",\"cameraYaw\":" << JsonFixed(cameraYaw, 1);
    if (hasPlayer) {
        json << ",\"player\":{\"position\":" << Point(position, 2)
             << ",\"heading\":" << JsonFixed(heading, 1) << ",\"floor\":" << floor
             << ",\"stack\":" << Kinds(stack) << ",\"capacity\":" << capacity
             << ",\"tank\":" << JsonFixed(tank, 0) << "}";
    } else {
        json << ",\"player\":null";
    }
    json << ",\"needs\":" << Kinds(needs) << ",\"needsLeft\":" << needsLeft;
    // The flag decides between point and null, not the position, as (0, 0) is a valid place on the
    // ground.
    json << ",\"house\":" << (hasHouse ? Point(housePosition, 2) : "null");
    json << ",\"onward\":" << (hasOnward ? Point(onward, 2) : "null");
    json << ",\"zones\":[";
    for (size_t k = 0; k < zones.size(); ++k) {
        json << (k ? "," : "") << "{\"kind\":" << JsonString(zones[k].kind)
             << ",\"position\":" << Point(zones[k].position, 2) << ",\"props\":[";
        for (size_t p = 0; p < zones[k].propPositions.size(); ++p) {
            json << (p ? "," : "") << Point(zones[k].propPositions[p], 2);
        }
        json << "]}";
    }
    json << "],\"houses\":[";
    for (size_t k = 0; k < houses.size(); ++k) {
        json << (k ? "," : "") << "{\"carrier\":" << JsonString(houses[k].carrier)
             << ",\"placed\":" << houses[k].placed << ",\"total\":" << houses[k].total << "}";
    }
    json << "],\"buttons\":[";
    for (size_t k = 0; k < buttons.size(); ++k) {
        json << (k ? "," : "") << "{\"name\":" << JsonString(buttons[k].name)
             << ",\"position\":" << Point(buttons[k].centre, 0) << "}";
    }
    json << "]}";
    return json.str();
}

}  // namespace stackyard::app
