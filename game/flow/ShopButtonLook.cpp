/*
 * Derives one of three states from the neighbouring components on each frame and repaints when it
 * differs from the state last shown. Nothing has to notify this component of a purchase or a
 * balance change. The remembered state starts at -1, which matches no real one, so the first frame
 * paints.
 */
#include "game/flow/ShopButtonLook.h"

#include "game/flow/ButtonDisplay.h"
#include "platform/ui/Button.h"

namespace stackyard {

void ShopButtonLook::Describe(Describer<ShopButtonLook>& d) {
    d.Field("body", &ShopButtonLook::body)
        .Field("priceTag", &ShopButtonLook::priceTag)
        .Field("ownedTag", &ShopButtonLook::ownedTag)
        .Field("buyColor", &ShopButtonLook::buyColor)
        .Field("tooDearColor", &ShopButtonLook::tooDearColor)
        .Field("ownedColor", &ShopButtonLook::ownedColor)
        .Field("priceColor", &ShopButtonLook::priceColor)
        .Field("dimPriceColor", &ShopButtonLook::dimPriceColor);
}

ShopButtonLook::State ShopButtonLook::state() const {
    const ButtonDisplay* shop = FindComponent<ButtonDisplay>();
    // Ownership is tested before the interactable flag, so a bought button that is also disabled
    // shows as owned, not as too dear.
    if (shop && shop->used) {
        return State::Owned;
    }
    const Button* button = FindComponent<Button>();
    return !button || button->interactable ? State::ToBuy : State::TooDear;
}

void ShopButtonLook::OnFrame() {
    const State now = state();
    if (static_cast<int>(now) == shown_) {
        return;
    }
    // Colours changed after this point show at the next change of state.
    shown_ = static_cast<int>(now);
    if (Image* image = body.Get()) {
        image->color = now == State::Owned     ? ownedColor
                       : now == State::TooDear ? tooDearColor
                                               : buyColor;
    }
    if (SceneObject* tag = priceTag.Get()) {
        tag->SetActiveFlag(now != State::Owned);
    }
    if (SceneObject* tag = ownedTag.Get()) {
        tag->SetActiveFlag(now == State::Owned);
    }
    if (const ButtonDisplay* shop = FindComponent<ButtonDisplay>()) {
        if (Text* price = shop->myPriceText.Get()) {
            price->color = now == State::TooDear ? dimPriceColor : priceColor;
        }
    }
}

}  // namespace stackyard
