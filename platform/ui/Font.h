#pragma once

#include <string>

#include "platform/content/ContentPath.h"
#include "platform/scene/AssetType.h"

namespace stackyard {

// A typeface for labels: a TrueType file path.
class Font : public Asset {
    STACKYARD_ASSET(Font)
public:
    ContentPath path;  // the TrueType file, a checked path inside the content tree

    static void Describe(Describer<Font>& d) { d.Field("path", &Font::path); }
};

}  // namespace stackyard
