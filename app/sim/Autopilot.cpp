#include "app/sim/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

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
constexpr int kMixedLoadRoom = 3;    // slots kept free for extras under a load of two kinds
// Pieces a load is planned for at most: with the carry boost a whole house
// fits on the back, but gathering it all takes longer than two trips.
constexpr int kMostPlanned = 18;

// How many pieces the finished load should fill: the stack is emptied from
// the top, so a load for the next m pieces holds them bottom to top in reverse
// (the m-th first). With what is carried already fixed at the bottom, each m
// is scored by a dry run of the delivery; the best wins, the smaller on a tie.
// An m that ends a run of one kind is preferred when it does nearly as well,
// since walking into a zone often picks up one more of the same. A load whose
// part still to fetch changes kind holds at most `mixedLimit`: the extras a
// zone gives go on top of what it was fetched for, and with the stack full
// before the kind wanted first is on top, the whole load would be wasted.
int PlanLoad(const std::vector<int>& needed, const std::vector<int>& stack, int capacity,
             int mixedLimit) {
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
    const auto mixed = [&](int m) {  // the part still to fetch holds two kinds or more
        for (int slot = carried + 1; slot < m; ++slot) {
            if (planned(m, slot) != planned(m, carried)) {
                return true;
            }
        }
        return false;
    };
    int best = carried;
    int bestFilled = filled(carried);
    for (int m = carried + 1; m <= std::max(carried, capacity); ++m) {
        if (m > mixedLimit && mixed(m)) {
            continue;
        }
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
    if (!view_ || viewed_ != &engine) {
        view_.emplace(engine);
        viewed_ = &engine;
    }
    const GameView& view = *view_;
    // The load counts only when choosing what to fetch (Steer).
    const bool seen = view.ReadPlayer(playerSeen_, thinksNow(engine) ? GameView::kLoad : 0u);
    if (!view.running() || !seen || playerSeen_.finishing) {
        if (finger_.holding()) {
            Release(engine);
            return;
        }
        TapButtons(engine, view);
        return;
    }
    Steer(engine, view);
}

bool Autopilot::thinksNow(const Engine& engine) const {
    return engine.time.frameNumber % kThinkEveryFrames == 0 || !thought_;
}

bool Autopilot::TapButtons(Engine& engine, const GameView& view) {
    if (engine.time.time < nextTap_) {
        return false;
    }
    // Before a level, a person buys what the coins allow: the shop's buttons
    // come ahead of tap-to-play, and one bought is no longer pressable.
    const int coins = engine.store->GetInt("Money");
    view.ReadButtons(buttonsSeen_);
    for (const GameView::Button& button : buttonsSeen_) {
        if (button.role == GameView::Button::Role::Shop && (button.used || button.price > coins)) {
            continue;
        }
        if (button.pressable) {
            engine.input.PressPointer(button.centre);
            tapPending_ = true;
            tapAt_ = button.centre;
            nextTap_ = engine.time.time + kTapInterval;
            return true;
        }
    }
    // The versus panels' READY and CONTINUE are not the game's own buttons;
    // looked for now and then, as the tap-to-play button is looked for.
    if (engine.time.time < nextVersusLook_) {
        return false;
    }
    nextVersusLook_ = engine.time.time + kTapInterval;
    for (const GameView::Button& button : view.pressableButtons()) {
        if (button.role == GameView::Button::Role::Other &&
            (button.name == "Ready" || button.name == "Continue" || button.name == "Retry")) {
            engine.input.PressPointer(button.centre);
            tapPending_ = true;
            tapAt_ = button.centre;
            nextTap_ = engine.time.time + kTapInterval;
            return true;
        }
    }
    return false;
}

std::optional<glm::vec3> Autopilot::ChooseTarget(Engine& engine, const GameView& view,
                                                 const GameView::Carrier& player,
                                                 const GameView::Gate& gate) {
    const std::vector<int>& needed = gate.needed;
    if (needed.empty() && (gate.onward || player.paint)) {
        // This floor's gate is done: on toward the next floor, if there is one.
        return gate.onward;
    }
    const bool paint = player.paint;
    const int carried = player.carried;
    const glm::vec3 gatePosition = gate.position;
    if (player.inside && carried > 0) {
        if (gate.delivering) {
            return std::nullopt;  // delivering: stand still until the load is used
        }
        // In the gate with a load and no delivery running: the entry only
        // closed a delivery left open, and only the next entry delivers. Out
        // of the gate's reach, on the side it stands, and back in.
        const ZoneCircle& circle = GateCircle(view, gate);
        const glm::vec3 at = player.position;
        glm::vec2 away{at.x - circle.centre.x, at.z - circle.centre.y};
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec2(0.0f, -1.0f);
        const glm::vec2 out = circle.centre + away * (circle.radius + 1.0f);
        return glm::vec3(out.x, at.y, out.y);
    }

    // What to fetch next. The gate takes the top of the stack first, so a load
    // for the next L pieces is picked up in reverse: the last of them first.
    int wantedKind = -1;
    if (needed.empty()) {
        // Full, and the level runs on: a gate finds itself complete as a
        // delivery step begins, and the last step of the delivery placed the
        // last piece. Anything carried in starts one more.
        if (carried > 0) {
            return gatePosition;
        }
    } else if (paint) {
        // A gate takes the paint collected last first: carry one colour at a time.
        const int colour = needed.front();
        int wanted = 0;
        for (int kind : needed) {
            wanted += kind == colour ? 1 : 0;
        }
        bool mixed = false;
        for (int carriedColour : player.paints) {
            mixed = mixed || carriedColour != colour;
        }
        if (player.tankFull || mixed || (carried > 0 && carried >= wanted)) {
            return gatePosition;
        }
        wantedKind = colour;
    } else {
        const int capacity = std::min(player.collectLimit, player.slotCount);
        // Room to spare for the extra pick-ups that walking into zones brings,
        // more of it while the kind wanted first is still to come.
        const int planned =
            std::min(kMostPlanned, std::max(1, capacity - std::max(1, capacity / 8)));
        const int mixedLimit = std::max(1, capacity - kMixedLoadRoom);
        int load = PlanLoad(needed, player.stack, planned, mixedLimit);
        if (carried >= planned) {
            load = PlanLoad(needed, player.stack, capacity, mixedLimit);
        }
        if (carried >= load) {
            return gatePosition;
        }
        wantedKind = needed[static_cast<size_t>(load - 1 - carried)];
    }

    const glm::vec3 here = player.position;
    view.ReadProps(propsSeen_, {player.floor, paint, wantedKind});
    const GameView::Prop* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const GameView::Prop& prop : propsSeen_) {
        const glm::vec3 delta = prop.position - here;
        float distance = delta.x * delta.x + delta.z * delta.z;
        if (prop.object == chosen_) {
            distance *= kKeepChoice;  // no dithering between two about as near
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &prop;
        }
    }
    if (best) {
        waitingSince_ = -1.0;
        chosen_ = best->object;
        return best->position;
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
    std::optional<glm::vec3> nearest;
    bestDistance = std::numeric_limits<float>::max();
    view.ReadZones(zonesSeen_, 0);
    for (const GameView::Zone& zone : zonesSeen_) {
        if (!zone.active || (wantedKind >= 0 && (paint ? zone.colour : zone.kind) != wantedKind)) {
            continue;
        }
        const glm::vec3 delta = zone.position - here;
        const float distance = delta.x * delta.x + delta.z * delta.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = zone.position;
        }
    }
    return nearest ? nearest : std::optional<glm::vec3>(gatePosition);
}

