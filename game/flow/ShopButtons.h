#pragma once

#include <vector>

#include "platform/scene/Ref.h"

namespace stackyard {

class ButtonDisplay;

// The shop's buttons as the level manager lists them in `buttonList`.
class ShopButtons {
public:
    explicit ShopButtons(const std::vector<Ref<ButtonDisplay>>& buttons) : buttons_(buttons) {}

    // A new level: every button can be bought once more.
    void Reopen() const;
    // Every button shows what it costs against the balance now.
    void Refresh() const;

private:
    const std::vector<Ref<ButtonDisplay>>& buttons_;
};

}  // namespace stackyard
