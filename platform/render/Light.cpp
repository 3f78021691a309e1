/*
 * Maps a light's authored kind name to its enum and reports unknown names.
 */
#include "platform/render/Light.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

LightKind Light::lightKind() const {
    // Case counts: "point" gives a directional light.
    return kind == "Point" ? LightKind::Point : LightKind::Directional;
}

void Light::CheckAuthored(AuthoredCheck& check) const {
    if (kind != "Directional" && kind != "Point") {
        check.Error("kind: unknown light \"" + kind + "\" (expected Directional or Point)");
    }
}

}  // namespace stackyard
