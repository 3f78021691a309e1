#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

// The screen's own panels that world labels must not be drawn over: `panels`
// cover their rectangles (the HUD strip's badges, the tutorial card, a hint,
// the menu's buttons), `fullScreen` ones the whole screen (the finish panel).
// A panel counts while it is shown: active in the tree and not faded out.
// World labels ask through HidesUnderPanels; there is one per scene.
class ScreenPanels : public Component {
    STACKYARD_COMPONENT(ScreenPanels)
public:
    std::vector<Ref<UiBox>> panels;
    std::vector<Ref<SceneObject>> fullScreen;

    // Whether a shown panel lies over any part of `area` (screen pixels).
    bool Covers(const UiRect& area) const;
    // Where a world point shows on the screen (pixels, origin bottom-left),
    // through the scene's camera as it was at the start of this frame's
    // look; false when it lies behind the camera or there is none.
    bool ToScreen(glm::vec3 world, glm::vec2& seen) const;
    // A panel is on screen: active in the tree, every fade group above it
    // (and its own) above zero.
    static bool Shown(const SceneObject& panel);

    void OnCreate() override;

    static void Describe(Describer<ScreenPanels>& d) {
        d.Field("panels", &ScreenPanels::panels).Field("fullScreen", &ScreenPanels::fullScreen);
    }

private:
    // What every label asks about is gathered once a frame.
    void Refresh() const;
    mutable long long refreshedFrame_ = -1;
    mutable bool fullScreenUp_ = false;
    mutable std::vector<UiRect> shownRects_;
    mutable bool hasCamera_ = false;
    mutable glm::mat4 viewProjection_{1.0f};
    mutable glm::vec2 screen_{1.0f};
};

}  // namespace stackyard
