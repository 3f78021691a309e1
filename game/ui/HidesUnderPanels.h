#pragma once

#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

class HouseLabels;

// A label standing in the world (a world canvas) fades out, over
// `fadeSeconds`, while one of the scene's ScreenPanels lies over it on the
// screen or a full-screen panel is up, and back in once it is clear; so a
// house's counter never shows through the HUD strip, the tutorial card or the
// finish panel. A label that gives way to a house's column of labels (see
// HouseLabels) fades the same way where that column stands. It fades through
// the FadeGroup beside it, and looks where it stands every third frame.
class HidesUnderPanels : public Component {
    STACKYARD_COMPONENT(HidesUnderPanels)
public:
    float fadeSeconds = 0.15f;

    // Under a panel now, by the last frame's look.
    bool covered() const { return covered_; }

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<HidesUnderPanels>& d) {
        d.Field("fadeSeconds", &HidesUnderPanels::fadeSeconds);
    }

private:
    static constexpr int kFramesBetweenLooks = 2;
    void Fade(FadeGroup& group) const;
    bool GivesWay(const UiRect& seen);
    bool covered_ = false;
    int framesToLook_ = 0;
    Ref<FadeGroup> group_;  // found once
    Ref<UiBox> box_;
    std::vector<Ref<HouseLabels>> columns_;
    bool columnsFound_ = false;
};

}  // namespace stackyard
