/*
 * Copies a material under a new name, with the owner cleared so that no renderer claims the copy.
 */
#include "platform/render/Material.h"

namespace stackyard {

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->owner_.reset();
    copy->name = name.empty() ? "(copy)" : name + " (copy)";
    return copy;
}

}  // namespace stackyard
