#pragma once

#include <functional>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Pressable.h"

namespace stackyard {

// Clicked when a press that went down on it comes up over it. A click runs the
// authored `onPress` bindings in order, then the code listeners, in the order
// they were added.
class Button final : public Pressable {
    STACKYARD_COMPONENT(Button)
public:
    std::vector<ActionBinding> onPress;

    using ListenerId = int;
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }

    // Runs the click if the button is interactable and active; false otherwise.
    bool Click();
    int clickCount() const { return clickCount_; }

    void PointerReleased(glm::vec2 position, bool inside) override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<Button>& d) {
        DescribePressable(d);
        d.Field("onPress", &Button::onPress).Operation("Click", &Button::ClickOperation);
    }

private:
    void ClickOperation() { Click(); }
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextListener_ = 1;
    int clickCount_ = 0;
};

}  // namespace stackyard
