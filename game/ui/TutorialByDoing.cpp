/*
 * Each frame this finds the tutorial's current step, checks that its panel can really be seen, and
 * asks Done whether the matching deed has happened. If so, it closes the panel and moves the
 * tutorial on. shownSince_ holds the time the panel came into view, negative while no count runs;
 * it is reset when the game stops or the panel is hidden, so reading time has to be unbroken.
 */
#include "game/ui/TutorialByDoing.h"

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "game/ui/ScreenPanels.h"
#include "game/ui/TutorialManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void TutorialByDoing::CheckAuthored(AuthoredCheck& check) const {
    for (int deed : stepDoneBy) {
        if (deed < kPickUp || deed > kRead) {
            check.Error(
                "stepDoneBy: each step is done by 0 (a pick-up), 1 (a piece built) or "
                "2 (reading it)");
            break;
        }
    }
    if (!(readSeconds >= 0.0f)) {
        check.Error("readSeconds must not be negative");
    }
}

bool TutorialByDoing::Done(int deed) const {
    const LevelManager* levels = scene().TheOne<LevelManager>();
    // Without a level manager or player, the pick-up and build deeds stay undone, while reading
    // can still complete.
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    switch (deed) {
        case kPickUp:
            // Either an occupied carrying slot or a non-empty paint list counts as a pick-up.
            return player && (CarriedStack::OccupiedCount(player->myCollectPos) > 0 ||
                              !player->paintTypeList.empty());
        case kBuild: {
            const GateDisplay* gate = player ? player->myGate.Get() : nullptr;
            if (!gate) {
                return false;
            }
            for (const Ref<SceneObject>& entry : gate->pieceList) {
                const SceneObject* piece = entry.Get();
                const PropTyper* typing = piece ? piece->FindComponent<PropTyper>() : nullptr;
                // One piece is enough. At a paint gate it must be painted; elsewhere it must be
                // active.
                if (piece && (gate->paint ? typing && typing->painted : piece->activeFlag())) {
                    return true;
                }
            }
            return false;
        }
        default:
            // With readSeconds 4 and a panel first seen at 10.0, this turns true at 14.0.
            return shownSince_ >= 0.0 && engine().time.time - shownSince_ >= readSeconds;
    }
}

void TutorialByDoing::OnFrame() {
    TutorialManager* tutorial = scene().TheOne<TutorialManager>();
    const GameManager* game = scene().TheOne<GameManager>();
    if (!tutorial || !game || !game->isGameRunning) {
        shownSince_ = -1.0;
        return;
    }
    const int step = tutorial->currentTutorialStep;
    // The step indexes two separate lists, so it must lie within both; past the end of either,
    // nothing is left to complete here.
    if (step < 0 || step >= static_cast<int>(tutorial->tutorialStepList.size()) ||
        step >= static_cast<int>(stepDoneBy.size())) {
        return;
    }
    SceneObject* panel = tutorial->tutorialStepList[static_cast<size_t>(step)].Get();
    if (!panel || !panel->activeInTree()) {
        shownSince_ = -1.0;
        return;
    }
    // Waiting behind a more important hint, it is not being read.
    if (!ScreenPanels::Shown(*panel)) {
        shownSince_ = -1.0;
        return;
    }
    // Set only on the first visible frame, otherwise the count would start over each frame.
    if (shownSince_ < 0.0) {
        shownSince_ = engine().time.time;
    }
    if (Done(stepDoneBy[static_cast<size_t>(step)])) {
        // The order matters: the panel is hidden while it is still at hand, and the step advances
        // before opening, because opening shows whichever step is current. Clearing the time
        // afterwards gives the next step its own full count.
        panel->SetActiveFlag(false);
        tutorial->ComplateTutorialAction();
        tutorial->OpenTutorialAction();  // the next step follows at once
        shownSince_ = -1.0;
    }
}

}  // namespace stackyard
