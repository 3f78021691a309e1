#include "app/sim/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "game/ui/CanvasManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::app {

namespace {

constexpr double kTapInterval = 0.5;    // seconds between two button taps
constexpr double kStuckAfter = 1.5;     // seconds without moving while dragging
constexpr double kDetourFor = 0.8;      // seconds of sideways drag to get round it
constexpr double kWaitForRefill = 3.0;  // seconds by an empty zone with a load on
constexpr uint64_t kThinkEveryFrames = 6;
constexpr float kArrived = 0.3f;     // metres: close enough to a target
constexpr float kKeepChoice = 0.4f;  // squared-distance bonus of the prop already chosen
constexpr float kZoneMargin = 1.2f;  // metres kept from a zone's outer slots
constexpr float kGateMargin = 1.5f;  // metres kept from the own gate's pieces
constexpr float kFullTank = 100.0f;

// The button of a widget object if a tap at its centre would press it now
// (shown, on top, interactable).
bool Pressable(const Engine& engine, const SceneObject* object, glm::vec2& centre) {
    if (!object || !object->activeInTree()) {
        return false;
    }
    const auto* rect = object->FindComponent<UiBox>();
    const auto* button = object->FindComponent<Button>();
    const UiSystem* ui = engine.FindSystem<UiSystem>();
    if (!rect || !button || !ui || !rect->laidOut()) {
        return false;
    }
    centre = rect->screenRect().center();
    return ui->HitTest(centre) == button;
}

int KindOf(const SceneObject& object, bool paint) {
    const PropTyper* typing = object.FindComponent<PropTyper>();
    if (!typing) {
        return -1;
    }
    return paint ? typing->colorIndex : typing->myIndex;
}

// The kinds (colours on a paint gate) of the unfilled pieces, in the order the
// gate fills them: lowest first, equal heights in list order.
std::vector<int> NeededKinds(const GateDisplay& gate) {
    std::vector<std::pair<float, int>> open;
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        const PropTyper* typing = piece->FindComponent<PropTyper>();
        const bool unfilled =
            gate.paint ? (piece->activeFlag() && typing && !typing->painted) : !piece->activeFlag();
        if (unfilled) {
            open.emplace_back(piece->transform.position().y, KindOf(*piece, gate.paint));
        }
    }
    std::stable_sort(open.begin(), open.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> kinds;
    kinds.reserve(open.size());
    for (const auto& [height, kind] : open) {
        kinds.push_back(kind);
    }
    return kinds;
}

// The carried kinds from the bottom of the stack up.
std::vector<int> StackKinds(const PlayerDisplay& player) {
    std::vector<std::pair<float, int>> slots;
    for (const Ref<SceneObject>& entry : player.myCollectPos) {
        const SceneObject* slot = entry.Get();
        if (slot && slot->activeFlag()) {
            slots.emplace_back(slot->transform.position().y, KindOf(*slot, false));
        }
    }
    std::stable_sort(slots.begin(), slots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> kinds;
    for (const auto& [height, kind] : slots) {
        kinds.push_back(kind);
    }
    return kinds;
}

// How many pieces the finished load should fill: the stack is emptied from
// the top, so a load for the next m pieces holds them bottom to top in reverse
// (the m-th first). With what is carried already fixed at the bottom, each m
// is scored by a dry run of the delivery; the best wins, the smaller on a tie.
// An m that ends a run of one kind is preferred when it does nearly as well,
// since walking into a zone often picks up one more of the same.
int PlanLoad(const std::vector<int>& needed, const std::vector<int>& stack, int capacity) {
    const int carried = static_cast<int>(stack.size());
    const int pieces = static_cast<int>(needed.size());
    const auto planned = [&](int m, int slot) {  // kind in `slot` of an m-load
        if (slot < carried) {
            return stack[static_cast<size_t>(slot)];
        }
        const int piece = m - 1 - slot;
        return piece >= 0 && piece < pieces ? needed[static_cast<size_t>(piece)] : -1;
    };
    const auto filled = [&](int m) {
        int next = 0;
        for (int slot = m - 1; slot >= 0; --slot) {
            if (next < pieces && planned(m, slot) == needed[static_cast<size_t>(next)]) {
                ++next;
            }
        }
        return next;
    };
    const auto endsRun = [&](int m) {
        return m >= pieces || needed[static_cast<size_t>(m)] != needed[static_cast<size_t>(m - 1)];
    };
    int best = carried;
    int bestFilled = filled(carried);
    for (int m = carried + 1; m <= std::max(carried, capacity); ++m) {
        if (const int f = filled(m); f > bestFilled) {
            best = m;
            bestFilled = f;
        }
    }
    if (best > carried && !endsRun(best)) {
        for (int m = best - 1; m > carried; --m) {
            if (endsRun(m) && filled(m) * 5 >= bestFilled * 3) {
                return m;
            }
        }
    }
    return best;
}

}  // namespace

float Autopilot::Wobble() {
    wobble_ ^= wobble_ << 13;
    wobble_ ^= wobble_ >> 7;
    wobble_ ^= wobble_ << 17;
    return static_cast<float>(wobble_ % 1000) / 1000.0f;
}

void Autopilot::BeforeFrame(Engine& engine) {
    if (tapPending_) {
        engine.input.ReleasePointer(tapAt_);
        tapPending_ = false;
        return;
    }
    const GameManager* game = GameManager::instance.Get();
    const LevelManager* levels = LevelManager::instance.Get();
    if (!game || !levels) {
        return;
    }
    const PlayerDisplay* player = levels->_player.Get();
    if (!game->isGameRunning || !player || player->waitInput) {
        if (holding_) {
            Release(engine);
            return;
        }
        TapButtons(engine);
        return;
    }
    Steer(engine, *player);
}

bool Autopilot::TapButtons(Engine& engine) {
    if (engine.time.time < nextTap_) {
        return false;
    }
    const CanvasManager* canvas = CanvasManager::instance.Get();
    if (!canvas) {
        return false;
    }
    std::vector<Ref<SceneObject>> buttons{canvas->nextLevelButton, canvas->retryLevelButton};
    // Before a level, a person buys what the coins allow: the shop's buttons
    // come ahead of tap-to-play, and one bought is no longer pressable.
    if (const LevelManager* levels = LevelManager::instance.Get()) {
        const int coins = engine.store->GetInt("Money");
        for (const Ref<ButtonDisplay>& entry : levels->buttonList) {
            const ButtonDisplay* shop = entry.Get();
            if (shop && !shop->used && shop->myPrice <= coins) {
                buttons.emplace_back(shop->sceneObject());
            }
        }
    }
    buttons.push_back(canvas->tapToPlayButton);
    for (const Ref<SceneObject>& button : buttons) {
        glm::vec2 centre;
        if (Pressable(engine, button.Get(), centre)) {
            engine.input.PressPointer(centre);
            tapPending_ = true;
            tapAt_ = centre;
            nextTap_ = engine.time.time + kTapInterval;
            return true;
        }
    }
    return false;
}

std::optional<glm::vec3> Autopilot::ChooseTarget(Engine& engine, const PlayerDisplay& player) {
    const LevelManager* levels = LevelManager::instance.Get();
    const GateDisplay* gate = player.myGate.Get();
    if (!levels || !gate) {
        return std::nullopt;
    }
    const std::vector<int> needed = NeededKinds(*gate);
    if (needed.empty()) {
        // This floor's gate is done: on toward the next floor, if there is one.
        if (const SceneObject* onward = gate->goNextFloorPosition.Get()) {
            return onward->transform.position();
        }
        return std::nullopt;
    }
    const bool paint = player.paint;
    const int carried = paint ? static_cast<int>(player.paintTypeList.size())
                              : CarriedStack::OccupiedCount(player.myCollectPos);
    const glm::vec3 gatePosition = gate->transform().position();
    if (player.inside && carried > 0) {
        if (gate->opening) {
            return std::nullopt;  // delivering: stand still until the load is used
        }
        // In the gate with a load and no delivery running: the entry only
        // closed a delivery left open, and only the next entry delivers. Out
        // of the gate's reach, on the side it stands, and back in.
        const ZoneCircle& circle = GateCircle(*gate);
        const glm::vec3 at = player.transform().position();
        glm::vec2 away{at.x - circle.centre.x, at.z - circle.centre.y};
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec2(0.0f, -1.0f);
        const glm::vec2 out = circle.centre + away * (circle.radius + 1.0f);
        return glm::vec3(out.x, at.y, out.y);
    }

    // What to fetch next. The gate takes the top of the stack first, so a load
    // for the next L pieces is picked up in reverse: the last of them first.
    int wantedKind = -1;
    if (paint) {
        // The tank gives its greatest colour first: carry one colour at a time.
        const int colour = needed.front();
        int wanted = 0;
        for (int kind : needed) {
            wanted += kind == colour ? 1 : 0;
        }
        bool mixed = false;
        for (const Ref<PropTyper>& typing : player.paintTypeList) {
            mixed = mixed || (typing && typing->colorIndex != colour);
        }
        if (player.paintFillValue >= kFullTank || mixed || (carried > 0 && carried >= wanted)) {
            return gatePosition;
        }
        wantedKind = colour;
    } else {
        const int capacity =
            std::min(player.maxCollectCount, static_cast<int>(player.myCollectPos.size()));
        // Room to spare for the extra pick-ups that walking into zones brings.
        const int planned = std::max(1, capacity - std::max(1, capacity / 8));
        int load = PlanLoad(needed, StackKinds(player), planned);
        if (carried >= planned) {
            load = PlanLoad(needed, StackKinds(player), capacity);
        }
        if (carried >= load) {
            return gatePosition;
        }
        wantedKind = needed[static_cast<size_t>(load - 1 - carried)];
    }

    const glm::vec3 here = player.transform().position();
    const SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<SceneObject>& entry : levels->propList) {
        const SceneObject* prop = entry.Get();
        if (!prop || !prop->activeInTree() || !prop->HasTag("Collect")) {
            continue;
        }
        const PropDisplay* display = prop->FindComponent<PropDisplay>();
        if (!display || display->collected || display->myFloor != player.myFloor ||
            display->paint != paint || KindOf(*prop, paint) != wantedKind) {
            continue;
        }
        const glm::vec3 delta = prop->transform.position() - here;
        float distance = delta.x * delta.x + delta.z * delta.z;
        if (prop == chosen_.Get()) {
            distance *= kKeepChoice;  // no dithering between two about as near
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = prop;
        }
    }
    if (best) {
        waitingSince_ = -1.0;
        chosen_ = const_cast<SceneObject*>(best);
        return best->transform.position();
    }
    // None out now: wait by a zone of that kind for its refill, but not for
    // ever with a load on the back.
    const double now = engine.time.time;
    if (waitingSince_ < 0.0) {
        waitingSince_ = now;
    }
    if (carried > 0 && now - waitingSince_ > kWaitForRefill) {
        return gatePosition;
    }
    const ZoneDisplay* nearest = nullptr;
    bestDistance = std::numeric_limits<float>::max();
    for (const Ref<ZoneDisplay>& entry : levels->zoneList) {
        const ZoneDisplay* zone = entry.Get();
        if (!zone || !zone->receivesCalls() ||
            (paint ? zone->colorIndex : zone->myIndex) != wantedKind) {
            continue;
        }
        const glm::vec3 delta = zone->transform().position() - here;
        const float distance = delta.x * delta.x + delta.z * delta.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = zone;
        }
    }
    return nearest ? std::optional<glm::vec3>(nearest->transform().position())
                   : std::optional<glm::vec3>(gatePosition);
}

