/*
 * Turns a release over the button, or a direct Click call, into one run of the authored bindings,
 * then the code listeners, then a report to the UiSystem if the engine has one. While the button
 * receives no calls or isn't interactable, Click runs nothing and returns false.
 */
#include "platform/ui/Button.h"

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids count up from 1 and aren't handed out again, even after RemoveAllListeners, so a stale
    // id can't remove a later listener.
    return nextListener_++;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

bool Button::Click() {
    if (!receivesCalls() || !IsInteractable()) {
        return false;
    }
    // Counted before the actions run, so an action that reads clickCount() finds this click
    // included.
    ++clickCount_;
    // Copies: an action may rebind or remove listeners of this very button.
    const std::vector<ActionBinding> bindings = onPress;
    for (const ActionBinding& binding : bindings) {
        binding.Invoke();
    }
    // Copied only after the bindings ran: a listener added by a binding is called in this click,
    // one added by a listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        listener();
    }
    if (auto* ui = engine().FindSystem<UiSystem>()) {
        ui->TellClicked(*this);
    }
    return true;
}

void Button::PointerReleased(glm::vec2, bool inside) {
    if (inside) {
        Click();
    }
}

void Button::CheckAuthored(AuthoredCheck& check) const {
    for (size_t i = 0; i < onPress.size(); ++i) {
        const ActionBinding& binding = onPress[i];
        const std::string where = "onPress[" + std::to_string(i) + "]";
        const Component* target = binding.target.Get();
        if (!target) {
            check.Error(where + ".target: no component to call");
        } else if (!target->type().FindOperation(binding.operation)) {
            check.Error(where + ".operation: " + std::string(target->type().name) +
                        " has no operation \"" + binding.operation + "\"");
        }
    }
}

}  // namespace stackyard
