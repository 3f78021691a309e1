#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"

namespace stackyard {

// A line of text the player types. Layout writes `text` (or `placeholder` when
// empty) into `textComponent`. A click focuses it; the app's text entry then
// calls Append / Backspace while it is focused.
class InputField final : public Pressable {
    STACKYARD_COMPONENT(InputField)
public:
    std::string text;
    std::string placeholder;
    int maxLength = 0;  // 0: no limit (counted in bytes)
    Ref<Text> textComponent;

    void SetText(std::string newText);
    void Append(const std::string& typed);
    void Backspace();
    bool focused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }
    void AddListener(std::function<void(const std::string&)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void PointerReleased(glm::vec2 position, bool inside) override;

    void BeforeLayout() override;

    static void Describe(Describer<InputField>& d) {
        DescribePressable(d);
        d.Field("text", &InputField::text)
            .Field("placeholder", &InputField::placeholder)
            .Field("maxLength", &InputField::maxLength)
            .Field("textComponent", &InputField::textComponent);
    }

private:
    bool focused_ = false;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace stackyard
