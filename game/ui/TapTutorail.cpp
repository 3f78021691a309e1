/*
 * Moves a pair of hint hands with the pointer. A press swaps to the pressing hand and records the
 * starting point, holding updates the latest point, and a release swaps back. DragOffset turns the
 * two points into a limited offset, which PlaceHands gives to both hands so that they stay
 * together through the swap.
 */
#include "game/ui/TapTutorail.h"

#include <string>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

namespace {
void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* image = object.Get()) {
        image->SetActiveFlag(shown);
    }
}
}  // namespace

void TapTutorail::CheckAuthored(AuthoredCheck& check) const {
    for (auto [field, hand] : {std::pair{"clickHandImage", &clickHandImage},
                               std::pair{"basicHandImage", &basicHandImage}}) {
        if (!*hand) {
            check.Error(std::string(field) + " must name a hand image");
        } else if (!(*hand)->FindComponent<UiBox>()) {
            check.Error(std::string(field) + " needs a UiBox to be moved");
        }
    }
    if (!origin) {
        check.Error("origin must name the hands' resting place");
    }
    // A negative offset would pass the squared comparison in DragOffset and then reverse the
    // direction.
    if (!(offset >= 0.0f)) {
        check.Error("offset " + AuthoredCheck::Number(offset) +
                    " is negative: the hand would move against the drag");
    }
}

glm::vec2 TapTutorail::DragOffset() const {
    glm::vec2 drag = lastMousePos - firstMousePos;
    // Comparing squares avoids a square root, and a zero drag never reaches normalize. With offset
    // 50, a drag of (60, 80) has square 10000 against 2500 and is shortened to (30, 40).
    if (glm::dot(drag, drag) > offset * offset) {
        drag = glm::normalize(drag) * offset;
    }
    return drag;
}

void TapTutorail::PlaceHands(glm::vec2 anchored) const {
    for (const Ref<SceneObject>* hand : {&clickHandImage, &basicHandImage}) {
        if (SceneObject* image = hand->Get()) {
            if (UiBox* rect = image->FindComponent<UiBox>()) {
                rect->SetOffset(anchored);
            }
        }
    }
}

void TapTutorail::OnFrame() {
    const Input& input = engine().input;
    if (input.PointerDown()) {
        Show(basicHandImage, false);
        Show(clickHandImage, true);
        firstMousePos = input.PointerPosition();
    }
    if (input.PointerHeld()) {
        lastMousePos = input.PointerPosition();
        PlaceHands(DragOffset());
    }
    if (input.PointerUp()) {
        Show(basicHandImage, true);
        Show(clickHandImage, false);
        // With alwaysFollow, or without resetMouse, the hands stay where the drag left them.
        if (alwaysFollow || !resetMouse) {
            return;
        }
        if (SceneObject* rest = origin.Get()) {
            // The return to rest copies the origin's position through the transform, while
            // dragging goes through the UiBox offset.
            const glm::vec3 place = rest->transform.position();
            for (const Ref<SceneObject>* hand : {&clickHandImage, &basicHandImage}) {
                if (SceneObject* image = hand->Get()) {
                    image->transform.SetPosition(place);
                }
            }
        }
        return;
    }
    // Between drags both stored points stay unchanged, so this keeps the hands at the last drag's
    // offset.
    if (alwaysFollow) {
        PlaceHands(DragOffset());
    }
}

}  // namespace stackyard
