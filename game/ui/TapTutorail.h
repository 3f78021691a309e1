#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// The hand of the tap-and-drag hint: while the finger is down a pressing hand
// follows it, at most `offset` pixels from its anchor; on release the resting
// hand comes back.
class TapTutorail : public Component {
    STACKYARD_COMPONENT(TapTutorail)
public:
    Ref<SceneObject> clickHandImage;
    Ref<SceneObject> basicHandImage;
    Ref<SceneObject> origin;
    bool alwaysFollow = false;
    bool resetMouse = false;
    float offset = 0.0f;
    glm::vec2 firstMousePos{0.0f};
    glm::vec2 lastMousePos{0.0f};

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<TapTutorail>& d) {
        d.Field("clickHandImage", &TapTutorail::clickHandImage)
            .Field("basicHandImage", &TapTutorail::basicHandImage)
            .Field("origin", &TapTutorail::origin)
            .Field("alwaysFollow", &TapTutorail::alwaysFollow)
            .Field("resetMouse", &TapTutorail::resetMouse)
            .Field("offset", &TapTutorail::offset)
            .Field("firstMousePos", &TapTutorail::firstMousePos)
            .Field("lastMousePos", &TapTutorail::lastMousePos);
    }

private:
    // The drag so far, shortened to `offset`.
    glm::vec2 DragOffset() const;
    void PlaceHands(glm::vec2 anchored) const;
};

}  // namespace stackyard
