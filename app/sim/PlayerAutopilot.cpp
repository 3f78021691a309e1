#include "app/sim/PlayerAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/sim/ScreenJson.h"
#include "game/carriers/PaintTank.h"
#include "game/view/GameView.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {

namespace {

constexpr float kArrived = 0.35f;       // metres: on a prop
constexpr float kAtHouse = 0.6f;        // metres: in the house, let go
constexpr float kInHouse = 1.5f;        // metres: near enough to wait for the load to go in
constexpr float kKeepZone = 0.6f;       // the zone already walked to counts this much nearer
constexpr double kStuckAfter = 1.5;     // seconds without moving while dragging
constexpr double kSidestepFor = 0.8;    // seconds of a sideways drag to get round it
constexpr size_t kLooksKept = 16;       // enough to reach kReaction back
constexpr int kPaintKind = 3;           // a zone's kind when it supplies paint
constexpr float kProgress = 0.5f;       // metres nearer the goal that count as getting on
constexpr double kWalkRoundFor = 1.2;   // seconds of a sideways drag round an obstacle
constexpr double kDriftSeconds = 1.0;   // how long the thumb's drift lasts
constexpr double kExploreFor = 4.0;     // seconds of walking one way to find a zone
constexpr float kExploreReach = 30.0f;  // metres from the house a search heads out

float DistanceSquared(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d);
}

glm::vec2 Ground(glm::vec3 p) {
    return {p.x, p.z};
}

}  // namespace

PlayerAutopilot::PlayerAutopilot(const PlayerModel& model, uint64_t seed)
    : model_(model), random_(seed * 0x9e3779b97f4a7c15ull + 7), finger_(model.dragPixels) {}

