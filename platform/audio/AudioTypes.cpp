/*
 * Registers one component type and one asset type, changing only the two registries the caller
 * passes in.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

void RegisterAudioTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<SoundPlayer>();
    assets.Add<SoundClip>();
}

}  // namespace stackyard
