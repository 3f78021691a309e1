/*
 * Fills in the finish panel's texts and counts up what the level earned. During play, events leave
 * two numbers behind: the balance when the level started and the pieces wasted since it spawned.
 * Show reads both, so those events must have come first; it writes the headline, detail and coin
 * line at once and leaves the counting to the CountUp routine, which runs on over later frames.
 * Texts, store and level manager are checked before use, so a missing one only leaves its part
 * out.
 */
#include "game/ui/FinishReport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTitle.h"
#include "game/gates/GateDisplay.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/HouseTally.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr int kMostTicks = 12;
constexpr float kTickPulse = 1.18f;
constexpr float kTickPulseSeconds = 0.12f;
constexpr float kHeadlinePop = 1.6f;
constexpr float kHeadlinePopSeconds = 0.4f;
}  // namespace

void FinishReport::OnCreate() {
    GameEvents::Of(engine()).Listen(*this);
}

void FinishReport::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::LevelSpawned) {
        wasted_ = 0;
    } else if (event.kind == GameEvent::Kind::LevelStarted) {
        // Read at the start and not at the spawn, so money spent between the two does not lower
        // what the level earned.
        startMoney_ = engine().store ? engine().store->GetInt("Money") : 0;
    } else if (event.kind == GameEvent::Kind::Misfit && event.byPlayer) {
        // One misfit can use up several pieces, so the event's count is added and not 1.
        wasted_ += event.carried;
    }
}

void FinishReport::CheckAuthored(AuthoredCheck& check) const {
    // Negated so that NaN, which fails every such comparison, is reported too.
    if (!(countSeconds >= 0.0f) || !(countDelay >= 0.0f)) {
        check.Error("countSeconds and countDelay must not be negative");
    }
}

void FinishReport::Show(bool won) {
    const LevelManager* levels = scene().TheOne<LevelManager>();
    const int level = levels ? levels->level : 0;
    // The title comes from the first entry of levelList, not from the one at index `level`.
    if (Text* line = levelName.Get(); line && levels && !levels->levelList.empty()) {
        line->text = TitleOfLevel(levels->levelList.front().Get());
    }
    if (Text* line = headline.Get()) {
        std::ostringstream text;
        if (won) {
            // `level` counts from 0, so level 0 reads "Level 1 complete".
            text << "Level " << level + 1 << " complete";
        } else {
            text << "Level failed";
        }
        line->text = text.str();
        // A big moment: it lands from larger.
        SceneObject& object = line->sceneObject();
        object.transform.SetLocalScale(glm::vec3(kHeadlinePop));
        engine()
            .tweens.LocalScale(object, glm::vec3(1.0f), kHeadlinePopSeconds)
            .SetEase(Ease::OutBack);
    }
    if (Text* line = detail.Get()) {
        std::ostringstream text;
        if (won && levels) {
            if (const SceneObject* next = LevelTemplateFor(*levels, level + 1)) {
                text << "Next: " << TitleOfLevel(next);
            }
        } else if (levels) {
            text << WhyLost();
        }
        // Written even when empty, so that words from an earlier showing do not stay.
        line->text = text.str();
    }
    // The reward must be in the store before Show is called: the difference is taken once, here.
    // Without a store it is 0.
    const int earned = engine().store ? engine().store->GetInt("Money") - startMoney_ : 0;
    if (Text* line = coins.Get()) {
        if (earned > 0) {
            line->text.clear();  // the count starts at the first step, never at +0$
            StartRoutine(CountUp(earned));
        } else {
            // Nothing to count: a win without a wasted piece says so, a loss keeps quiet.
            line->text = won ? "Perfect build: nothing wasted" : "";
            if (won) {
                // With 0 there are no steps: the routine waits out countDelay and plays only the
                // chime.
                StartRoutine(CountUp(0));
            }
        }
    }
}

std::string FinishReport::WhyLost() const {
    const LevelManager* levels = scene().TheOne<LevelManager>();
    if (!levels) {
        return {};
    }
    HouseTally own;
    HouseTally best;
    std::string winner = "Rival";
    for (const Ref<SceneObject>& entry : levels->gateList) {
        const SceneObject* object = entry.Get();
        const GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
        if (!gate) {
            continue;
        }
        // Rivals are compared by share placed, cross-multiplied to stay in whole numbers: 9/10
        // beats 11/15 because 9 * 15 = 135 is more than 11 * 10 = 110. Equal shares keep the gate
        // listed first.
        const HouseTally count = HouseTally::Of(*gate);
        if (gate->_playerDisplay) {
            own.placed += count.placed;
            own.total += count.total;
        } else if (count.total > 0 &&
                   count.placed * std::max(best.total, 1) > best.placed * count.total) {
            best = count;
            const Deliverer* rival = gate->_enemyDisplay.Get();
            winner =
                rival && !rival->sceneObject().name.empty() ? rival->sceneObject().name : "Rival";
        }
    }
    std::ostringstream text;
    // Waste that alone cost the house: say so, else how far behind it was.
    if (wasted_ > 0 && wasted_ >= own.total - own.placed) {
        // At 11 of 19 the house lacks 8: with 8 or more wasted this line is told, with 7 the
        // winner's is.
        text << wasted_ << (wasted_ == 1 ? " piece wasted" : " pieces wasted");
    } else {
        text << winner << " finished with you at " << own.placed << "/" << own.total;
    }
    return text.str();
}

void FinishReport::Play(const AssetRef<SoundClip>& clip) {
    // Speaker and clip are both optional; without either the count runs silently.
    if (SoundPlayer* speaker = source.Get(); speaker && clip) {
        speaker->PlayOverlapping(clip);
    }
}

Routine FinishReport::CountUp(int earned) {
    // Held as a Ref because the text may be gone by the time a wait ends; it is tested again after
    // each one.
    Ref<Text> line = coins;
    // Until the panel has faded in far enough to be read.
    co_await WaitSeconds{countDelay};
    // A step for each ten coins, the usual reward, but never more than a
    // dozen ticks: a big sum counts in bigger steps.
    const int steps = earned > 0 ? std::clamp(earned / 10, 1, kMostTicks) : 0;
    // 55 earned takes 5 steps of 11, 7 earned takes a single step, and 500 is held to 12.
    for (int step = 1; step <= steps; ++step) {
        if (!line) {
            co_return;
        }
        std::ostringstream text;
        // Multiplied before dividing, so the last step shows exactly the sum earned. For 500 in 12
        // steps the first shows 42, the second 83.
        text << "+" << static_cast<int>(std::lround(static_cast<double>(earned) * step / steps))
             << "$ earned";
        line->text = text.str();
        SceneObject& object = line->sceneObject();
        object.transform.SetLocalScale(glm::vec3(kTickPulse));
        engine().tweens.LocalScale(object, glm::vec3(1.0f), kTickPulseSeconds);
        Play(tickSound);
        // No wait after the last step, so the chime sounds together with the final tick.
        if (step < steps) {
            co_await WaitSeconds{countSeconds / steps};
        }
    }
    if (line) {
        Play(chimeSound);
    }
}

}  // namespace stackyard