Autopilot::ZoneCircle Autopilot::CircleAround(const std::vector<glm::vec3>& points, float margin) {
    ZoneCircle circle{nullptr, glm::vec2(0.0f), 0.0f};
    if (points.empty()) {
        return circle;
    }
    for (const glm::vec3& p : points) {
        circle.centre += glm::vec2(p.x, p.z);
    }
    circle.centre /= static_cast<float>(points.size());
    for (const glm::vec3& p : points) {
        circle.radius = std::max(circle.radius, glm::distance(circle.centre, glm::vec2(p.x, p.z)));
    }
    circle.radius += margin;
    return circle;
}

const std::vector<Autopilot::ZoneCircle>& Autopilot::ZoneCircles(
    const GameView& view, const std::vector<GameView::Zone>& zones) {
    // Zones stand still: their circles are worked out once a level.
    bool same = zones_.size() == zones.size();
    for (size_t k = 0; same && k < zones_.size(); ++k) {
        same = zones_[k].zone == zones[k].object && zones_[k].zone;
    }
    if (same) {
        return zones_;
    }
    zones_.clear();
    view.ReadZones(zonesWithSlots_, GameView::kSlots);
    for (const GameView::Zone& zone : zonesWithSlots_) {
        ZoneCircle circle = CircleAround(zone.slotPositions, kZoneMargin);
        circle.zone = zone.object;
        zones_.push_back(circle);
    }
    return zones_;
}

