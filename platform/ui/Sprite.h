#pragma once

#include <string>

#include "platform/content/ContentPath.h"
#include "platform/scene/AssetType.h"

namespace stackyard {

// A picture for images: an image file, drawn whole.
class Sprite : public Asset {
    STACKYARD_ASSET(Sprite)
public:
    // The largest texture side every OpenGL ES 3.0 device takes.
    static constexpr int kMaxSide = 2048;

    ContentPath image;  // the image file (PNG), a checked path inside the content tree

    // The named file must be a PNG of at most kMaxSide pixels a side that decodes.
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<Sprite>& d) { d.Field("image", &Sprite::image); }
};

}  // namespace stackyard
