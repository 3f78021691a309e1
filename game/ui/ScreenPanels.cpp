/*
 * Answers whether a screen rectangle is covered and supplies the camera matrix, both from a
 * snapshot that Refresh takes at most once per frame number. Covers and viewProjection trigger the
 * refresh themselves; screenSize only returns what the last one stored, so ask one of the others
 * first in a frame. The snapshot members are mutable so that these const queries can fill them.
 */
#include "game/ui/ScreenPanels.h"

#include "game/ui/FinishShowcase.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard {

namespace {

// The comparisons are strict, so rectangles that merely touch do not overlap: x ranges 0 to 10 and
// 10 to 20 give false.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace

void ScreenPanels::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    }
}

std::vector<Ref<FadeGroup>> ScreenPanels::GroupsOver(const SceneObject& panel) {
    std::vector<Ref<FadeGroup>> groups;
    for (const SceneObject* node = &panel; node; node = node->parent()) {
        if (FadeGroup* group = node->FindComponent<FadeGroup>()) {
            groups.emplace_back(group);
            // A group that stands alone ends the climb, so groups further up have no say in
            // whether the panel shows.
            if (group->standsAlone) {
                break;
            }
        }
    }
    return groups;
}

namespace {

bool Unfaded(const std::vector<Ref<FadeGroup>>& groups) {
    for (const Ref<FadeGroup>& entry : groups) {
        const FadeGroup* group = entry.Get();
        // Disabled groups and empty references do not hide a panel, and an empty list counts as
        // unfaded.
        if (group && group->enabled() && !(group->alpha > 0.0f)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ScreenPanels::Shown(const SceneObject& panel) {
    return panel.activeInTree() && Unfaded(GroupsOver(panel));
}

void ScreenPanels::Refresh() const {
    const long long frame = static_cast<long long>(engine().time.frameNumber);
    if (frame == refreshedFrame_) {
        return;
    }
    refreshedFrame_ = frame;
    // The walk up the parents is repeated when the combined number of entries changes; alpha and
    // enabled state are still read afresh at each refresh. An empty entry gets an empty list,
    // which keeps positions in groups_ matching the entries.
    if (groupsFor_ != panels.size() + fullScreen.size() || groups_.empty()) {
        groups_.clear();
        for (const Ref<SceneObject>& entry : fullScreen) {
            groups_.push_back(entry ? GroupsOver(*entry) : std::vector<Ref<FadeGroup>>{});
        }
        for (const Ref<UiBox>& entry : panels) {
            groups_.push_back(entry ? GroupsOver(entry->sceneObject())
                                    : std::vector<Ref<FadeGroup>>{});
        }
        groupsFor_ = groups_.size();
    }
    // While the house that decided the level is on show, nothing covers it.
    const FinishShowcase* showcase = scene().TheOne<FinishShowcase>();
    fullScreenUp_ = showcase && showcase->holding();
    // This index runs through fullScreen and then on through panels, the order in which groups_
    // was filled, so it must advance for skipped entries too.
    size_t at = 0;
    for (const Ref<SceneObject>& entry : fullScreen) {
        const SceneObject* panel = entry.Get();
        if (panel && panel->activeInTree() && Unfaded(groups_[at])) {
            fullScreenUp_ = true;
        }
        ++at;
    }
    shownRects_.clear();
    for (const Ref<UiBox>& entry : panels) {
        const UiBox* panel = entry.Get();
        if (panel && panel->laidOut() && panel->sceneObject().activeInTree() &&
            Unfaded(groups_[at])) {
            shownRects_.push_back(panel->screenRect());
        }
        ++at;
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

const glm::mat4* ScreenPanels::viewProjection() const {
    // The returned pointer refers to a member that a later frame's refresh overwrites.
    Refresh();
    return hasCamera_ ? &viewProjection_ : nullptr;
}

}  // namespace stackyard
