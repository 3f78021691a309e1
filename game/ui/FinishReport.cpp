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

void FinishReport::OnCreate() {
    GameEvents::Of(engine()).Listen(*this);
}

void FinishReport::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::LevelSpawned) {
        wasted_ = 0;
    } else if (event.kind == GameEvent::Kind::Misfit && event.byPlayer) {
        wasted_ += event.carried;
    }
}

void FinishReport::CheckAuthored(AuthoredCheck& check) const {
    if (!(countSeconds >= 0.0f)) {
        check.Error("countSeconds must not be negative");
    }
}

void FinishReport::OnFrame() {
    // Before the start (shop purchases included), not on the finish panel.
    const GameManager* game = scene().TheOne<GameManager>();
    const CanvasManager* canvas = scene().TheOne<CanvasManager>();
    const bool finishShown = canvas && canvas->finishRect && canvas->finishRect->activeInTree();
    if (game && !game->isGameRunning && !finishShown && engine().store) {
        startMoney_ = engine().store->GetInt("Money");
    }
}

void FinishReport::Show(bool won) {
    const LevelManager* levels = scene().TheOne<LevelManager>();
    const int level = levels ? levels->level : 0;
    if (Text* line = levelName.Get(); line && levels && !levels->levelList.empty()) {
        line->text = TitleOfLevel(levels->levelList.front().Get());
    }
    if (Text* line = headline.Get()) {
        std::ostringstream text;
        if (won) {
            text << "Level " << level + 1 << " complete";
        } else {
            text << "Level failed";
        }
        line->text = text.str();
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
        line->text = text.str();
    }
    const int earned = engine().store ? engine().store->GetInt("Money") - startMoney_ : 0;
    if (coins) {
        StartRoutine(CountUp(std::max(earned, 0)));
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
        text << wasted_ << (wasted_ == 1 ? " piece wasted" : " pieces wasted");
    } else {
        text << winner << " finished with you at " << own.placed << "/" << own.total;
    }
    return text.str();
}

Routine FinishReport::CountUp(int earned) {
    Ref<Text> line = coins;
    const double start = engine().time.time;
    for (;;) {
        if (!line) {
            co_return;
        }
        const double share =
            countSeconds > 0.0f ? std::min(1.0, (engine().time.time - start) / countSeconds) : 1.0;
        std::ostringstream text;
        text << "+" << static_cast<int>(std::lround(share * earned)) << "$ earned";
        line->text = text.str();
        if (share >= 1.0) {
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace stackyard
