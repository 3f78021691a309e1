#pragma once

namespace stackyard {

class AssetRegistry;
class ComponentRegistry;

// Adds Animator and the AnimationGraph asset, so content files can name them.
void RegisterAnimationTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard
