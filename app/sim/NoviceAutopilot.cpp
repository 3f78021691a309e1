/*
 * Steers by what the screen showed a moment ago. BeforeFrame takes a look every kLookEvery seconds
 * into seen_, picks the one from kReaction ago and has Decide turn it into goal_; Play then drags
 * toward that goal from the player's present position, in the frames between looks too. Outside a
 * level the goal is dropped, the finger lifted and TapButtons takes over. Drags go through
 * finger_, while taps press the pointer directly and are lifted on the next call through
 * tapPending_.
 */
#include "app/sim/NoviceAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/carriers/PaintTank.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {

namespace {

constexpr float kArrived = 0.35f;     // metres: on a prop
constexpr float kAtHouse = 0.6f;      // metres: in the house, let go
constexpr float kInHouse = 1.5f;      // metres: near enough to wait for the load to go in
constexpr float kKeepZone = 0.6f;     // the zone already walked to counts this much nearer
constexpr double kStuckAfter = 1.5;   // seconds without moving while dragging
constexpr double kSidestepFor = 0.8;  // seconds of a sideways drag to get round it
constexpr size_t kLooksKept = 16;     // enough to reach kReaction back

float DistanceSquared(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

// The multiplier is odd and the product wraps at 64 bits, so different seeds stay different; seed
// 0 gives 7.
NoviceAutopilot::NoviceAutopilot(uint64_t seed) : random_(seed * 0x9e3779b97f4a7c15ull + 7) {}

// Box-Muller: two uniform draws give one normal value of spread 1. The floor on u keeps the
// logarithm finite and caps the result at about 5.3.
float NoviceAutopilot::Gaussian() {
    const float u = std::max(random_.Value(), 1e-6f);
    const float v = random_.Value();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

void NoviceAutopilot::BeforeFrame(Engine& engine) {
    if (tapPending_) {
        engine.input.ReleasePointer(tapAt_);
        tapPending_ = false;
        return;
    }
    const double now = engine.time.time;
    // The small tolerance keeps rounding in the clock from putting a due look off by a frame.
    if (now + 1e-9 < nextLook_ && !seen_.empty()) {
        // Between two looks the finger keeps to the last aim.
        if (seen_.back().state == "playing" && goal_) {
            Play(engine, ScreenView::Read(engine, false));
        }
        return;
    }
    nextLook_ = now + kLookEvery;
    const ScreenView view =
        ScreenView::Read(engine, seen_.empty() || seen_.back().state != "playing");
    seen_.push_back(view);
    while (seen_.size() > kLooksKept) {
        seen_.pop_front();
    }
    // Clearing zoneKind_ makes the next level's first choice of a kind forget the zone walked to
    // in this one.
    if (view.state != "playing") {
        goal_.reset();
        zoneKind_.clear();
        if (finger_.holding()) {
            Release(engine);
        }
        TapButtons(engine, view.buttons.empty() ? ScreenView::Read(engine) : view);
        return;
    }
    menuSince_ = -1.0;
    // Act on what was seen kReaction ago; until then, on the oldest look.
    const ScreenView* seen = &seen_.front();
    // Looks run oldest first, so the last match is the newest one old enough: at 2.0 s, with looks
    // at 1.5, 1.6 and 1.7, it is the one from 1.6.
    for (const ScreenView& look : seen_) {
        if (look.time <= now - kReaction + 1e-6) {
            seen = &look;
        }
    }
    // Just after a level starts the delayed look may still show the menu; the goal then stays
    // empty and the finger up.
    goal_ = seen->state == "playing" ? Decide(*seen) : std::nullopt;
    // Drawn once a look and kept until the next, so the aim is off by a steady angle instead of
    // trembling every frame.
    aimError_ = glm::radians(kSteerNoiseDegrees) * Gaussian();
    Play(engine, view);
}

// Chooses between going home, a prop and a zone, in that order of checks. An empty result makes
// Play lift the finger.
std::optional<NoviceAutopilot::Goal> NoviceAutopilot::Decide(const ScreenView& seen) {
    if (!seen.hasPlayer || !seen.hasHouse) {
        return std::nullopt;
    }
    if (seen.needs.empty()) {
        if (seen.hasOnward) {
            return Goal{seen.onward, false};
        }
        return std::nullopt;
    }
    const std::string& kind = seen.needs.front();
    const bool paint = kind.rfind("paint:", 0) == 0;
    size_t run = 0;
    while (run < seen.needs.size() && seen.needs[run] == kind) {
        ++run;
    }
    // When the whole sign is one kind and more is needed than it shows, the run has no known end:
    // four shown of nine needed lifts the limit, leaving capacity or the tank level to stop the
    // fetching.
    const bool signAllOneKind = run == seen.needs.size() && static_cast<int>(run) < seen.needsLeft;
    const int carried = static_cast<int>(seen.stack.size());
    const bool full = paint ? seen.tank >= PaintTank::kPlayerPicksBelow : carried >= seen.capacity;
    int want = signAllOneKind ? std::numeric_limits<int>::max() : static_cast<int>(run);
    if (!paint) {
        want = std::min(want, seen.capacity);
    }
    const Goal home{seen.housePosition, true};
    // Near the house with something left, it stays on the way in. Without this, a load of 3 that
    // had dropped to 2 would fall below `want` and send it off to fetch again.
    const bool inHouse = DistanceSquared(seen.position, seen.housePosition) < kInHouse * kInHouse;
    if (carried > 0 && (carried >= want || full || inHouse)) {
        return home;
    }
    if (kind != zoneKind_) {
        zoneKind_ = kind;
        // A position this far off matches no zone, so none gets the bonus for being the current
        // one.
        zoneAt_ = glm::vec2(std::numeric_limits<float>::max());
    }
    // The zone being walked to, if it still shows props, else the nearest one
    // that does.
    const ScreenView::Zone* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    bool zoneEmptied = false;
    for (const ScreenView::Zone& zone : seen.zones) {
        if (zone.kind != kind) {
            continue;
        }
        // Zones are matched by place, within 10 cm, because each look holds its own copies.
        const bool current = DistanceSquared(zone.position, zoneAt_) < 0.01f;
        if (zone.props == 0) {
            zoneEmptied = zoneEmptied || current;
            continue;
        }
        float distance = DistanceSquared(zone.position, seen.position);
        if (current) {
            // The factor applies to the squared distance: a current zone 10 m away counts as 60
            // instead of 100, so another must be nearer than about 7.7 m to win. This stops it
            // wavering between two zones.
            distance *= kKeepZone;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &zone;
        }
    }
    // Once the current zone runs out, a part load goes home even if another zone of the kind still
    // has props.
    if (carried > 0 && (zoneEmptied || !best)) {
        return home;  // nothing more here: take home what there is
    }
    if (!best) {
        // Nothing to take anywhere: walk to the nearest zone of the kind.
        for (const ScreenView::Zone& zone : seen.zones) {
            const float distance = DistanceSquared(zone.position, seen.position);
            if (zone.kind == kind && distance < bestDistance) {
                bestDistance = distance;
                best = &zone;
            }
        }
        if (!best) {
            return carried > 0 ? std::optional<Goal>(home) : std::nullopt;
        }
        zoneAt_ = best->position;
        return Goal{best->position, false};
    }
    zoneAt_ = best->position;
    glm::vec2 prop = best->propPositions.front();
    for (const glm::vec2& p : best->propPositions) {
        if (DistanceSquared(p, seen.position) < DistanceSquared(prop, seen.position)) {
            prop = p;
        }
    }
    return Goal{prop, false};
}

// The goal comes from a late look but the position is fresh, so the delay affects what it wants,
// not where it thinks it stands.
void NoviceAutopilot::Play(Engine& engine, const ScreenView& now) {
    if (!goal_ || !now.hasPlayer) {
        if (finger_.holding()) {
            Release(engine);
        }
        return;
    }
    glm::vec2 toward = goal_->at - now.position;
    // Stopping short of the goal also keeps a zero-length vector from being normalized below.
    if (glm::length(toward) < (goal_->home ? kAtHouse : kArrived)) {
        if (finger_.holding()) {
            Release(engine);
        }
        return;
    }
    const float c0 = std::cos(aimError_), s0 = std::sin(aimError_);
    toward = {toward.x * c0 - toward.y * s0, toward.x * s0 + toward.y * c0};
    // A drag of (x, y) on the screen heads toward the camera's heading * (x, 0, y).
    const float yaw = glm::radians(now.cameraYaw);
    const float c = std::cos(yaw), s = std::sin(yaw);
    glm::vec2 drag =
        glm::normalize(glm::vec2(toward.x * c - toward.y * s, toward.x * s + toward.y * c));

    const double time = engine.time.time;
    // Measured from the last recorded place, not the last frame, so slow steps add up to the 5 cm
    // that counts as moving.
    if (glm::distance(now.position, lastPosition_) > 0.05f) {
        lastPosition_ = now.position;
        stillSince_ = time;
    } else if (finger_.holding() && time - stillSince_ > kStuckAfter && time > sidestepUntil_) {
        sidestepUntil_ = time + kSidestepFor;
        sidestepSign_ = random_.Value() < 0.5f ? -1.0f : 1.0f;
        // Restarting the clock gives the sidestep its 0.8 s and then a further 0.7 s of plain
        // walking before another can begin.
        stillSince_ = time;
    }
    if (time < sidestepUntil_) {
        // Mostly sideways with a little forward: drag (0, 1) with sign 1 becomes about (-0.96,
        // 0.29).
        drag = glm::normalize(glm::vec2(-drag.y, drag.x) * sidestepSign_ + drag * 0.3f);
    }
    Hold(engine, drag);
}

void NoviceAutopilot::TapButtons(Engine& engine, const ScreenView& now) {
    const double time = engine.time.time;
    // The wait starts at the first look outside a level and restarts after each tap, which leaves
    // the game time to respond before another.
    if (menuSince_ < 0.0) {
        menuSince_ = time;
    }
    if (time - menuSince_ < kTapAfter) {
        return;
    }
    // The order of names sets the priority, whatever order the buttons are listed in.
    for (const char* name : {"NextLevel", "Retry", "TapToPlay"}) {
        for (const ScreenView::ScreenButton& button : now.buttons) {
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

void NoviceAutopilot::Hold(Engine& engine, glm::vec2 drag) {
    // When finger_.Hold returns true the stuck clock restarts, so time spent standing before that
    // does not count as being stuck.
    if (finger_.Hold(engine, drag)) {
        stillSince_ = engine.time.time;
    }
}

void NoviceAutopilot::Release(Engine& engine) {
    finger_.Release(engine);
}

}  // namespace stackyard::app
