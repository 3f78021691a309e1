#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

// The screen's own panels that world labels must not be drawn over: `panels`
// cover their rectangles (the HUD strip's badges, the tutorial card, a hint,
// the menu's buttons), `fullScreen` ones the whole screen (the finish panel),
// and so does the showcase of the house that decided the level.
// A panel counts while it is shown: active in the tree and not faded out.
// World labels ask through HidesUnderPanels; there is one per scene.
class ScreenPanels : public Component {
    STACKYARD_COMPONENT(ScreenPanels)
public:
    std::vector<Ref<UiBox>> panels;
    std::vector<Ref<SceneObject>> fullScreen;

    // Whether a shown panel lies over any part of `area` (screen pixels).
    bool Covers(const UiRect& area) const;
    // Where world points show on the screen this frame: pixels (origin
    // bottom-left) are (clip.xy / clip.w * 0.5 + 0.5) * screenSize() of
    // clip = viewProjection() * point, in front of the camera while clip.w > 0.
    // Nothing without a camera.
    const glm::mat4* viewProjection() const;
    glm::vec2 screenSize() const { return screen_; }
    // A panel is on screen: active in the tree, every fade group above it
    // (and its own) above zero.
    static bool Shown(const SceneObject& panel);
    // The fade groups that decide whether `panel` shows, nearest first.
    static std::vector<Ref<FadeGroup>> GroupsOver(const SceneObject& panel);

    void OnCreate() override;

    static void Describe(Describer<ScreenPanels>& d) {
        d.Field("panels", &ScreenPanels::panels).Field("fullScreen", &ScreenPanels::fullScreen);
    }

private:
    // What every label asks about is gathered once a frame.
    void Refresh() const;
    mutable long long refreshedFrame_ = -1;
    // The fade groups at and above each panel, found once.
    mutable std::vector<std::vector<Ref<FadeGroup>>> groups_;
    mutable size_t groupsFor_ = 0;
    mutable bool fullScreenUp_ = false;
    mutable std::vector<UiRect> shownRects_;
    mutable bool hasCamera_ = false;
    mutable glm::mat4 viewProjection_{1.0f};
    mutable glm::vec2 screen_{1.0f};
};

}  // namespace stackyard
