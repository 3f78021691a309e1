/*
 * Loads the saved step number, collects the step panels and opens the one the number points at.
 * Completing a step only advances and saves the number, so a caller hides the old panel and opens
 * the next itself.
 */
#include "game/ui/TutorialManager.h"

#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr const char* kStepKey = "TutorialStep";
}  // namespace

void TutorialManager::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    }
    currentTutorialStep = engine().store->GetInt(kStepKey);
    if (SceneObject* steps = tutorialSteps.Get()) {
        totalTutorialStep = static_cast<int>(steps->children().size());
        FillList(tutorialStepList, *steps);
    }
}

void TutorialManager::OpenTutorialAction() {
    // A step out of range (all done, or a negative value in a damaged store)
    // shows nothing.
    if (currentTutorialStep < 0 ||
        currentTutorialStep >= static_cast<int>(tutorialStepList.size())) {
        return;
    }
    if (SceneObject* step = tutorialStepList[static_cast<size_t>(currentTutorialStep)].Get()) {
        step->SetActiveFlag(true);
    }
}

void TutorialManager::ComplateTutorialAction() {
    // Not capped: after the last of 3 panels the number goes from 2 to 3, which OpenTutorialAction
    // treats as out of range.
    currentTutorialStep += 1;
    engine().store->SetInt(kStepKey, currentTutorialStep);
}

void TutorialManager::FillList(std::vector<Ref<SceneObject>>& list, SceneObject& parent) {
    for (const auto& child : parent.children()) {
        list.emplace_back(*child);
    }
}

}  // namespace stackyard
