/*
 * Paid coins arrive as events and either take off as a flight or go straight to Land, which sets
 * how fast the counter climbs. OnFrame moves the flights, lands those that are done and eases the
 * shown number towards the balance less the coins in the air. That difference is the rule the code
 * turns on: inAir_ must equal the sum of the amounts in inFlight_, or the counter settles on a
 * wrong number.
 */
#include "game/ui/CoinFlights.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace stackyard {

namespace {

constexpr float kLandScale = 0.6f;     // a flight shrinks to this as it arrives
constexpr float kCounterPulse = 1.2f;  // the counter swells so on each landing
constexpr float kPulseSeconds = 0.15f;

}  // namespace

void CoinFlights::OnCreate() {
    // An instance that fails the claim destroys its object and never listens, so one payment is
    // not flown twice.
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    } else {
        GameEvents::Of(engine()).Listen(*this);
    }
}

void CoinFlights::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::LevelSpawned ||
        event.kind == GameEvent::Kind::LevelStarted) {
        decided_ = false;
    } else if (event.kind == GameEvent::Kind::LevelDecided) {
        decided_ = true;
    }
    if (event.kind != GameEvent::Kind::CoinsEarned) {
        return;
    }
    // Coins paid once the level is decided (leftovers used up) count up
    // without flying over the house on show.
    if (decided_) {
        Land(event.coins);
    } else {
        Launch(event.where, event.coins);
    }
}

void CoinFlights::CheckAuthored(AuthoredCheck& check) const {
    for (const Ref<SceneObject>& flight : flights) {
        if (flight && !flight->FindComponent<UiBox>()) {
            check.Error("flights: each flight is a widget of a screen canvas");
            break;
        }
    }
    // Both are divisors, in Move and in Land. The negated test also catches NaN.
    if (!(flightSeconds > 0.0f) || !(countSeconds > 0.0f)) {
        check.Error("flightSeconds and countSeconds must be greater than 0");
    }
}

void CoinFlights::Write() {
    if (RichText* label = counter.Get()) {
        // The words for a count are made once, not every frame it stays.
        if (const auto count = static_cast<long long>(shown_); !worded_ || count != wordedCount_) {
            wordedCount_ = count;
            words_ = std::to_string(count) + "$";
            worded_ = true;
        }
        if (label->text != words_) {
            label->text = words_;
        }
    }
}

void CoinFlights::ShowBalance(int balance) {
    balance_ = balance;
    const int settled = balance_ - inAir_;
    // Nothing on its way: show it now (a new level, a purchase).
    if (!known_ || (inAir_ == 0 && rate_ == 0.0) || settled < shown_) {
        shown_ = settled;
        rate_ = 0.0;
        known_ = true;
    }
    Write();
}

void CoinFlights::Land(int amount) {
    const double gap = static_cast<double>(balance_ - inAir_) - shown_;
    // With 100 shown and 110 settled, the gap of 10 over 0.4 s gives 25 coins a second. The amount
    // term keeps the rate above zero when the balance does not hold these coins yet, so a
    // ShowBalance that follows counts up instead of jumping. A faster rate already running is
    // kept.
    rate_ = std::max({rate_, gap / countSeconds, amount / static_cast<double>(countSeconds)});
    if (RichText* label = counter.Get()) {
        SceneObject& object = label->sceneObject();
        object.transform.SetLocalScale(glm::vec3(kCounterPulse));
        engine().tweens.LocalScale(object, glm::vec3(1.0f), kPulseSeconds);
    }
}

void CoinFlights::Launch(glm::vec3 world, int amount) {
    SceneObject* free = nullptr;
    for (const Ref<SceneObject>& entry : flights) {
        // An inactive widget is a free one; OnFrame switches it off again when its flight ends.
        if (SceneObject* widget = entry.Get(); widget && !widget->activeFlag()) {
            free = widget;
            break;
        }
    }
    const glm::vec2 screen = engine().input.ScreenSize();
    const Camera* camera = Camera::Primary(scene());
    if (!free || !camera) {
        Land(amount);  // no flight to show: the counter counts up at once
        return;
    }
    glm::vec3 seen = camera->WorldToScreenPoint(world, screen);
    // A point behind the camera has no usable place on the screen, so its coins start from the
    // middle.
    glm::vec2 from = seen.z > 0.0f ? glm::vec2(seen) : screen * 0.5f;
    from = glm::clamp(from, glm::vec2(0.0f), screen);
    if (Text* words = free->FindInTree<Text>()) {
        std::string text(1, '+');  // (GCC 12 warns wrongly about "+" + std::string)
        text += std::to_string(amount);
        if (words->text != text) {
            words->text = text;
        }
    }
    inFlight_.push_back({Ref<SceneObject>(*free), from, 0.0, amount});
    inAir_ += amount;
    free->transform.SetLocalScale(glm::vec3(1.0f));
    free->SetActiveFlag(true);
    Move(inFlight_.back());  // in place before it is first drawn
}

// A lost widget, box or canvas also gives false, so OnFrame lands those coins and they do not stay
// in the air for good.
bool CoinFlights::Move(Flight& flight) const {
    SceneObject* widget = flight.widget.Get();
    UiBox* box = widget ? widget->FindComponent<UiBox>() : nullptr;
    const Canvas* canvas = widget ? widget->FindInAncestors<Canvas>() : nullptr;
    const float t = std::min(static_cast<float>(flight.age / flightSeconds), 1.0f);
    if (!box || !canvas || t >= 1.0f) {
        return false;
    }
    const UiBox* goal = target.Get();
    // Until the target is laid out the coins head for the top right corner of the screen.
    const glm::vec2 to =
        goal && goal->laidOut() ? goal->screenRect().center() : engine().input.ScreenSize();
    // Slow to leave, quick to arrive, over an arc.
    const float along = t * t;
    const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    glm::vec2 at = flight.from + (to - flight.from) * along;
    // 4t(1 - t) is 0 at both ends and 1 halfway, so a rise of 90 at scale 2 lifts the coin 180
    // pixels at t = 0.5 and leaves start and landing alone.
    at.y += rise * scale * 4.0f * t * (1.0f - t);
    box->SetOffset(at / scale);
    widget->transform.SetLocalScale(glm::vec3(1.0f + (kLandScale - 1.0f) * along));
    return true;
}

void CoinFlights::OnFrame() {
    const double step = engine().time.frameTime;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        it->age += step;
        if (Move(*it)) {
            ++it;
            continue;
        }
        if (SceneObject* widget = it->widget.Get()) {
            widget->SetActiveFlag(false);
        }
        // Taken off before Land, whose gap is measured to the balance less what is in the air.
        inAir_ -= it->amount;
        Land(it->amount);
        it = inFlight_.erase(it);
    }
    const double settled = static_cast<double>(balance_ - inAir_);
    if (shown_ < settled && rate_ > 0.0) {
        shown_ = std::min(settled, shown_ + rate_ * step);
    }
    // This also pulls the number back when a balance came before its coins took off: 110 shown,
    // then 10 launched, settles at 100.
    if (shown_ >= settled) {
        shown_ = settled;
        if (inAir_ == 0) {
            rate_ = 0.0;
        }
    }
    if (known_) {
        Write();
    }
}

}  // namespace stackyard
