/*
 * Fades a world label out while something with precedence covers its place on the screen. Every
 * third frame OnFrame projects the label's rectangle to pixels and asks the ScreenPanels, then the
 * house columns through GivesWay, whether it is covered. The answer stays in covered_, and Fade
 * moves the group's alpha toward it on the frames between as well.
 */
#include "game/ui/HidesUnderPanels.h"

#include <algorithm>
#include <limits>

#include "game/ui/HouseLabels.h"
#include "game/ui/ScreenPanels.h"
#include "game/ui/SteadyLabel.h"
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
    if (!group_ || !box_) {
        group_ = FindComponent<FadeGroup>();
        box_ = FindComponent<UiBox>();
    }
    FadeGroup* group = group_.Get();
    const UiBox* box = box_.Get();
    if (!group || !box) {
        return;
    }
    // Looked at every few frames (the fade hides the wait); faded every frame.
    if (framesToLook_ > 0) {
        --framesToLook_;
        Fade(*group);
        return;
    }
    // Set before the returns below, so a missing screen or view is also tried again only every
    // third frame.
    framesToLook_ = kFramesBetweenLooks;
    const ScreenPanels* screen = scene().TheOne<ScreenPanels>();
    if (!screen) {
        return;
    }
    const glm::mat4* viewProjection = screen->viewProjection();
    if (!viewProjection) {
        return;
    }
    // The label's rectangle as the screen shows it.
    const glm::mat4 toClip = *viewProjection * transform().localToWorld();
    const UiRect local = box->localRect();
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    bool inFront = true;
    // All four corners are projected, since on a turned label any of them can be the outermost on
    // the screen.
    for (const glm::vec2 corner : {local.min, local.max(), glm::vec2(local.min.x, local.max().y),
                                   glm::vec2(local.max().x, local.min.y)}) {
        const glm::vec4 clip = toClip * glm::vec4(corner, 0.0f, 1.0f);
        // At or behind the camera w is not positive and the division gives no usable place, so one
        // such corner makes the label count as uncovered.
        inFront = inFront && clip.w > 0.0f;
        const glm::vec2 seen = glm::vec2(clip) / clip.w;  // the screen's -1..1 is enough here
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    const glm::vec2 pixels = screen->screenSize();
    // From -1..1 to pixels: 0.5 on a screen 1080 wide becomes 810.
    low = (low * 0.5f + 0.5f) * pixels;
    high = (high * 0.5f + 0.5f) * pixels;
    const UiRect seen{low, high - low};
    covered_ = inFront && (screen->Covers(seen) || GivesWay(seen));
    Fade(*group);
}

bool HidesUnderPanels::GivesWay(const UiRect& seen) {
    const SteadyLabel* steady = FindComponent<SteadyLabel>();
    if (!steady) {
        return false;
    }
    // A flag of its own, because an empty list may also mean that the level has no columns, and
    // that should not start the search again.
    if (!columnsFound_) {
        // The level's houses come with it: found once, at its first look.
        for (HouseLabels* column : scene().FindComponents<HouseLabels>()) {
            columns_.emplace_back(column);
        }
        columnsFound_ = true;
    }
    const HouseLabels* own = steady->column();
    for (const Ref<HouseLabels>& entry : columns_) {
        // The label's own column is asked too; Outranks is handed it and decides.
        if (const HouseLabels* column = entry.Get(); column && column->Outranks(own, seen)) {
            return true;
        }
    }
    return false;
}

void HidesUnderPanels::Fade(FadeGroup& group) const {
    const float wanted = covered_ ? 0.0f : 1.0f;
    // An exact comparison works because min and max below land precisely on the wanted value.
    if (group.alpha == wanted) {
        return;
    }
    const float step =
        fadeSeconds > 0.0f ? static_cast<float>(engine().time.frameTime) / fadeSeconds : 1.0f;
    // At 60 frames a second and a fadeSeconds of 0.15 a step is about 0.11, so a full fade takes
    // some nine frames; a fadeSeconds of 0 does it in one.
    group.alpha = wanted > group.alpha ? std::min(wanted, group.alpha + step)
                                       : std::max(wanted, group.alpha - step);
}

}  // namespace stackyard
