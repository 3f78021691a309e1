#pragma once

#include <string>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Text.h"

namespace stackyard {

// Writes the level being played, number and name ("Level 1: First Hut"), into
// its label whenever a new level is spawned. Sits on the menu.
class LevelNameLabel : public Component {
    STACKYARD_COMPONENT(LevelNameLabel)
public:
    Ref<Text> label;

    void OnFrame() override;

    static void Describe(Describer<LevelNameLabel>& d) { d.Field("label", &LevelNameLabel::label); }

private:
    Ref<SceneObject> shownLevel_;
};

}  // namespace stackyard
