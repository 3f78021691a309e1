#pragma once

#include <string>

#include "platform/scene/AssetType.h"

namespace stackyard {

// A typeface for labels: a TrueType file path.
class Font : public Asset {
    STACKYARD_ASSET(Font)
public:
    std::string path;

    static void Describe(Describer<Font>& d) { d.Field("path", &Font::path); }
};

}  // namespace stackyard
