#include "platform/ui/InputField.h"

namespace stackyard {

void InputField::SetText(std::string newText) {
    if (maxLength > 0 && newText.size() > static_cast<size_t>(maxLength)) {
        newText.resize(static_cast<size_t>(maxLength));
    }
    if (newText == text) {
        return;
    }
    text = std::move(newText);
    BeforeLayout();  // the parts show the change at once, not a frame late
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener(text);
    }
}

void InputField::Append(const std::string& typed) {
    if (focused_ && IsInteractable()) {
        SetText(text + typed);
    }
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text.empty()) {
        return;
    }
    // Drop one whole UTF-8 character, not just its last byte.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    SetText(text.substr(0, end));
}

void InputField::PointerReleased(glm::vec2, bool inside) {
    if (inside) {
        focused_ = true;
    }
}

void InputField::BeforeLayout() {
    if (Text* shown = textComponent.Get()) {
        shown->text = text.empty() ? placeholder : text;
    }
}

}  // namespace stackyard
