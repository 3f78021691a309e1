/*
 * Fills the two registries that a content load is later checked against, handing them to one
 * registration function per layer. Layers that add only components get the component registry
 * alone; those passed both can add asset types too. The registries belong to the caller, and
 * nothing is kept here between calls.
 */
#include "app/runtime/ContentTypes.h"

#include "game/GameTypes.h"
#include "game/RequiredManagers.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneTypes.h"
#include "platform/spline/SplineTypes.h"
#include "platform/ui/UiTypes.h"

namespace stackyard::app {

void RegisterAllTypes(ComponentRegistry& components, AssetRegistry& assets) {
    // Engine layers first, then the game's own components.
    RegisterSceneTypes(components);
    RegisterPhysicsTypes(components);
    RegisterNavigationTypes(components);
    RegisterSplineTypes(components);
    RegisterRenderTypes(components, assets);
    RegisterParticleTypes(components);
    RegisterUiTypes(components, assets);
    RegisterAudioTypes(components, assets);
    RegisterAnimationTypes(components, assets);
    RegisterGameTypes(components, assets);
    // Comes last, when every Register call above has already added its types.
    DeclareRequiredManagers(components);
}

}  // namespace stackyard::app
