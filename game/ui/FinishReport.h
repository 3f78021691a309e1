#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Text.h"

namespace stackyard {

// What the finish panel tells: the level's name, "Level N complete" or
// "Level failed", the coins this level earned counted up, and on a win the
// next level's name, on
// a loss how close it was ("Your house 8/12, winner 12/12"). Sits beside the
// CanvasManager (so it sees every frame); the canvas calls Show when it opens
// the finish panel.
class FinishReport : public Component {
    STACKYARD_COMPONENT(FinishReport)
public:
    Ref<Text> headline;
    Ref<Text> coins;
    Ref<Text> detail;
    Ref<Text> levelName;
    float countSeconds = 1.0f;

    void Show(bool won);
    // Keeps the balance as it was when the level started, for the coins earned.
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<FinishReport>& d) {
        d.Field("headline", &FinishReport::headline)
            .Field("coins", &FinishReport::coins)
            .Field("detail", &FinishReport::detail)
            .Field("levelName", &FinishReport::levelName)
            .Field("countSeconds", &FinishReport::countSeconds);
    }

private:
    Routine CountUp(int earned);
    int startMoney_ = 0;
};

}  // namespace stackyard
