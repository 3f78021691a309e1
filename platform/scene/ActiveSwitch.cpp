#include "platform/scene/ActiveSwitch.h"

namespace stackyard {

GameObject& ActiveSwitch::Target() const {
    GameObject* chosen = target.Get();
    return chosen ? *chosen : gameObject();
}

void ActiveSwitch::Toggle() {
    GameObject& object = Target();
    object.SetActive(!object.activeSelf());
}

}  // namespace stackyard
