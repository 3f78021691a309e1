#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Color.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

enum class LightKind { Directional, Point };

// A light at its object's transform. A directional light shines along the
// object's forward axis; a point light from its position out to `range`.
// `shadowMap` lets a directional light cast real shadows (a depth pass of
// everything opaque that casts one); it costs a second pass over the scene.
class Light : public Component {
    STACKYARD_COMPONENT(Light)
public:
    std::string kind = "Directional";  // "Directional" or "Point"
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    bool shadowMap = false;

    // Unknown names (reported by CheckAuthored) light as directional.
    LightKind lightKind() const;

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<Light>& d) {
        d.Field("kind", &Light::kind)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range)
            .Field("shadowMap", &Light::shadowMap);
    }
};

}  // namespace stackyard
