#pragma once

#include <string>

#include "platform/scene/AssetType.h"

namespace stackyard {

// A picture for images: an image file, drawn whole.
class Sprite : public Asset {
    STACKYARD_ASSET(Sprite)
public:
    std::string image;  // image file path (PNG)

    static void Describe(Describer<Sprite>& d) { d.Field("image", &Sprite::image); }
};

}  // namespace stackyard
