/*
 * Finds the scene's material and colour tables and reads single entries by index. The three
 * readers share one bounds test, so an index outside a list gives nullptr instead of a read past
 * its end.
 */
#include "game/materials/KindTables.h"

#include "game/events/PartBoard.h"

namespace stackyard {

namespace {
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
    // The pointer goes into the list itself, so it holds only until that list is resized or
    // replaced.
    return index >= 0 && static_cast<size_t>(index) < list.size()
               ? &list[static_cast<size_t>(index)]
               : nullptr;
}
}  // namespace

const KindTables* KindTables::Of(Engine& engine) {
    return PartBoard::Find<KindTables>(engine);
}

const AssetRef<Material>* KindTables::MaterialOfKind(int kind) const {
    return Entry(materialList, kind);
}

const Color* KindTables::ColourOf(int index) const {
    return Entry(houseColorList, index);
}

const AssetRef<Material>* KindTables::MaterialOfColour(int index) const {
    return Entry(houseMaterialList, index);
}

}  // namespace stackyard
