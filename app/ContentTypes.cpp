#include "app/ContentTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiTypes.h"

namespace stackyard::app {

void RegisterAllTypes(ComponentRegistry& components, AssetRegistry& assets) {
    // Engine layers first, then the game's own components as they land.
    RegisterRenderTypes(components, assets);
    RegisterUiTypes(components, assets);
    RegisterAudioTypes(components, assets);
    RegisterAnimationTypes(components, assets);
}

}  // namespace stackyard::app
