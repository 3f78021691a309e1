/*
 * Answers game events with a shower of widgets. A won LevelDecided calls Burst, which gives each
 * live entry of `pieces` a random launch in `flying_` and turns frame calls on. OnFrame then ages
 * and moves the entries, passing each to Put to be shown or to PutAway once it is spent, and turns
 * frame calls off when `flying_` is empty. LevelSpawned cuts a shower short, so none carries over
 * into the next level.
 */
#include "game/feedback/ScreenConfetti.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

namespace {

constexpr float kCannonHeight = 0.12f;  // of the screen's height, above its bottom
constexpr float kLeastAngle = 55.0f;    // degrees above the ground, toward the middle
constexpr float kMostAngle = 82.0f;
constexpr float kShrinkSeconds = 0.4f;  // the last of its life, a piece shrinks away
constexpr float kSwayWidth = 70.0f;     // canvas units a second of sideways flutter
constexpr float kMostSpin = 540.0f;

}  // namespace

void ScreenConfetti::OnCreate() {
    GameEvents::Of(engine()).Listen(*this);
    // Nothing is in the air yet, so frames cost nothing until Burst launches something.
    SetWantsFrameCalls(false);
}

void ScreenConfetti::CheckAuthored(AuthoredCheck& check) const {
    for (const Ref<SceneObject>& piece : pieces) {
        if (piece && !piece->FindComponent<UiBox>()) {
            check.Error("pieces: each piece is a widget of a screen canvas");
            break;
        }
    }
    // The comparisons are negated so that a NaN, which fails every comparison, is reported too.
    if (!(seconds > 0.0f) || !(launchSpeed > 0.0f) || !(fallSpeed > 0.0f) || !(gravity >= 0.0f) ||
        !(drag >= 0.0f)) {
        check.Error(
            "seconds, launchSpeed and fallSpeed must be greater than 0, gravity and drag not "
            "negative");
    }
}

void ScreenConfetti::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::LevelDecided && event.won) {
        Burst();
    } else if (event.kind == GameEvent::Kind::LevelSpawned) {
        for (Flying& piece : flying_) {
            PutAway(piece);
        }
        flying_.clear();
        SetWantsFrameCalls(false);
    }
}

// Seeds on the first draw, so the authored `seed` is read then. Later bursts carry on the same
// sequence instead of repeating the first one.
float ScreenConfetti::Uniform() {
    if (!seeded_) {
        // Going through uint32_t keeps a negative seed from being sign-extended: -1 becomes
        // 4294967295.
        random_.Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
        seeded_ = true;
    }
    return random_.Value();
}

void ScreenConfetti::Burst() {
    if (!engine().framesDrawn) {
        return;
    }
    const UiBox* layer = FindComponent<UiBox>();
    // Until the canvas has been laid out its size is no use, so a 540 by 960 picture stands in.
    const glm::vec2 area = layer && layer->laidOut() ? layer->size() : glm::vec2(540.0f, 960.0f);
    // A burst during a shower reuses the same widgets, so those still flying are hidden before
    // their entries go.
    for (Flying& piece : flying_) {
        PutAway(piece);
    }
    flying_.clear();
    for (size_t k = 0; k < pieces.size(); ++k) {
        SceneObject* widget = pieces[k].Get();
        if (!widget) {
            continue;
        }
        // Every other piece from the right-hand cannon, thrown to the left.
        const float side = k % 2 == 0 ? 1.0f : -1.0f;
        // A draw of 0 gives 55 degrees and a draw of 0.5 gives 68.5.
        const float angle = glm::radians(kLeastAngle + (kMostAngle - kLeastAngle) * Uniform());
        // Taller screens throw higher, so the shower reaches the top.
        const float speed = launchSpeed * (area.y / 960.0f) * (0.65f + 0.35f * Uniform());
        Flying piece;
        piece.widget = widget;
        piece.position = {side > 0.0f ? 0.0f : area.x, area.y * kCannonHeight};
        piece.velocity = {side * std::cos(angle) * speed, std::sin(angle) * speed};
        piece.angle = 360.0f * Uniform();
        piece.spin = kMostSpin * (2.0f * Uniform() - 1.0f);
        piece.flip = glm::two_pi<float>() * Uniform();
        piece.flipRate = 5.0f + 7.0f * Uniform();
        piece.sway = glm::two_pi<float>() * Uniform();
        // A short stagger, so the cannons pour rather than pop once.
        piece.age = -0.25f * Uniform();
        // The age starts at or below zero, so the widget stays hidden until OnFrame has counted it
        // up to 0 and Put shows it.
        widget->SetActiveFlag(false);
        flying_.push_back(piece);
    }
    SetWantsFrameCalls(!flying_.empty());
}

void ScreenConfetti::Put(Flying& piece) const {
    SceneObject* widget = piece.widget.Get();
    UiBox* box = widget ? widget->FindComponent<UiBox>() : nullptr;
    if (!box) {
        return;
    }
    box->SetOffset(piece.position);
    widget->transform.SetLocalEuler({0.0f, 0.0f, piece.angle});
    // Seen edge-on as it turns over, never quite gone.
    const float face = std::max(std::abs(std::cos(piece.flip)), 0.15f);
    // With `seconds` at 3.2 the scale stays full until age 2.8, is half at 3.0 and reaches zero at
    // 3.2.
    const float left = std::clamp((seconds - piece.age) / kShrinkSeconds, 0.0f, 1.0f);
    widget->transform.SetLocalScale({left, face * left, 1.0f});
    widget->SetActiveFlag(true);
}

void ScreenConfetti::PutAway(Flying& piece) const {
    if (SceneObject* widget = piece.widget.Get()) {
        widget->SetActiveFlag(false);
    }
}

void ScreenConfetti::OnFrame() {
    const float dt = static_cast<float>(engine().time.frameTime);
    const UiBox* layer = FindComponent<UiBox>();
    const float width = layer && layer->laidOut() ? layer->size().x : 540.0f;
    // Exponential decay slows a piece equally at any frame rate, since two half-length frames
    // multiply to the same factor. At a drag of 0.85 about 43 % of the speed is left after a
    // second.
    const float slow = std::exp(-drag * dt);
    for (auto it = flying_.begin(); it != flying_.end();) {
        Flying& piece = *it;
        piece.age += dt;
        if (piece.age < 0.0f) {
            ++it;
            continue;
        }
        piece.velocity *= slow;
        // Only the downward speed is capped; the climb is slowed by drag and gravity alone.
        piece.velocity.y = std::max(piece.velocity.y - gravity * dt, -fallSpeed);
        piece.position += piece.velocity * dt;
        // Falling, it drifts from side to side like paper.
        if (piece.velocity.y < 0.0f) {
            piece.position.x += kSwayWidth * std::sin(piece.sway + piece.age * 3.0f) * dt;
        }
        piece.angle += piece.spin * dt;
        piece.flip += piece.flipRate * dt;
        // The margins let a piece leave the picture before it is dropped. There is no limit at the
        // top, because a piece up there either falls back or runs out of time.
        const bool gone = piece.age >= seconds || piece.position.y < -40.0f ||
                          piece.position.x < -200.0f || piece.position.x > width + 200.0f;
        if (gone || !piece.widget) {
            PutAway(piece);
            // erase returns the entry after the removed one, so the iterator must not be advanced
            // again.
            it = flying_.erase(it);
            continue;
        }
        Put(piece);
        ++it;
    }
    if (flying_.empty()) {
        SetWantsFrameCalls(false);
    }
}

}  // namespace stackyard
