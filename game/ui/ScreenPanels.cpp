#include "game/ui/ScreenPanels.h"

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard {

namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace

void ScreenPanels::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    }
}

bool ScreenPanels::Shown(const SceneObject& panel) {
    if (!panel.activeInTree()) {
        return false;
    }
    for (const SceneObject* node = &panel; node; node = node->parent()) {
        const FadeGroup* group = node->FindComponent<FadeGroup>();
        if (group && group->enabled() && !(group->alpha > 0.0f)) {
            return false;
        }
        if (group && group->enabled() && group->standsAlone) {
            break;
        }
    }
    return true;
}

void ScreenPanels::Refresh() const {
    const long long frame = static_cast<long long>(engine().time.frameNumber);
    if (frame == refreshedFrame_) {
        return;
    }
    refreshedFrame_ = frame;
    fullScreenUp_ = false;
    for (const Ref<SceneObject>& entry : fullScreen) {
        if (const SceneObject* panel = entry.Get(); panel && Shown(*panel)) {
            fullScreenUp_ = true;
        }
    }
    shownRects_.clear();
    for (const Ref<UiBox>& entry : panels) {
        const UiBox* panel = entry.Get();
        if (panel && panel->laidOut() && Shown(panel->sceneObject())) {
            shownRects_.push_back(panel->screenRect());
        }
    }
    const Camera* camera = Camera::Primary(scene());
    hasCamera_ = camera != nullptr;
    screen_ = engine().input.ScreenSize();
    if (camera) {
        viewProjection_ = camera->ProjectionMatrix(screen_.x / screen_.y) * camera->ViewMatrix();
    }
}

bool ScreenPanels::Covers(const UiRect& area) const {
    Refresh();
    if (fullScreenUp_) {
        return true;
    }
    for (const UiRect& panel : shownRects_) {
        if (Overlap(panel, area)) {
            return true;
        }
    }
    return false;
}

bool ScreenPanels::ToScreen(glm::vec3 world, glm::vec2& seen) const {
    Refresh();
    if (!hasCamera_) {
        return false;
    }
    const glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    if (!(clip.w > 0.0f)) {
        return false;
    }
    seen = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen_;
    return true;
}

}  // namespace stackyard