const Autopilot::ZoneCircle& Autopilot::GateCircle(const GameView& view,
                                                   const GameView::Gate& gate) {
    if (!gate_ || !(gate_ == gate.object)) {
        gate_ = gate.object;
        // The player's own gate, as `gate` is: now with its pieces.
        view.ReadPlayerGate(gateWithPieces_, GameView::kPieces);
        gateCircle_ = CircleAround(gateWithPieces_.piecePositions, kGateMargin);
        // Its trigger volume is what takes the load; it may reach further.
        for (const GameView::TriggerBox& volume : gateWithPieces_.triggers) {
            const glm::vec3 half = volume.halfExtents;
            const float reach = std::sqrt(half.x * half.x + half.z * half.z) + kGateMargin;
            if (reach > gateCircle_.radius) {
                gateCircle_.centre = {volume.centre.x, volume.centre.z};
                gateCircle_.radius = reach;
            }
        }
    }
    return gateCircle_;
}

glm::vec2 Autopilot::Detour(const GameView& view, glm::vec2 from, glm::vec2 to,
                            const GameView::Gate* ownGate) {
    // Every zone picks up whatever walks in, and the player's own gate takes
    // whatever is carried in: the way to anything else goes round them. Aim
    // past the nearest one the straight line crosses.
    const glm::vec2 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) {
        return to;
    }
    std::vector<std::pair<glm::vec2, float>>& obstacles = obstacles_;
    obstacles.clear();
    view.ReadZones(zonesSeen_, 0);
    const std::vector<GameView::Zone>& zones = zonesSeen_;
    const std::vector<ZoneCircle>& circles = ZoneCircles(view, zones);
    for (size_t k = 0; k < circles.size(); ++k) {
        if (circles[k].zone && zones[k].active) {
            obstacles.emplace_back(circles[k].centre, circles[k].radius);
        }
    }
    if (ownGate) {
        const ZoneCircle& circle = GateCircle(view, *ownGate);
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

void Autopilot::Steer(Engine& engine, const GameView& view) {
    // A person reacts in tenths of a second, not every frame: choosing what to
    // fetch and the way there happens every few frames, steering every frame.
    const GameView::Carrier& player = playerSeen_;
    const glm::vec3 here = player.position;
    if (thinksNow(engine)) {
        thought_ = true;
        const bool hasGate = view.ReadPlayerGate(gateSeen_, 0);
        target_ = hasGate ? ChooseTarget(engine, view, player, gateSeen_) : std::nullopt;
        if (target_) {
            const bool toGate = glm::distance(*target_, gateSeen_.position) < 1e-3f;
            const glm::vec2 way = Detour(view, {here.x, here.z}, {target_->x, target_->z},
                                         toGate ? nullptr : &gateSeen_);
            waypoint_ = glm::vec3(way.x, here.y, way.y);
        }
    }
    const std::optional<glm::vec3> target = target_;
    glm::vec2 toward{0.0f};
    if (target) {
        toward = {target->x - here.x, target->z - here.z};
    }
    if (!target || glm::length(toward) < kArrived) {
        if (finger_.holding()) {
            Release(engine);
        }
        return;
    }
    const glm::vec2 step = glm::vec2(waypoint_.x, waypoint_.z) - glm::vec2(here.x, here.z);
    if (glm::length(step) > 1e-4f) {
        toward = step;
    }
    if (glm::length(toward) < kArrived) {
        if (finger_.holding()) {
            Release(engine);
        }
        return;
    }
    // Screen directions turn with the camera's heading; undo it.
    const float radians = glm::radians(CameraYaw(engine, view));
    const float c = std::cos(radians), s = std::sin(radians);
    // heading * (x, 0, y) = world (x c + y s, 0, -x s + y c); invert it.
    glm::vec2 drag{toward.x * c - toward.y * s, toward.x * s + toward.y * c};
    drag = glm::normalize(drag);

    const double now = engine.time.time;
    if (glm::distance(here, lastPosition_) > 0.05f) {
        lastPosition_ = here;
        stillSince_ = now;
    } else if (finger_.holding() && now - stillSince_ > kStuckAfter && now > detourUntil_) {
        detourUntil_ = now + kDetourFor;
        detourSign_ = Wobble() < 0.5f ? -1.0f : 1.0f;
        stillSince_ = now;
    }
    if (now < detourUntil_) {
        drag = glm::normalize(glm::vec2(-drag.y, drag.x) * detourSign_ + drag * 0.3f);
    }
    Hold(engine, drag);
}

float Autopilot::CameraYaw(Engine& engine, const GameView& view) {
    // Finding the main camera walks the scene; the one found is kept while it lasts.
    if (!camera_ || !camera_->receivesCalls()) {
        camera_ = Camera::Primary(engine.scene);
    }
    return view.cameraYaw(camera_.Get());
}

void Autopilot::Hold(Engine& engine, glm::vec2 direction) {
    if (finger_.Hold(engine, direction)) {
        stillSince_ = engine.time.time;
    }
}

void Autopilot::Release(Engine& engine) {
    finger_.Release(engine);
}

}  // namespace stackyard::app