Autopilot::ZoneCircle Autopilot::CircleAround(const std::vector<Ref<SceneObject>>& objects,
                                              float margin) {
    ZoneCircle circle{nullptr, glm::vec2(0.0f), 0.0f};
    int count = 0;
    for (const Ref<SceneObject>& entry : objects) {
        if (const SceneObject* object = entry.Get()) {
            const glm::vec3 p = object->transform.position();
            circle.centre += glm::vec2(p.x, p.z);
            ++count;
        }
    }
    if (count == 0) {
        return circle;
    }
    circle.centre /= static_cast<float>(count);
    for (const Ref<SceneObject>& entry : objects) {
        if (const SceneObject* object = entry.Get()) {
            const glm::vec3 p = object->transform.position();
            circle.radius =
                std::max(circle.radius, glm::distance(circle.centre, glm::vec2(p.x, p.z)));
        }
    }
    circle.radius += margin;
    return circle;
}

const std::vector<Autopilot::ZoneCircle>& Autopilot::ZoneCircles(const LevelManager& levels) {
    // Zones stand still: their circles are worked out once a level.
    bool same = zones_.size() == levels.zoneList.size();
    for (size_t k = 0; same && k < zones_.size(); ++k) {
        same = zones_[k].zone == levels.zoneList[k] && zones_[k].zone;
    }
    if (same) {
        return zones_;
    }
    zones_.clear();
    for (const Ref<ZoneDisplay>& entry : levels.zoneList) {
        const ZoneDisplay* zone = entry.Get();
        const SceneObject* slots = zone ? zone->spawnPositions.Get() : nullptr;
        std::vector<Ref<SceneObject>> places;
        if (slots) {
            for (const auto& slot : slots->children()) {
                places.emplace_back(*slot);
            }
        }
        ZoneCircle circle = CircleAround(places, kZoneMargin);
        circle.zone = entry;
        zones_.push_back(circle);
    }
    return zones_;
}

