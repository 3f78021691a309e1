#pragma once

#include "platform/scene/Color.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"

namespace stackyard {

// How a shop button looks in each of its three states, so a player tells them
// apart at a glance: one to buy (its own colour, the price in gold), one that
// costs more than the balance (grey, the price dimmed) and one bought this
// level (green, "OWNED" in place of the price). Sits beside the button's
// ButtonDisplay and follows its `used` flag and the button's interactable
// flag; the button's own disabled tint should be white so these colours show
// as they are.
class ShopButtonLook : public Component {
    STACKYARD_COMPONENT(ShopButtonLook)
public:
    enum class State { ToBuy, TooDear, Owned };

    void OnFrame() override;
    State state() const;

    static void Describe(Describer<ShopButtonLook>& d);

private:
    // Described (saved with the scene) but read only here.
    Ref<Image> body;
    Ref<SceneObject> priceTag;  // hidden once owned
    Ref<SceneObject> ownedTag;  // shown once owned
    Color buyColor = Color::White();
    Color tooDearColor{0.36f, 0.39f, 0.44f, 1.0f};
    Color ownedColor{0.16f, 0.52f, 0.32f, 1.0f};
    Color priceColor{1.0f, 0.88f, 0.54f, 1.0f};
    Color dimPriceColor{0.75f, 0.77f, 0.8f, 1.0f};

    int shown_ = -1;
};

}  // namespace stackyard