float PlayerAutopilot::Gaussian() {
    const float u = std::max(random_.Value(), 1e-6f);
    const float v = random_.Value();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

const GameView& PlayerAutopilot::View(const Engine& engine) {
    if (!view_ || viewed_ != &engine) {
        view_.emplace(engine);
        viewed_ = &engine;
    }
    return *view_;
}

void PlayerAutopilot::Take(const Engine& engine, Look& look) {
    const GameView& view = View(engine);
    look.time = engine.time.time;
    look.playing = view.running();
    look.hasPlayer = false;
    look.position = glm::vec2(0.0f);
    look.carried = 0;
    look.stack.clear();
    look.capacity = 0;
    look.tank = 0.0f;
    look.needs.clear();
    look.needsLeft = 0;
    look.hasHouse = false;
    look.house = glm::vec2(0.0f);
    look.onward.reset();
    if (!look.playing || !view.ReadPlayer(playerSeen_, GameView::kLoad)) {
        look.zones.clear();
        return;
    }
    const GameView::Carrier* player = &playerSeen_;
    look.hasPlayer = true;
    look.position = Ground(player->position);
    look.carried = player->carried;
    look.stack.assign(player->stack.begin(), player->stack.end());
    look.capacity = player->paint ? 0 : std::min(player->collectLimit, player->slotCount);
    look.tank = player->tankLevel;
    if (view.ReadPlayerGate(houseSeen_, 0)) {
        const GameView::Gate* house = &houseSeen_;
        look.hasHouse = true;
        look.house = Ground(house->position);
        if (house->onward) {
            look.onward = Ground(*house->onward);
        }
        look.needsLeft = static_cast<int>(house->needed.size());
        for (size_t k = 0; k < house->needed.size() && k < kSignLength; ++k) {
            look.needs.push_back({house->needed[k], house->paint});
        }
    }
    view.ReadZones(zonesSeen_, GameView::kZoneProps);
    const bool sightLimited = std::isfinite(model_.sight);
    const float sight2 = model_.sight * model_.sight;
    // Filled in place: each zone kept from an older look keeps its list's capacity.
    size_t shownCount = 0;
    for (const GameView::Zone& zone : zonesSeen_) {
        // The zones of the player's floor; one with no props yet counts on every floor.
        if (!zone.active || (zone.floor >= 0 && zone.floor != player->floor)) {
            continue;
        }
        const bool paint = zone.kind == kPaintKind;
        const Kind kind{paint ? zone.colour : zone.kind, paint};
        const glm::vec2 at = Ground(zone.position);
        bool inSight = true;
        if (sightLimited) {
            inSight = DistanceSquared(at, look.position) <= sight2;
            const bool remembered =
                std::any_of(known_.begin(), known_.end(), [&](const Known& known) {
                    return known.kind == kind && DistanceSquared(known.position, at) < 0.01f;
                });
            if (inSight && !remembered) {
                known_.push_back({kind, at});
            } else if (!inSight && !remembered) {
                continue;
            }
        }
        if (shownCount == look.zones.size()) {
            look.zones.emplace_back();
        }
        Zone& shown = look.zones[shownCount++];
        shown.kind = kind;
        shown.position = at;
        shown.inSight = inSight;
        shown.props.clear();
        if (!inSight) {
            continue;
        }
        for (const glm::vec3& prop : zone.props) {
            shown.props.push_back(Ground(prop));
        }
    }
    look.zones.resize(shownCount);
}

void PlayerAutopilot::BeforeFrame(Engine& engine) {
    if (tapPending_) {
        engine.input.ReleasePointer(tapAt_);
        tapPending_ = false;
        return;
    }
    const double now = engine.time.time;
    if (now + 1e-9 < nextLook_ && !seen_.empty()) {
        // Between two looks the finger keeps to the last aim.
        if (seen_.back().playing && goal_) {
            Play(engine);
        }
        return;
    }
    nextLook_ = now + model_.lookEvery;
    // The oldest look, once enough are kept, becomes the new one.
    Look look;
    if (seen_.size() >= kLooksKept) {
        look = std::move(seen_.front());
        seen_.pop_front();
    }
    Take(engine, look);
    seen_.push_back(std::move(look));
    if (!seen_.back().playing) {
        goal_.reset();
        zoneKind_.reset();
        if (finger_.holding()) {
            Release(engine);
        }
        TapButtons(engine);
        return;
    }
    menuSince_ = -1.0;
    // Act on what was seen `reaction` ago; until then, on the oldest look.
    const Look* seen = &seen_.front();
    for (const Look& look : seen_) {
        if (look.time <= now - model_.reaction + 1e-6) {
            seen = &look;
        }
    }
    goal_ = seen->playing ? Decide(*seen) : std::nullopt;
    aimError_ = glm::radians(model_.steerNoiseDegrees) * Gaussian();
    if (model_.thumbDriftDegrees > 0.0f) {
        // A walk pulled back toward the aim: its spread stays thumbDriftDegrees.
        const float keep = std::exp(-static_cast<float>(model_.lookEvery / kDriftSeconds));
        drift_ = keep * drift_ + std::sqrt(1.0f - keep * keep) *
                                     glm::radians(model_.thumbDriftDegrees) * Gaussian();
        aimError_ += drift_;
    }
    if (model_.retouchEvery > 0.0 && finger_.holding() && now >= thumbUpUntil_ &&
        random_.Value() < model_.lookEvery / model_.retouchEvery) {
        // The thumb comes off the screen for a moment; it lands again elsewhere.
        thumbUpUntil_ = now + model_.retouchFor;
        Release(engine);
    }
    Play(engine);
}

std::optional<PlayerAutopilot::Goal> PlayerAutopilot::Decide(const Look& seen) {
    if (!seen.hasPlayer || !seen.hasHouse) {
        return std::nullopt;
    }
    if (seen.needs.empty()) {
        if (seen.onward) {
            return Goal{*seen.onward, false};
        }
        // The house looks full and the level runs on: bring it anything.
        if (seen.carried > 0) {
            return Goal{seen.house, true};
        }
        const glm::vec2* nearest = nullptr;
        for (const Zone& zone : seen.zones) {
            for (const glm::vec2& prop : zone.props) {
                if (!nearest || DistanceSquared(prop, seen.position) <
                                    DistanceSquared(*nearest, seen.position)) {
                    nearest = &prop;
                }
            }
        }
        return nearest ? std::optional<Goal>(Goal{*nearest, false}) : std::nullopt;
    }
    const Kind first = seen.needs.front();
    const bool paint = first.paint;
    size_t run = 0;
    while (run < seen.needs.size() && seen.needs[run] == first) {
        ++run;
    }
    const bool signAllOneKind = run == seen.needs.size() && static_cast<int>(run) < seen.needsLeft;
    const int carried = seen.carried;
    const float tankWanted = model_.load == LoadHabit::Half ? PaintTank::kPlayerPicksBelow * 0.5f
                                                            : PaintTank::kPlayerPicksBelow;
    const bool full = paint ? seen.tank >= tankWanted : carried >= seen.capacity;
    int want = signAllOneKind ? std::numeric_limits<int>::max() : static_cast<int>(run);
    if (paint) {
        // A paint's share of the tank is not on the screen: fill it or stop at the run.
        want = model_.load == LoadHabit::SignRun ? want : std::numeric_limits<int>::max();
        // One paint a piece: the house needs no more than it shows. Who reads
        // the sign takes that many; so does one who plans loads for the house.
        const bool toTheSign = model_.load == LoadHabit::SignRun ||
                               (model_.knowsStackRule && model_.load == LoadHabit::Full);
        if (model_.paintsToTheSign && toTheSign &&
            (signAllOneKind || model_.load == LoadHabit::Full)) {
            want = seen.needsLeft;
        }
    } else if (model_.load == LoadHabit::Half) {
        want = std::max(1, (seen.capacity + 1) / 2);
    } else if (model_.load == LoadHabit::Full) {
        want = seen.capacity;
    } else {
        want = std::min(want, seen.capacity);
    }
    const Goal home{seen.house, true};
    const bool inHouse = DistanceSquared(seen.position, seen.house) < kInHouse * kInHouse;
    Kind kind = first;
    if (model_.knowsStackRule && !paint) {
        const std::optional<Kind> next = NextOfPlannedLoad(seen, want);
        if (carried > 0 && (!next || full || inHouse)) {
            return home;
        }
        kind = next.value_or(first);
    } else if (carried > 0 && (carried >= want || full || inHouse)) {
        return home;
    }
    if (kind != zoneKind_) {
        zoneKind_ = kind;
        zoneAt_ = glm::vec2(std::numeric_limits<float>::max());
    }
    // The zone being walked to, if it still shows props, else the nearest one
    // that does (or, out of sight, may).
    const Zone* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    bool zoneEmptied = false;
    for (const Zone& zone : seen.zones) {
        if (zone.kind != kind) {
            continue;
        }
        const bool current = DistanceSquared(zone.position, zoneAt_) < 0.01f;
        if (zone.inSight && zone.props.empty()) {
            zoneEmptied = zoneEmptied || current;
            continue;
        }
        float distance = DistanceSquared(zone.position, seen.position);
        if (current) {
            distance *= kKeepZone;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &zone;
        }
    }
    if (carried > 0 && (zoneEmptied || !best)) {
        return home;  // nothing more here: take home what there is
    }
    if (!best) {
        // Nothing to take anywhere: walk to the nearest zone of the kind.
        for (const Zone& zone : seen.zones) {
            const float distance = DistanceSquared(zone.position, seen.position);
            if (zone.kind == kind && distance < bestDistance) {
                bestDistance = distance;
                best = &zone;
            }
        }
        if (!best) {
            if (carried > 0) {
                return home;
            }
            return std::isfinite(model_.sight) ? std::optional<Goal>(Explore(seen)) : std::nullopt;
        }
        zoneAt_ = best->position;
        return Goal{best->position, false};
    }
    zoneAt_ = best->position;
    if (!best->inSight) {
        return Goal{best->position, false};  // go and see what stands there
    }
    glm::vec2 prop = best->props.front();
    for (const glm::vec2& p : best->props) {
        if (DistanceSquared(p, seen.position) < DistanceSquared(prop, seen.position)) {
            prop = p;
        }
    }
    return Goal{prop, false};
}

std::optional<PlayerAutopilot::Kind> PlayerAutopilot::NextOfPlannedLoad(const Look& seen,
                                                                        int want) const {
    // The load: the first pieces the house asks for, as many as wanted and
    // shown (a sign of one kind that goes on past its end counts as more of it).
    const bool oneKindOnward =
        !seen.needs.empty() &&
        std::all_of(seen.needs.begin(), seen.needs.end(),
                    [&](const Kind& kind) { return kind == seen.needs.front(); }) &&
        static_cast<int>(seen.needs.size()) < seen.needsLeft;
    int size = std::min(want, seen.needsLeft);
    if (!oneKindOnward) {
        size = std::min(size, static_cast<int>(seen.needs.size()));
    }
    const auto loadKind = [&](int k) {
        return k < static_cast<int>(seen.needs.size()) ? seen.needs[k] : seen.needs.front();
    };
    // The house takes the top first, so bottom up the stack is the load
    // backwards. A piece taken that the plan did not ask for (a late stop, a
    // pad walked over) is left to be lost: the plan goes on round it.
    int planned = 0;
    for (const int kind : seen.stack) {
        if (planned < size && kind == loadKind(size - 1 - planned).value) {
            ++planned;
        }
    }
    if (planned >= size) {
        return std::nullopt;
    }
    return loadKind(size - 1 - planned);
}

PlayerAutopilot::Goal PlayerAutopilot::Explore(const Look& seen) {
    if (!exploreTo_ || seen.time - exploreSince_ > kExploreFor ||
        DistanceSquared(*exploreTo_, seen.position) < 4.0f) {
        const float angle = 6.2831853f * random_.Value();
        exploreTo_ = seen.house + glm::vec2(std::cos(angle), std::sin(angle)) * kExploreReach;
        exploreSince_ = seen.time;
    }
    return Goal{*exploreTo_, false};
}

void PlayerAutopilot::Play(Engine& engine) {
    const GameView& view = View(engine);
    const GameView::Carrier* player = view.ReadPlayer(playerSeen_, 0) ? &playerSeen_ : nullptr;
    if (!goal_ || !player) {
        if (finger_.holding()) {
            Release(engine);
        }
        return;
    }
    const glm::vec2 position = Ground(player->position);
    glm::vec2 toward = goal_->at - position;
    if (glm::length(toward) < (goal_->home ? kAtHouse : kArrived)) {
        if (finger_.holding()) {
            Release(engine);
        }
        return;
    }
    const float c0 = std::cos(aimError_), s0 = std::sin(aimError_);
    toward = {toward.x * c0 - toward.y * s0, toward.x * s0 + toward.y * c0};
    // A drag of (x, y) on the screen heads toward the camera's heading * (x, 0, y).
    const float yaw = glm::radians(view.cameraYaw());
    const float c = std::cos(yaw), s = std::sin(yaw);
    glm::vec2 drag =
        glm::normalize(glm::vec2(toward.x * c - toward.y * s, toward.x * s + toward.y * c));

    const double time = engine.time.time;
    if (glm::distance(position, lastPosition_) > 0.05f) {
        lastPosition_ = position;
        stillSince_ = time;
    } else if (finger_.holding() && time - stillSince_ > kStuckAfter && time > sidestepUntil_) {
        sidestepUntil_ = time + kSidestepFor;
        sidestepSign_ = random_.Value() < 0.5f ? -1.0f : 1.0f;
        stillSince_ = time;
    }
    if (model_.unstickAfter > 0.0) {
        // Pressing on against a wall, the thumb jittering: no nearer the goal
        // for a while means walking round whatever is in the way.
        const float distance = glm::length(goal_->at - position);
        if (goal_->at != progressGoal_ || distance < progressBest_ - kProgress) {
            progressGoal_ = goal_->at;
            progressBest_ = distance;
            progressSince_ = time;
            walksRound_ = 0;
        } else if (finger_.holding() && time - progressSince_ > model_.unstickAfter &&
                   time > sidestepUntil_) {
            // Each try in vain goes the other way, and further.
            ++walksRound_;
            const double walk = kWalkRoundFor * walksRound_;
            sidestepSign_ =
                walksRound_ == 1 ? (random_.Value() < 0.5f ? -1.0f : 1.0f) : -sidestepSign_;
            sidestepUntil_ = time + walk;
            backOffUntil_ = time + walk * 0.5;
            progressSince_ = sidestepUntil_;
        }
    }
    if (time < backOffUntil_) {
        // Out of a corner first: back away from the goal, sideways.
        drag = glm::normalize(glm::vec2(-drag.y, drag.x) * sidestepSign_ - drag * 0.7f);
    } else if (time < sidestepUntil_) {
        drag = glm::normalize(glm::vec2(-drag.y, drag.x) * sidestepSign_ + drag * 0.3f);
    }
    if (time < thumbUpUntil_) {
        stillSince_ = time;  // standing still with the thumb up is not being stuck
        return;
    }
    Hold(engine, drag);
}

void PlayerAutopilot::TapButtons(Engine& engine) {
    const double time = engine.time.time;
    if (menuSince_ < 0.0) {
        menuSince_ = time;
    }
    if (time - menuSince_ < model_.tapAfter) {
        return;
    }
    const std::vector<GameView::Button> buttons = View(engine).pressableButtons();
    // The versus panels' READY and CONTINUE after the game's own.
    for (const char* name : {"NextLevel", "Retry", "TapToPlay", "Ready", "Continue"}) {
        for (const GameView::Button& button : buttons) {
            if (button.name == name) {
                engine.input.PressPointer(button.centre);
                tapPending_ = true;
                tapAt_ = button.centre;
                menuSince_ = time;
                return;
            }
        }
    }
}

void PlayerAutopilot::Hold(Engine& engine, glm::vec2 drag) {
    if (finger_.Hold(engine, drag)) {
        stillSince_ = engine.time.time;
    }
}

void PlayerAutopilot::Release(Engine& engine) {
    finger_.Release(engine);
    if (model_.landingWobble > 0.0f) {
        finger_.LandOffBy(glm::vec2(Gaussian(), Gaussian()) * model_.landingWobble);
    }
}

}  // namespace stackyard::app
