#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Color.h"

namespace stackyard {

class Engine;

// The level's material and colour tables: the look of each kind (brick, metal,
// wood) and of each paint colour, either a plain colour or, in material mode,
// a material of its own. The level manager holds them under these names; the
// props and gates read them here.
class KindTables {
public:
    std::vector<AssetRef<Material>> materialList;
    std::vector<Color> houseColorList;
    std::vector<AssetRef<Material>> houseMaterialList;
    bool materialMode = false;

    // The scene's tables, or nullptr while it has none.
    static const KindTables* Of(Engine& engine);

    // The material of kind `kind`; nullptr outside the table.
    const AssetRef<Material>* MaterialOfKind(int kind) const;
    // The colour of paint `index`; nullptr outside the table.
    const Color* ColourOf(int index) const;
    // The material of paint `index` in material mode; nullptr outside the table.
    const AssetRef<Material>* MaterialOfColour(int index) const;
};

}  // namespace stackyard
