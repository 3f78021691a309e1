#pragma once

#include "platform/scene/AssetType.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"

namespace stackyard {

// A named record of a font and a main-menu background picture, authored beside
// the canvas.
class CanvasTemplate : public Asset {
    STACKYARD_ASSET(CanvasTemplate)
public:
    AssetRef<Font> font;
    AssetRef<Sprite> mainManuBackground;

    // The template's own `name` is the asset name every asset carries.
    static void Describe(Describer<CanvasTemplate>& d) {
        d.Field("font", &CanvasTemplate::font)
            .Field("mainManuBackground", &CanvasTemplate::mainManuBackground);
    }
};

}  // namespace stackyard
