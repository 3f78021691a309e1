/*
 * Walks the listed shop buttons, skipping empty references; Reopen only clears `used` and leaves
 * calling ResetMe to Refresh.
 */
#include "game/flow/ShopButtons.h"

#include "game/flow/ButtonDisplay.h"

namespace stackyard {

void ShopButtons::Reopen() const {
    for (const Ref<ButtonDisplay>& button : buttons_) {
        if (ButtonDisplay* shop = button.Get()) {
            shop->used = false;
        }
    }
}

void ShopButtons::Refresh() const {
    for (const Ref<ButtonDisplay>& button : buttons_) {
        if (ButtonDisplay* shop = button.Get()) {
            shop->ResetMe();
        }
    }
}

}  // namespace stackyard
