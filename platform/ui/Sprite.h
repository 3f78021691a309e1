#pragma once

#include <string>

#include "platform/content/ContentPath.h"
#include "platform/scene/AssetType.h"

namespace stackyard {

// A picture for images: an image file, drawn whole.
class Sprite : public Asset {
    STACKYARD_ASSET(Sprite)
public:
    ContentPath image;  // the image file (PNG), a checked path inside the content tree

    static void Describe(Describer<Sprite>& d) { d.Field("image", &Sprite::image); }
};

}  // namespace stackyard
