#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

class Camera;

// An arrow at the edge of the screen toward where the player should go next
// while that place is off screen (a quarter of it in view is on screen): its
// own house while it carries anything, else the nearest supply zone of the
// kind the house takes next (what the house's sign asks for). It keeps inside
// the screen, `inset` canvas units from
// each side and `topInset` from the top (clear of the HUD strip), whatever the
// window's shape, and hides while the place is in view, and outside play.
//
// `arrow` is a widget of a screen canvas anchored at the bottom-left of a
// widget that covers the whole screen; its centre is put on the edge.
// `pointer`, a child drawn pointing right when unturned, is turned toward the
// place and tinted: `houseColor` for the house, `kindColors[kind]` for a zone
// (a paint zone in its own colour). `caption` names the place from `houseName`
// and `kindNames`.
class EdgeArrow : public Component {
    STACKYARD_COMPONENT(EdgeArrow)
public:
    Ref<SceneObject> arrow;
    Ref<Image> pointer;
    Ref<Text> caption;
    float inset = 56.0f;
    float topInset = 120.0f;
    float bottomInset = 56.0f;
    float aimHeight = 1.0f;  // the world point aimed at stands this high over the place
    Color houseColor = Color::White();
    std::string houseName = "HOUSE";
    std::vector<std::string> kindNames;
    std::vector<Color> kindColors;

    // Where an arrow toward `target` stands on a `screen` (pixels, origin
    // bottom-left) seen through `camera`, kept inside `inside` (pixels), and
    // its turn in degrees counter-clockwise from pointing right; nothing when
    // the target is in view within `inside`.
    struct Aim {
        glm::vec2 position{0.0f};
        float turn = 0.0f;
    };
    static std::optional<Aim> AimAt(const Camera& camera, glm::vec3 target, glm::vec2 screen,
                                    const UiRect& inside);

    // Whether a house or a zone standing in `place` (screen pixels) is in
    // view enough to need no arrow: a quarter of it on `screen` is; an arrow
    // over the rest would cover it.
    static bool PlaceInView(const UiRect& place, glm::vec2 screen);

    // Where the player should go now and what it is; nothing outside play.
    struct Goal {
        glm::vec3 position{0.0f};
        // Its extent (a house's pieces, about a zone's pad), to tell when it is in view.
        glm::vec3 low{0.0f}, high{0.0f};
        bool house = false;
        int kind = 0;    // material kind of the zone
        int colour = 0;  // and its colour, for a paint zone
    };
    std::optional<Goal> CurrentGoal() const;

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<EdgeArrow>& d) {
        d.Field("arrow", &EdgeArrow::arrow)
            .Required("the widget put on the screen's edge")
            .Field("pointer", &EdgeArrow::pointer)
            .Field("caption", &EdgeArrow::caption)
            .Field("inset", &EdgeArrow::inset)
            .Field("topInset", &EdgeArrow::topInset)
            .Field("bottomInset", &EdgeArrow::bottomInset)
            .Field("aimHeight", &EdgeArrow::aimHeight)
            .Field("houseColor", &EdgeArrow::houseColor)
            .Field("houseName", &EdgeArrow::houseName)
            .Field("kindNames", &EdgeArrow::kindNames)
            .Field("kindColors", &EdgeArrow::kindColors);
    }

private:
    void Hide();
};

}  // namespace stackyard
