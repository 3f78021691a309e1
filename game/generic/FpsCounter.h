#pragma once

#include "platform/scene/ComponentType.h"
#include "platform/ui/Text.h"

namespace stackyard {

// Shows frames per second in a label, averaged over `updateInterval` seconds of
// real time (unscaled, so a paused or slowed game still reads true).
class FpsCounter : public Component {
    STACKYARD_COMPONENT(FpsCounter)
public:
    float fps() const { return fps_; }

    void OnCreate() override;
    void OnFrame() override;

    static void Describe(Describer<FpsCounter>& d) {
        d.Field("label", &FpsCounter::label).Field("updateInterval", &FpsCounter::updateInterval);
    }

private:
    // Bound in the description; nothing outside reads them.
    Ref<Text> label;  // this object's own Text when left empty
    float updateInterval = 0.5f;

    double elapsed_ = 0.0;
    int frames_ = 0;
    float fps_ = 0.0f;
};

}  // namespace stackyard
