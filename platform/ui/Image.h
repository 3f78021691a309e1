#pragma once

#include "platform/scene/ComponentType.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace stackyard {

// A rectangle filled with a sprite (or plain colour without one), tinted by
// `color`. A panel is an object with an Image. With `filled`, only the left
// `fillFraction` (0..1, clamped when drawn) of the width shows: a progress bar.
// A plain-colour image may have rounded corners (`cornerRadius`, canvas units)
// and stand `depth` units proud of the screen: a darker edge under it, as a
// button has, which a press pushes it down into. Both 0: a flat rectangle.
class Image final : public Graphic {
    STACKYARD_COMPONENT(Image)
public:
    AssetRef<Sprite> sprite;
    bool filled = false;
    float fillFraction = 1.0f;
    float cornerRadius = 0.0f;
    float depth = 0.0f;

    float fill() const override;

    static void Describe(Describer<Image>& d) {
        DescribeGraphic(d);
        d.Field("sprite", &Image::sprite)
            .Field("filled", &Image::filled)
            .Field("fillFraction", &Image::fillFraction)
            .Field("cornerRadius", &Image::cornerRadius)
            .Field("depth", &Image::depth);
    }
};

}  // namespace stackyard