const Autopilot::ZoneCircle& Autopilot::GateCircle(const GateDisplay& gate) {
    if (!gate_ || !(gate_ == &gate)) {
        gate_ = const_cast<GateDisplay*>(&gate);
        gateCircle_ = CircleAround(gate.pieceList, kGateMargin);
        // Its trigger volume is what takes the load; it may reach further.
        for (const Collider* volume : gate.sceneObject().FindComponents<Collider>()) {
            if (!volume->isTrigger) {
                continue;
            }
            const ColliderShape shape = volume->shape();
            const Transform& placed = volume->transform();
            const glm::vec3 centre = placed.PointToWorld(shape.center);
            const glm::vec3 half = shape.HalfExtents() * placed.worldScale();
            const float reach = std::sqrt(half.x * half.x + half.z * half.z) + kGateMargin;
            if (reach > gateCircle_.radius) {
                gateCircle_.centre = {centre.x, centre.z};
                gateCircle_.radius = reach;
            }
        }
    }
    return gateCircle_;
}

glm::vec2 Autopilot::Detour(glm::vec2 from, glm::vec2 to, const GateDisplay* ownGate) {
    // Every zone picks up whatever walks in, and the player's own gate takes
    // whatever is carried in: the way to anything else goes round them. Aim
    // past the nearest one the straight line crosses.
    const LevelManager* levels = LevelManager::instance.Get();
    if (!levels) {
        return to;
    }
    const glm::vec2 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) {
        return to;
    }
    std::vector<std::pair<glm::vec2, float>> obstacles;
    for (const ZoneCircle& circle : ZoneCircles(*levels)) {
        const ZoneDisplay* zone = circle.zone.Get();
        if (zone && zone->receivesCalls()) {
            obstacles.emplace_back(circle.centre, circle.radius);
        }
    }
    if (ownGate) {
        const ZoneCircle& circle = GateCircle(*ownGate);
        obstacles.emplace_back(circle.centre, circle.radius);
    }
    const glm::vec2 along = line / length;
    float nearest = length;
    glm::vec2 waypoint = to;
    for (const auto& obstacle : obstacles) {
        // Plain names, not a structured binding: the lambda below uses them.
        const glm::vec2 centre = obstacle.first;
        const float radius = obstacle.second;
        if (radius <= 0.0f || glm::distance(centre, to) < radius ||
            glm::distance(centre, from) < radius) {
            continue;  // going into it, or already in it
        }
        const float ahead = glm::dot(centre - from, along);
        const glm::vec2 side = centre - (from + along * ahead);
        if (ahead <= 0.0f || ahead >= length || glm::length(side) >= radius || ahead >= nearest) {
            continue;
        }
        nearest = ahead;
        // Round it on the side the line already passes, unless that side runs
        // into another one (zones side by side).
        glm::vec2 out{-along.y, along.x};
        if (glm::dot(out, side) > 0.0f) {
            out = -out;
        }
        // A plain copy: clang before 16 can't capture a structured binding.
        const glm::vec2 ownCentre = centre;
        const auto blocked = [&](glm::vec2 point) {
            for (const auto& [otherCentre, otherRadius] : obstacles) {
                if (otherCentre != ownCentre && glm::distance(point, otherCentre) < otherRadius) {
                    return true;
                }
            }
            return false;
        };
        waypoint = centre + out * (radius + 0.5f);
        if (blocked(waypoint) && !blocked(centre - out * (radius + 0.5f))) {
            waypoint = centre - out * (radius + 0.5f);
        }
    }
    return waypoint;
}

