#pragma once

#include "platform/scene/ComponentType.h"
#include "platform/ui/Text.h"

namespace stackyard {

class PlayerDisplay;

// A shop button selling one boost for the current level.
class ButtonDisplay : public Component {
    STACKYARD_COMPONENT(ButtonDisplay)
public:
    bool collectBoost = false;
    int myPrice = 0;
    Ref<Text> myPriceText;
    bool used = false;

    void ResetMe();
    void ButtonAction();

    static void Describe(Describer<ButtonDisplay>& d);

private:
    // Described (saved with the scene) but read only here.
    Ref<PlayerDisplay> _player;
};

}  // namespace stackyard
