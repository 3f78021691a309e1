#include "game/ui/HidesUnderPanels.h"

#include <algorithm>
#include <limits>

#include "game/ui/ScreenPanels.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

void HidesUnderPanels::CheckAuthored(AuthoredCheck& check) const {
    const Canvas* canvas = sceneObject().FindComponent<Canvas>();
    if (!canvas || !canvas->worldSpace) {
        check.Error("HidesUnderPanels belongs on a world canvas");
    }
    if (!sceneObject().FindComponent<FadeGroup>()) {
        check.Error("HidesUnderPanels needs a FadeGroup beside it to fade through");
    }
    if (!(fadeSeconds >= 0.0f)) {
        check.Error("fadeSeconds must not be negative");
    }
}

void HidesUnderPanels::OnFrame() {
    FadeGroup* group = FindComponent<FadeGroup>();
    const UiBox* box = FindComponent<UiBox>();
    const ScreenPanels* screen = scene().TheOne<ScreenPanels>();
    if (!group || !box || !screen) {
        return;
    }
    // The label's rectangle as the screen shows it.
    const glm::mat4 toWorld = transform().localToWorld();
    const UiRect local = box->localRect();
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    bool inFront = true;
    for (const glm::vec2 corner : {local.min, local.max(), glm::vec2(local.min.x, local.max().y),
                                   glm::vec2(local.max().x, local.min.y)}) {
        glm::vec2 seen;
        inFront =
            inFront && screen->ToScreen(glm::vec3(toWorld * glm::vec4(corner, 0.0f, 1.0f)), seen);
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    covered_ = inFront && screen->Covers(UiRect{low, high - low});
    const float wanted = covered_ ? 0.0f : 1.0f;
    if (group->alpha == wanted) {
        return;
    }
    const float step =
        fadeSeconds > 0.0f ? static_cast<float>(engine().time.frameTime) / fadeSeconds : 1.0f;
    group->alpha = wanted > group->alpha ? std::min(wanted, group->alpha + step)
                                         : std::max(wanted, group->alpha - step);
}

}  // namespace stackyard