void Autopilot::Steer(Engine& engine, const PlayerDisplay& player) {
    // A person reacts in tenths of a second, not every frame: choosing what to
    // fetch and the way there happens every few frames, steering every frame.
    const glm::vec3 here = player.transform().position();
    if (engine.time.frameNumber % kThinkEveryFrames == 0 || !thought_) {
        thought_ = true;
        target_ = ChooseTarget(engine, player);
        if (target_) {
            const GateDisplay* gate = player.myGate.Get();
            const bool toGate =
                gate && glm::distance(*target_, gate->transform().position()) < 1e-3f;
            const glm::vec2 way =
                Detour({here.x, here.z}, {target_->x, target_->z}, toGate ? nullptr : gate);
            waypoint_ = glm::vec3(way.x, here.y, way.y);
        }
    }
    const std::optional<glm::vec3> target = target_;
    glm::vec2 toward{0.0f};
    if (target) {
        toward = {target->x - here.x, target->z - here.z};
    }
    if (!target || glm::length(toward) < kArrived) {
        if (holding_) {
            Release(engine);
        }
        return;
    }
    const glm::vec2 step = glm::vec2(waypoint_.x, waypoint_.z) - glm::vec2(here.x, here.z);
    if (glm::length(step) > 1e-4f) {
        toward = step;
    }
    if (glm::length(toward) < kArrived) {
        if (holding_) {
            Release(engine);
        }
        return;
    }
    // Screen directions turn with the camera's heading; undo it.
    float yaw = 0.0f;
    // Finding the main camera walks the scene; the one found is kept while it lasts.
    if (!camera_ || !camera_->receivesCalls()) {
        camera_ = Camera::Primary(engine.scene);
    }
    if (const Camera* camera = camera_.Get()) {
        yaw = camera->transform().worldEuler().y;
    }
    const float radians = glm::radians(yaw);
    const float c = std::cos(radians), s = std::sin(radians);
    // heading * (x, 0, y) = world (x c + y s, 0, -x s + y c); invert it.
    glm::vec2 drag{toward.x * c - toward.y * s, toward.x * s + toward.y * c};
    drag = glm::normalize(drag);

    const double now = engine.time.time;
    if (glm::distance(here, lastPosition_) > 0.05f) {
        lastPosition_ = here;
        stillSince_ = now;
    } else if (holding_ && now - stillSince_ > kStuckAfter && now > detourUntil_) {
        detourUntil_ = now + kDetourFor;
        detourSign_ = Wobble() < 0.5f ? -1.0f : 1.0f;
        stillSince_ = now;
    }
    if (now < detourUntil_) {
        drag = glm::normalize(glm::vec2(-drag.y, drag.x) * detourSign_ + drag * 0.3f);
    }
    Hold(engine, drag);
}

void Autopilot::Hold(Engine& engine, glm::vec2 direction) {
    if (!holding_) {
        // The finger lands first and drags from the next frame on: the game
        // takes where it landed as the centre of its virtual stick.
        anchor_ = engine.input.ScreenSize() * glm::vec2(0.5f, 0.35f);
        engine.input.PressPointer(anchor_);
        holding_ = true;
        stillSince_ = engine.time.time;
        return;
    }
    engine.input.MovePointer(anchor_ + direction * kDragPixels);
}

void Autopilot::Release(Engine& engine) {
    engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
}

}  // namespace stackyard::app
