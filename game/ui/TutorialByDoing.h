#pragma once

#include <vector>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Completes the tutorial's shown step when the player does what it asks,
// instead of an OK button: `stepDoneBy` gives, for each step, what finishes
// it: 0 the first pick-up, 1 the first piece built, 2 the step read for
// `readSeconds`. The step's panel then hides, the tutorial moves on
// (TutorialManager::ComplateTutorialAction) and the next step shows at once.
class TutorialByDoing : public Component {
    STACKYARD_COMPONENT(TutorialByDoing)
public:
    enum Deed { kPickUp = 0, kBuild = 1, kRead = 2 };

    std::vector<int> stepDoneBy;
    float readSeconds = 4.0f;

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<TutorialByDoing>& d) {
        d.Field("stepDoneBy", &TutorialByDoing::stepDoneBy)
            .Field("readSeconds", &TutorialByDoing::readSeconds);
    }

private:
    bool Done(int deed) const;
    double shownSince_ = -1.0;
};

}  // namespace stackyard
