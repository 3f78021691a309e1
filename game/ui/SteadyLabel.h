#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

class Camera;
class Engine;
class HouseLabels;
class Scene;

// How world points meet the screen this frame: the primary camera and the
// screen's size in pixels (origin bottom-left).
struct LabelView {
    const Camera* camera = nullptr;
    glm::vec2 screen{1.0f};

    // Nothing without a camera or a screen.
    static std::optional<LabelView> Of(const Scene& scene, const Engine& engine);
    // Pixels and the depth along the view (negative behind the camera).
    glm::vec3 Seen(const glm::vec3& world) const;
    // The world point seen at `pixels`, `depth` metres ahead.
    glm::vec3 WorldAt(glm::vec2 pixels, float depth) const;
    // Screen pixels a metre spans `depth` metres ahead.
    float PixelsPerMetre(float depth) const;
    // The HUD's own scale: its 540 x 960 layout fitted whole in the screen.
    float UiScale() const;
    // The screen rectangle round the world box `low`..`high`; nothing when
    // any corner lies behind the near plane.
    std::optional<UiRect> RectAround(const glm::vec3& low, const glm::vec3& high) const;
};

// A world label (a world canvas) that reads the same on every screen and at
// every distance: its text stays `pixels` tall as on a 540 x 960 screen,
// scaled with the screen as the HUD is, and it faces the camera. Alone it
// stands where it was authored (its place under its parent); with
// `keepOnScreen` it slides in from the screen's sides and top so no word is
// cut. A HouseLabels may place it instead.
class SteadyLabel : public Component {
    STACKYARD_COMPONENT(SteadyLabel)
public:
    float pixels = 20.0f;
    bool keepOnScreen = false;
    float margin = 8.0f;  // kept from the screen's sides, in 540 x 960 pixels

    // The label's rectangle on this screen, in pixels.
    glm::vec2 SizeOnScreen(const LabelView& view) const;
    // Centres the label at `at` (pixels), `depth` metres ahead, sized and
    // facing the camera.
    void PlaceAt(const LabelView& view, glm::vec2 at, float depth);
    // `at` moved so the label's rectangle lies inside the screen.
    glm::vec2 KeptOnScreen(const LabelView& view, glm::vec2 at) const;
    // A house's column places it from now on.
    void PlacedBy(HouseLabels* column);
    // The column placing it; nullptr while it stands alone.
    const HouseLabels* column() const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<SteadyLabel>& d) {
        d.Field("pixels", &SteadyLabel::pixels)
            .Field("keepOnScreen", &SteadyLabel::keepOnScreen)
            .Field("margin", &SteadyLabel::margin);
    }

private:
    float FontSize() const;
    glm::vec3 home_{0.0f};  // where it was authored, under its parent
    bool placedByOther_ = false;
    Ref<Component> column_;
};

}  // namespace stackyard
