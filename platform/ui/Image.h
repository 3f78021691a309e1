#pragma once

#include "platform/scene/ComponentType.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace stackyard {

// A rectangle filled with a sprite (or plain colour without one), tinted by
// `color`. A panel is an object with an Image. With `filled`, only the left
// `fillFraction` (0..1, clamped when drawn) of the width shows: a progress bar.
class Image final : public Graphic {
    STACKYARD_COMPONENT(Image)
public:
    AssetRef<Sprite> sprite;
    bool filled = false;
    float fillFraction = 1.0f;

    float fill() const override;

    static void Describe(Describer<Image>& d) {
        DescribeGraphic(d);
        d.Field("sprite", &Image::sprite)
            .Field("filled", &Image::filled)
            .Field("fillFraction", &Image::fillFraction);
    }
};

}  // namespace stackyard
