// Placeholder bodies so the public headers link; replaced by the real ones.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace stackyard {
// Only the field is stored; no transform is written here.
void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    anchoredPosition = p;
}
void RectTransform::Stretch() {}
void RectTransform::OnCreate() {}
void RectTransform::RefreshParts() {}
void UiComponent::OnCreate() {}
void UiComponent::OnDestroy() {}
void UiComponent::MarkPartsDirty() {}
// The group keeps its alpha, and the caller gets a default-made handle.
TweenHandle TweenAlpha(TweenSystem&, CanvasGroup&, float, float) {
    return {};
}
TextAlignment Text::textAlignment() const {
    return TextAlignment::Center;
}
// The result is empty for every name, so callers must handle nullopt.
std::optional<TextAlignment> Text::ParseAlignment(std::string_view) {
    return std::nullopt;
}
void Text::CheckAuthored(AuthoredCheck&) const {}
std::vector<RichText::Run> RichText::Runs() const {
    return {};
}
std::string RichText::PlainText() const {
    return text;
}
TextAlignment RichText::textAlignment() const {
    return TextAlignment::Center;
}
void RichText::CheckAuthored(AuthoredCheck&) const {}
// The answer is this widget's own flag alone; no group above it is asked.
bool Selectable::IsInteractable() const {
    return interactable;
}
// The listener is stored under the current id, and the post-increment returns that same id before
// moving on. If nextListener_ is 1, two calls return 1 and then 2, so each listener has its own
// id.
Button::ListenerId Button::AddListener(std::function<void()> l) {
    listeners_.emplace_back(nextListener_, std::move(l));
    return nextListener_++;
}
void Button::RemoveListener(ListenerId) {}
bool Button::Click() {
    return false;
}
void Button::PointerReleased(glm::vec2, bool) {}
// The value is kept exactly as passed, so reading it back gives the same number.
void Slider::SetValue(float v) {
    value = v;
}
float Slider::normalizedValue() const {
    return 0;
}
void Slider::PointerPressed(glm::vec2) {}
void Slider::PointerDragged(glm::vec2) {}
void Slider::SetFromPointer(glm::vec2) {}
void Dropdown::SetValue(int v) {
    value = v;
}
std::string Dropdown::selectedText() const {
    return {};
}
void Dropdown::PointerReleased(glm::vec2, bool) {}
// Taken by value and moved, so a temporary string is handed over without a copy.
void InputField::SetText(std::string t) {
    text = std::move(t);
}
void InputField::Append(const std::string&) {}
void InputField::Backspace() {}
void InputField::PointerReleased(glm::vec2, bool) {}
void UiSystem::AfterRoutines(double) {}
void UiSystem::Layout() {}
// Null for every position, which callers must read as no widget hit.
Selectable* UiSystem::HitTest(glm::vec2) const {
    return nullptr;
}
const RectTransform* UiSystem::TopmostAt(glm::vec2) const {
    return nullptr;
}
void UiSystem::HandlePointer() {}
// Both registries are left as they were passed in.
void RegisterUiTypes(ComponentRegistry&, AssetRegistry&) {}
}  // namespace stackyard
