#include "game/ui/FinishReport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTitle.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "game/ui/CanvasManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

struct Count {
    int placed = 0;
    int total = 0;
};

// A gate's built (or painted) pieces out of all of them.
Count Tally(const GateDisplay& gate) {
    Count count;
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        ++count.total;
        if (gate.paint) {
            const PropTyper* typing = piece->FindComponent<PropTyper>();
            count.placed += piece->activeFlag() && typing && typing->painted ? 1 : 0;
        } else {
            count.placed += piece->activeFlag() ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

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
            // How close it was: the player's house against the best of the rest.
            Count own, best;
            for (const Ref<SceneObject>& entry : levels->gateList) {
                const SceneObject* object = entry.Get();
                const GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
                if (!gate) {
                    continue;
                }
                const Count count = Tally(*gate);
                if (gate->_playerDisplay) {
                    own.placed += count.placed;
                    own.total += count.total;
                } else if (count.total > 0 &&
                           count.placed * std::max(best.total, 1) >= best.placed * count.total) {
                    best = count;
                }
            }
            text << "Your house " << own.placed << "/" << own.total << ", winner " << best.placed
                 << "/" << best.total;
        }
        line->text = text.str();
    }
    const int earned = engine().store ? engine().store->GetInt("Money") - startMoney_ : 0;
    if (coins) {
        StartRoutine(CountUp(std::max(earned, 0)));
    }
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
