/*
 * Registers the component type and the asset type of this module in the two registries the caller
 * passes in.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

void RegisterAnimationTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<Animator>();
    assets.Add<AnimationGraph>();
}

}  // namespace stackyard
