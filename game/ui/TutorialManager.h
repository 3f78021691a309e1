#pragma once

#include <vector>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// The numbered tutorial step panels and how far the player has come through
// them, kept under "TutorialStep" so progress survives a restart.
class TutorialManager : public Component {
    STACKYARD_COMPONENT(TutorialManager)
public:
    Ref<SceneObject> tutorialSteps;
    std::vector<Ref<SceneObject>> tutorialStepList;
    int totalTutorialStep = 0;
    int currentTutorialStep = 0;

    void OnCreate() override;

    // Shows the current step's panel; nothing once every step is done.
    void OpenTutorialAction();
    // Moves on one step and saves it; the finished panel stays as it is.
    void ComplateTutorialAction();
    // Appends every direct child of `parent`, in child order.
    void FillList(std::vector<Ref<SceneObject>>& list, SceneObject& parent);

    static void Describe(Describer<TutorialManager>& d) {
        d.Field("tutorialSteps", &TutorialManager::tutorialSteps)
            .Field("tutorialStepList", &TutorialManager::tutorialStepList)
            .Field("totalTutorialStep", &TutorialManager::totalTutorialStep)
            .Field("currentTutorialStep", &TutorialManager::currentTutorialStep)
            .Operation("OpenTutorialAction", &TutorialManager::OpenTutorialAction)
            .Operation("ComplateTutorialAction", &TutorialManager::ComplateTutorialAction);
    }
};

}  // namespace stackyard
